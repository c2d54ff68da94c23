#include "records/frameset_index.h"

#include <optional>
#include <string_view>

#include "paths/paths.h"
#include "paths/utf8.h"
#include "platform/file_helpers.h"
#include "platform/record_names.h"
#include "records/html_escape.h"

namespace kembro {
namespace {

// The saved page's folder less its "_files\": the index page's path before ".html".
std::string IndexBase(const std::string& savedPath) {
  return DropLastChars(FolderPart(savedPath), kFramesetFilesSuffixLength);
}

// The UTF-8 `text` in ANSI, each character without an ANSI form of its own percent-encoded as
// its UTF-8 bytes.
std::string AnsiOrPercentEncoded(Codepage& codepage, const std::string& text) {
  if (std::optional<std::string> whole = codepage.Utf8ToAnsiExactly(text)) return *whole;
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    NextUtf8Character(text, at);
    const std::string character = text.substr(start, at - start);
    if (static_cast<unsigned char>(character[0]) < 0x80) {
      out += character;
    } else if (std::optional<std::string> ansi = codepage.Utf8ToAnsiExactly(character)) {
      out += *ansi;
    } else {
      for (char c : character) {
        const unsigned char byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 15]);
      }
    }
  }
  return out;
}

}  // namespace

std::string FramesetIndexText(Codepage& codepage, const std::string& savedPath, const std::string& address) {
  const std::string folderName = FileNamePart(IndexBase(savedPath));
  std::string text = "<html><frameset><frame src=\"";
  text += EscapeUrlPathInHtml(folderName + "_files/" + FileNamePart(savedPath));
  text += "\"></frameset></html>\r\n<!-- This document saved from ";
  text += EscapeHtmlCommentText(address);
  text += " -->";
  return AnsiOrPercentEncoded(codepage, text);
}

std::string FramesetIndexPath(FileSystem& fs, Codepage& codepage, const std::string& savedPath,
                              const std::string& address) {
  const std::string base = IndexBase(savedPath);
  const std::string text = FramesetIndexText(codepage, savedPath, address);
  std::string candidate = base + ".html";
  for (unsigned n = 1;; ++n) {
    if (!IsRecordName(FileNamePart(candidate))) {
      if (!FileExists(fs, candidate)) return candidate;
      const std::optional<std::string> held = fs.ReadWhole(candidate);
      if (held && *held == text) return candidate;
    }
    candidate = base + "_" + std::to_string(n) + ".html";
  }
}

void WriteFramesetIndex(FileSystem& fs, Codepage& codepage, const std::string& savedPath,
                        const std::string& address) {
  const std::string path = FramesetIndexPath(fs, codepage, savedPath, address);
  if (FileExists(fs, path)) return;  // it holds this very index already
  RemoveLeftoverTemporaries(fs, path);
  SafeReplaceFile(fs, path, FramesetIndexText(codepage, savedPath, address));
}

}  // namespace kembro
