#include "records/frameset_index.h"

#include <optional>

#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "records/html_escape.h"

namespace kembro {
namespace {

// The saved page's folder less its "_files\": the index page's path before ".html".
std::string IndexBase(const std::string& savedPath) {
  return DropLastChars(FolderPart(savedPath), kFramesetFilesSuffixLength);
}

}  // namespace

std::string FramesetIndexText(const std::string& savedPath, const std::string& address) {
  const std::string folderName = FileNamePart(IndexBase(savedPath));
  std::string text = "<html><frameset><frame src=\"";
  text += EscapeUrlPathInHtml(folderName + "_files/" + FileNamePart(savedPath));
  text += "\"></frameset></html>\r\n<!-- This document saved from ";
  text += EscapeHtmlCommentText(address);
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
  RemoveLeftoverTemporaries(fs, path);
  SafeReplaceFile(fs, path, FramesetIndexText(savedPath, address));
}

}  // namespace kembro
