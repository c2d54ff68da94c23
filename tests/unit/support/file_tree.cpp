#include "support/file_tree.h"

namespace kembro {

void RemoveTree(FileSystem& fs, const std::string& folder) {
  std::string base = folder;
  if (!base.empty() && base.back() != '\\') base += '\\';
  if (const auto entries = fs.List(base)) {
    for (const auto& entry : *entries) {
      const std::string path = base + entry.name;
      if (entry.isFolder) {
        RemoveTree(fs, path);
      } else {
        fs.SetAttributes(path, attr::Normal);
        fs.Delete(path);
      }
    }
  }
  fs.RemoveFolder(base);
}

}  // namespace kembro
