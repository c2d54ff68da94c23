#include "platform/file_helpers.h"

#include "paths/names.h"
#include "paths/paths.h"

namespace kembro {

bool FileExists(FileSystem& fs, const std::string& path) { return fs.IsFile(path); }

std::string UniqueFileName(FileSystem& fs, const std::string& path) {
  const std::string stem = FolderPart(path) + NameWithoutExtension(path) + "_";
  // The extension of the file name alone: a dot in a folder name is no extension.
  const std::string ext = FileExtension(FileNamePart(path));
  std::string candidate = path;
  for (unsigned long long n = 1; FileExists(fs, candidate); ++n) {
    candidate = stem + std::to_string(n) + ext;
  }
  return candidate;
}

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

std::optional<std::string> FreshTemporaryName(FileSystem& fs, const std::string& path) {
  for (unsigned n = 0; n < kTemporaryNameTries; ++n) {
    std::string candidate = n == 0 ? path + ".~tmp" : path + "." + std::to_string(n) + ".~tmp";
    if (!fs.Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

bool SafeReplaceFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
  const std::optional<std::string> temporary = FreshTemporaryName(fs, path);
  if (!temporary) return false;
  if (!fs.WriteWhole(*temporary, bytes) || !fs.MoveReplacing(*temporary, path)) {
    fs.Delete(*temporary);  // a name nothing held before this call: only what we wrote goes
    return false;
  }
  return true;
}

}  // namespace kembro
