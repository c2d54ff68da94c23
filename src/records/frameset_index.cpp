#include "records/frameset_index.h"

#include <optional>
#include <string_view>

#include "paths/paths.h"
#include "platform/file_helpers.h"

namespace kembro {
namespace {

constexpr size_t kFilesSuffixLength = 7;  // "_files\"

std::string Replaced(const std::string& text, char from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == from) {
      out.append(to);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The saved page's folder less its "_files\": the index page's path before ".html".
std::string IndexBase(const std::string& savedPath) {
  return DropLastChars(FolderPart(savedPath), kFilesSuffixLength);
}

// A file name as it stands in the frame source: "%" first, so that the later escapes stay;
// "#" would start a fragment; "&" would begin a character reference in the HTML.
std::string FrameSourceName(const std::string& name) {
  return Replaced(Replaced(Replaced(name, '%', "%25"), '#', "%23"), '&', "&amp;");
}

}  // namespace

std::string FramesetIndexText(const std::string& savedPath, const std::string& address) {
  const std::string folderName = FileNamePart(IndexBase(savedPath));
  std::string text = "<html><frameset><frame src=\"";
  text += FrameSourceName(folderName);
  text += "_files/";
  text += FrameSourceName(FileNamePart(savedPath));
  text += "\"></frameset></html>\r\n<!-- This document saved from ";
  text += Replaced(Replaced(address, '<', "%3C"), '>', "%3E");
  text += " -->";
  return text;
}

std::string FramesetIndexPath(FileSystem& fs, const std::string& savedPath, const std::string& address) {
  const std::string base = IndexBase(savedPath);
  const std::string text = FramesetIndexText(savedPath, address);
  std::string candidate = base + ".html";
  for (unsigned n = 1;; ++n) {
    if (!FileExists(fs, candidate)) return candidate;
    const std::optional<std::string> held = fs.ReadWhole(candidate);
    if (held && *held == text) return candidate;
    candidate = base + "_" + std::to_string(n) + ".html";
  }
}

void WriteFramesetIndex(FileSystem& fs, const std::string& savedPath, const std::string& address) {
  const std::string path = FramesetIndexPath(fs, savedPath, address);
  if (FileExists(fs, path)) return;  // it holds this very index already
  SafeReplaceFile(fs, path, FramesetIndexText(savedPath, address));
}

}  // namespace kembro
