#include "job/paths.h"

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

bool FileExists(FileSystem& fs, const std::string& path) { return fs.IsFile(path); }

}  // namespace kembro
