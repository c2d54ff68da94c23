#include "paths/names.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "paths/paths.h"
#include "paths/utf8.h"

namespace kembro {
namespace {

constexpr std::array<std::string_view, 9> kPageExtensions = {
    ".htm", ".html", ".shtml", ".dhtml", ".mht", ".mhtml", ".txt", ".xml", ".php"};
constexpr std::array<std::string_view, 16> kMediaExtensions = {
    ".jpg", ".jpeg", ".gif", ".png", ".bmp", ".svg", ".svgz", ".avi",
    ".wav", ".mid", ".midi", ".win", ".swf", ".torrent", ".js", ".css"};

std::string CollapseUnderscores(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '_' && !out.empty() && out.back() == '_') continue;
    out += c;
  }
  return out;
}

// What follows "COM" or "LPT" in a device name: the digits 1 to 9, and the superscript
// digits one, two and three (U+00B9, U+00B2, U+00B3), which Windows reserves as well; and the
// single bytes of those superscripts in an ANSI text (code page 1252, 1254, 1257; where they
// are letters, as "№", "І", "і" of 1251, such a name gets one "-" more than it needs). After
// the ASCII "COM" such a byte is always one that starts no well-formed sequence.
constexpr std::array<std::string_view, 15> kDeviceNumbers = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3", "\xB9", "\xB2", "\xB3"};

bool IsDeviceStem(std::string_view stem) {
  const std::string lower = LowerCaseAscii(std::string(stem));
  if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") return true;
  if (lower.size() <= 3 || (lower.compare(0, 3, "com") != 0 && lower.compare(0, 3, "lpt") != 0)) return false;
  const std::string_view number = std::string_view(lower).substr(3);
  return std::find(kDeviceNumbers.begin(), kDeviceNumbers.end(), number) != kDeviceNumbers.end();
}

// Where the device part of a name ends: before its first dot, less the trailing blanks that
// Windows also ignores there.
size_t DevicePartEnd(const std::string& name) {
  size_t end = std::min(name.find('.'), name.size());
  while (end > 0 && name[end - 1] == ' ') --end;
  return end;
}

// Puts "-" after a device part at the start of an already sanitized name.
std::string AvoidDeviceName(std::string name) {
  const size_t stemEnd = DevicePartEnd(name);
  if (!IsDeviceStem(std::string_view(name).substr(0, stemEnd))) return name;
  name.insert(stemEnd, 1, '-');
  if (Utf16Length(name) > kSanitizedNameLength) name = TrimNameRight(CutToUtf16Units(name, kSanitizedNameLength));
  return name;
}

bool InList(const auto& list, const std::string& ext) {
  const std::string lower = LowerCaseAscii(ext);
  for (std::string_view entry : list) {
    if (lower == entry) return true;
  }
  return false;
}

}  // namespace

bool IsDeviceName(const std::string& name) {
  return IsDeviceStem(std::string_view(name).substr(0, DevicePartEnd(name)));
}

bool IsForbiddenNameChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b < 0x20) return true;
  switch (b) {
    case '"': case '#': case '*': case '/': case ':': case '<': case '>': case '?': case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}

bool IsNameTrimChar(char32_t code) { return code <= 0x20 || code == '.' || code == '_' || code == 0xA0; }

namespace {

// Whether the character at text[at] is a trim character, advancing `at` past it. A byte that
// starts no well-formed sequence is one character; a lone 0xA0 is the ANSI no-break space.
bool TakeTrimCharacter(std::string_view text, size_t& at) {
  const size_t start = at;
  const char32_t code = NextUtf8Character(text, at);
  if (code == kMalformedUtf8) return static_cast<unsigned char>(text[start]) == 0xA0;
  return IsNameTrimChar(code);
}

}  // namespace

// Read from the front: in UTF-8 a byte alone does not tell where its character starts (0xA0
// ends "\xC3\xA0", a letter, as well as the no-break space "\xC2\xA0").
std::string TrimNameRight(const std::string& text) {
  size_t end = 0;
  for (size_t at = 0; at < text.size();) {
    if (!TakeTrimCharacter(text, at)) end = at;
  }
  return text.substr(0, end);
}

std::string TrimNameLeft(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!TakeTrimCharacter(text, next)) break;
    begin = next;
  }
  return text.substr(begin);
}

size_t LastPosition(const std::string& needle, const std::string& text) {
  if (needle.empty()) return std::string::npos;
  return text.rfind(needle);
}

bool NeedsRenaming(const std::string& name) {
  if (Utf16Length(name) > kRenameLengthLimit) return true;
  for (char c : name) {
    if (IsForbiddenNameChar(c)) return true;
  }
  return false;
}

std::string SanitizeName(const std::string& text) {
  std::string replaced = text;
  for (char& c : replaced) {
    if (IsForbiddenNameChar(c)) c = '_';
  }
  const std::string name = CollapseUnderscores(replaced);
  return AvoidDeviceName(TrimNameLeft(TrimNameRight(CutToUtf16Units(name, kSanitizedNameLength))));
}

std::string DotsToUnderscores(const std::string& text) {
  std::string replaced = text;
  for (char& c : replaced) {
    if (c == '.') c = '_';
  }
  return CollapseUnderscores(replaced);
}

std::string FolderNameFromAddress(const std::string& address) {
  std::string name;
  if (address.rfind("opera:", 0) == 0 || address.rfind("about:", 0) == 0) {
    name = CutToUtf16Units(address, kInternalAddressNameLength);
  } else {
    const size_t scheme = address.find("://");
    std::string rest;
    if (scheme != std::string::npos) {
      rest = address.substr(scheme + 3);
    } else {
      // From the third character on: two bytes of an ANSI text, and never part of a character.
      size_t third = 0;
      for (int k = 0; k < 2 && third < address.size(); ++k) NextUtf8Character(address, third);
      rest = address.substr(third);
    }
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) {
      name.clear();
    } else if (Utf16Length(std::string_view(rest).substr(0, slash)) + 1 > kInternalAddressNameLength) {
      name = CutToUtf16Units(rest, kHostNameLength);  // the "/" stands beyond unit 32
    } else {
      name = rest.substr(0, slash);
    }
    const size_t www = name.find("www.");
    if (www != std::string::npos) name.erase(www, 4);
  }
  if (name.empty()) return "";
  return WithTrailingBackslash(SanitizeName(name));
}

bool IsPageExtension(const std::string& ext) { return InList(kPageExtensions, ext); }

bool IsMediaExtension(const std::string& ext) { return InList(kMediaExtensions, ext); }

bool ExtensionMismatch(const std::string& fileName, const std::string& format) {
  const std::string ext = LowerCaseAscii(FileExtension(fileName));
  if (ext == ".mht") return format != "mht";
  if (ext == ".htm") return format != "htm" && format != "html";
  if (ext == ".txt") return format != "txt";
  return false;
}

}  // namespace kembro
