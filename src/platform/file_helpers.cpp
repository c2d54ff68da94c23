#include "platform/file_helpers.h"

#include <vector>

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
  const std::optional<std::string> folder = NormalisedAbsolutePath(path);
  if (!folder || folder->size() > kMaxFolderPathLength) return false;
  if (fs.IsFolder(*folder)) return true;
  // Every ancestor after the root, in order; all must be folders or free before any is made.
  std::vector<std::string> missing;
  const size_t rootLength = RootLength(*folder);
  for (size_t i = rootLength; i <= folder->size(); ++i) {
    if (i < folder->size() && (*folder)[i] != '\\') continue;
    const std::string prefix = folder->substr(0, i);
    if (prefix.size() <= rootLength) continue;
    if (fs.IsFolder(prefix)) continue;
    if (fs.Exists(prefix)) return false;  // a file stands in the way
    missing.push_back(prefix);
  }
  for (size_t made = 0; made < missing.size(); ++made) {
    if (!fs.CreateFolder(missing[made])) {
      // Whole or not at all: what this call made goes again, deepest first.
      while (made > 0) fs.RemoveFolder(missing[--made]);
      return false;
    }
  }
  return fs.IsFolder(*folder);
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
