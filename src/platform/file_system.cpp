#include "platform/file_system.h"

#include "platform/path_syntax.h"

namespace kembro {

bool CreateFolderTree(FileSystem& fs, const std::string& path) {
  const std::string folder = StripTrailingSeparators(path);
  if (folder.empty()) return false;
  if (fs.IsFolder(folder)) return true;
  const size_t rootLength = RootLength(folder);
  // Each separator after the root ends one ancestor; create those that are missing, in order.
  for (size_t i = rootLength; i <= folder.size(); ++i) {
    if (i < folder.size() && !IsSeparator(folder[i])) continue;
    const std::string prefix = folder.substr(0, i);
    if (prefix.size() <= rootLength && rootLength > 0) continue;
    if (!fs.IsFolder(prefix)) fs.CreateFolder(prefix);
  }
  return fs.IsFolder(folder);
}

bool SafeReplaceFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".~tmp";
  if (!fs.WriteWhole(temporary, bytes) || !fs.MoveReplacing(temporary, path)) {
    fs.Delete(temporary);
    return false;
  }
  return true;
}

}  // namespace kembro
