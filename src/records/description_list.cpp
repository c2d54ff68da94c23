#include "records/description_list.h"

#include <optional>

#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "records/frameset_index.h"

namespace kembro {

void AddDescription(FileSystem& fs, const std::string& savedPath, const std::string& address,
                    bool olderBrowserMode) {
  const std::string described = olderBrowserMode ? FramesetIndexPath(fs, savedPath, address) : savedPath;
  const std::string list = FolderPart(described) + "descript.ion";
  std::string name = FileNamePart(described);
  if (name.find(' ') != std::string::npos) name = "\"" + name + "\"";

  RemoveLeftoverTemporaries(fs, list);
  std::string content;
  std::optional<uint32_t> attributesBefore;
  if (FileExists(fs, list)) {
    std::optional<std::string> read = fs.ReadWhole(list);
    if (!read) return;
    content = std::move(*read);
    if (!content.empty() && content.back() != '\n') content += "\r\n";
    // A read-only list could not be replaced.
    attributesBefore = fs.Attributes(list);
    fs.SetAttributes(list, attr::Normal);
  }
  std::string description = address;
  for (char& c : description) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  content += name + ' ' + description + "\r\n";
  if (SafeReplaceFile(fs, list, content)) {
    fs.SetAttributes(list, attr::Hidden);
  } else if (attributesBefore) {
    // Nothing was written: the list (or whatever holds its name) keeps the attributes it had.
    fs.SetAttributes(list, *attributesBefore);
  }
}

std::string DescriptionListFolder(const std::string& savedPath, bool olderBrowserMode) {
  if (!olderBrowserMode) return FolderPart(savedPath);
  return FolderPart(DropLastChars(FolderPart(savedPath), kFramesetFilesSuffixLength));
}

}  // namespace kembro
