#include "convert/page_script.h"

#include "paths/names.h"
#include "paths/paths.h"
#include "platform/file_helpers.h"

namespace kembro {

std::optional<std::string> WithOnErrorScript(const std::string& content) {
  static constexpr char kTag[] = "<head>";
  const size_t at = LowerCaseAscii(content).find(kTag);
  if (at == std::string::npos) return std::nullopt;
  const size_t end = at + sizeof(kTag) - 1;
  return content.substr(0, end) + kOnErrorScript + content.substr(end);
}

bool ReceivesOnErrorScript(const std::string& fileName) {
  return IsPageExtension(FileExtension(FileNamePart(fileName)));
}

void InjectOnErrorScript(FileSystem& fs, const std::string& folder) {
  const auto entries = fs.List(folder);
  if (!entries) return;
  const std::string prefix = WithTrailingBackslash(folder);
  for (const FolderEntry& entry : *entries) {
    const std::string path = prefix + entry.name;
    if (entry.isFolder) {
      InjectOnErrorScript(fs, path);
      continue;
    }
    if (!ReceivesOnErrorScript(entry.name)) continue;
    const auto content = fs.ReadWhole(path);
    if (!content) continue;
    if (const auto changed = WithOnErrorScript(*content)) SafeReplaceFile(fs, path, *changed);
  }
}

}  // namespace kembro
