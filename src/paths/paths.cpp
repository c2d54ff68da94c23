#include "paths/paths.h"

#include <algorithm>
#include <vector>

namespace kembro {
namespace {

size_t LastDelimiter(const std::string& path) { return path.find_last_of(":\\/"); }

}  // namespace

bool IsPathDelimiter(char c) { return c == ':' || c == '\\' || c == '/'; }

std::string FolderPart(const std::string& path) {
  const size_t at = LastDelimiter(path);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string FileNamePart(const std::string& path) {
  const size_t at = LastDelimiter(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string FileExtension(const std::string& text) {
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? std::string() : text.substr(dot);
}

std::string NameWithoutExtension(const std::string& path) {
  const std::string name = FileNamePart(path);
  return DropLastChars(name, FileExtension(name).size());
}

std::string ChangeExtension(const std::string& path, const std::string& ext) {
  return FolderPart(path) + NameWithoutExtension(path) + ext;
}

std::string WithTrailingBackslash(const std::string& text) {
  if (!text.empty() && text.back() == '\\') return text;
  return text + '\\';
}

std::string LowerCaseAscii(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string DropLastChars(const std::string& text, size_t n) {
  return text.size() < n ? std::string() : text.substr(0, text.size() - n);
}

size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // \\host\share\ : the root ends after the share's name and its separator.
    size_t i = 2;
    int parts = 0;
    while (i < path.size() && parts < 2) {
      if (IsSeparator(path[i])) ++parts;
      ++i;
    }
    return i;
  }
  return 0;
}

std::string StripTrailingSeparators(const std::string& path) {
  const size_t root = RootLength(path);
  size_t end = path.size();
  while (end > root && IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

bool IsForbiddenInWindowsName(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x20 || c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' ||
         c == '\\' || c == '|';
}

std::optional<std::string> NormalisedAbsolutePath(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '/', '\\');
  const size_t rootLength = RootLength(p);
  std::string root;
  if (rootLength == 3 && p[1] == ':') {
    root = p.substr(0, 3);
  } else if (rootLength > 2 && p[0] == '\\' && p[1] == '\\') {
    // \\host\share: both named.
    const size_t hostEnd = p.find('\\', 2);
    if (hostEnd == std::string::npos || hostEnd == 2) return std::nullopt;
    const size_t shareEnd = std::min(p.find('\\', hostEnd + 1), p.size());
    if (shareEnd == hostEnd + 1) return std::nullopt;
    root = p.substr(0, shareEnd) + "\\";
    for (size_t i = 2; i < shareEnd; ++i) {
      if (i != hostEnd && IsForbiddenInWindowsName(p[i])) return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  std::vector<std::string> parts;
  size_t start = rootLength;
  while (start <= p.size()) {
    const size_t end = std::min(p.find('\\', start), p.size());
    const std::string part = p.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    if (std::any_of(part.begin(), part.end(), IsForbiddenInWindowsName)) return std::nullopt;
    parts.push_back(part);
  }
  std::string out = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  return out;
}

}  // namespace kembro
