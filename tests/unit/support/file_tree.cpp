#include "support/file_tree.h"

#include <algorithm>

namespace kembro {
namespace {

std::string AsFolder(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path : path + '\\';
}

void Walk(FileSystem& fs, const std::string& base, const std::string& relative, std::vector<std::string>& out) {
  const auto entries = fs.List(base + relative);
  if (!entries) return;
  for (const FolderEntry& entry : *entries) {
    if (entry.isFolder) {
      const std::string folder = relative + entry.name + "\\";
      out.push_back(folder);
      Walk(fs, base, folder, out);
    } else {
      out.push_back(relative + entry.name);
    }
  }
}

}  // namespace

std::vector<std::string> ListTree(FileSystem& fs, const std::string& root) {
  std::vector<std::string> out;
  Walk(fs, AsFolder(root), "", out);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> ListFiles(FileSystem& fs, const std::string& root) {
  std::vector<std::string> files = ListTree(fs, root);
  std::erase_if(files, [](const std::string& path) { return path.back() == '\\'; });
  return files;
}

void RemoveTree(FileSystem& fs, const std::string& folder) {
  const std::string base = AsFolder(folder);
  const std::vector<std::string> tree = ListTree(fs, base);
  // Backwards, every entry comes before the folder it is in.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    const std::string path = base + *it;
    if (it->back() == '\\') {
      fs.RemoveFolder(path);
    } else {
      fs.SetAttributes(path, attr::Normal);
      fs.Delete(path);
    }
  }
  fs.RemoveFolder(base);
}

}  // namespace kembro
