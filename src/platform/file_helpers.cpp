#include "platform/file_helpers.h"

#include <vector>

#include "paths/names.h"
#include "paths/paths.h"
#include "paths/utf8.h"
#include "platform/record_names.h"

namespace kembro {

bool FileExists(FileSystem& fs, const std::string& path) { return fs.IsFile(path); }

std::string NumberedFileName(const std::string& path, unsigned long long n) {
  if (n == 0) return path;
  // The extension of the file name alone: a dot in a folder name is no extension.
  return FolderPart(path) + NameWithoutExtension(path) + "_" + std::to_string(n) + FileExtension(FileNamePart(path));
}

std::string UniqueFileName(FileSystem& fs, const std::string& path) {
  std::string candidate = path;
  for (unsigned long long n = 1; IsRecordName(FileNamePart(candidate)) || FileExists(fs, candidate); ++n) {
    candidate = NumberedFileName(path, n);
  }
  return candidate;
}

bool CreateFolderTree(FileSystem& fs, const std::string& path) {
  const std::optional<std::string> folder = NormalisedAbsolutePath(path);
  if (!folder || Utf16Length(*folder) > kMaxFolderPathLength) return false;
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

namespace {

std::string TemporaryName(const std::string& path, unsigned n) {
  return n == 0 ? path + ".~tmp" : path + "." + std::to_string(n) + ".~tmp";
}

// The read-only attribute taken off a file that has it; nothing else changes.
void DropReadOnly(FileSystem& fs, const std::string& path) {
  const std::optional<uint32_t> attributes = fs.Attributes(path);
  if (!attributes || (*attributes & attr::ReadOnly) == 0) return;
  const uint32_t rest = *attributes & ~attr::ReadOnly;
  fs.SetAttributes(path, rest == 0 ? attr::Normal : rest);
}

// Deletes a file this program's copy made: the system's copy may have given it the source's
// read-only attribute, even when it broke off.
void DeleteCopy(FileSystem& fs, const std::string& path) {
  DropReadOnly(fs, path);
  fs.Delete(path);
}

}  // namespace

std::optional<std::string> FreshTemporaryName(FileSystem& fs, const std::string& path) {
  for (unsigned n = 0; n < kTemporaryNameTries; ++n) {
    std::string candidate = TemporaryName(path, n);
    if (!fs.Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

bool FileReplacement::Write(const void* data, size_t size) {
  if (finished_) return false;
  for (unsigned attempt = 0; !file_ && attempt < kTemporaryCreateTries; ++attempt) {
    const std::optional<std::string> temporary = FreshTemporaryName(fs_, path_);
    if (!temporary) break;
    file_ = fs_.CreateFresh(*temporary);
    // A name still free was refused for another reason, which the next try would meet again.
    if (!file_ && !fs_.Exists(*temporary)) break;
  }
  if (!file_ || !file_->Write(data, size)) return Fail();
  return true;
}

bool FileReplacement::Commit() {
  if (finished_ || !file_) return Fail();
  // A failed commit deletes the temporary file itself.
  const bool replaced = file_->CommitReplacing(path_);
  file_.reset();
  finished_ = true;
  return replaced;
}

bool FileReplacement::Fail() {
  finished_ = true;
  if (file_) file_->Discard();
  file_.reset();
  return false;
}

bool SafeReplaceFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
  FileReplacement replacement(fs, path);
  return replacement.Write(bytes.data(), bytes.size()) && replacement.Commit();
}

void RemoveLeftoverTemporaries(FileSystem& fs, const std::string& path) {
  // Under the lock a replace takes the first free name, so a run that did not finish left its
  // temporary file there: while that name is free, nothing was left. Names further on (from
  // runs before the lock, or beside a name that something else holds) are looked at only when
  // the first one is taken.
  if (!fs.Exists(TemporaryName(path, 0))) return;
  for (unsigned n = 0; n < kTemporaryNameTries; ++n) {
    const std::string name = TemporaryName(path, n);
    if (fs.IsFile(name)) fs.Delete(name);
  }
}

bool IsCutShortCopy(FileSystem& fs, const std::string& copy, const std::string& original) {
  const std::optional<uint64_t> copySize = fs.Size(copy);
  const std::optional<uint64_t> originalSize = fs.Size(original);
  if (!copySize || !originalSize || *copySize >= *originalSize) return false;
  if (*copySize == 0) return true;
  const std::optional<std::string> copyBytes = fs.ReadWhole(copy);
  const std::optional<std::string> originalBytes = fs.ReadWhole(original);
  return copyBytes && originalBytes && copyBytes->size() < originalBytes->size() &&
         originalBytes->compare(0, copyBytes->size(), *copyBytes) == 0;
}

bool CopyWhole(FileSystem& fs, const std::string& from, const std::string& to, bool replace) {
  const std::optional<uint64_t> before = fs.Size(to);  // nothing: no file there
  const std::optional<uint64_t> size = fs.Size(from);
  if (!fs.Copy(from, to, replace)) {
    if (fs.IsFile(to) && (!before || fs.Size(to) != before)) DeleteCopy(fs, to);
    return false;
  }
  if (!size || fs.Size(to) != size) {
    DeleteCopy(fs, to);
    return false;
  }
  DropReadOnly(fs, to);
  return true;
}

std::optional<std::string> CopyToFreeName(FileSystem& fs, const std::string& from, const std::string& path) {
  unsigned refused = 0;
  for (unsigned long long n = 0;; ++n) {
    const std::string candidate = NumberedFileName(path, n);
    if (IsRecordName(FileNamePart(candidate)) || fs.Exists(candidate)) continue;
    if (fs.Copy(from, candidate, false)) {
      if (fs.Size(candidate) == fs.Size(from)) {
        DropReadOnly(fs, candidate);
        return candidate;
      }
      DeleteCopy(fs, candidate);
      return std::nullopt;
    }
    // The name taken meanwhile by another file, which stays; or a part of this copy, which goes.
    if (!fs.Exists(candidate)) return std::nullopt;
    if (IsCutShortCopy(fs, candidate, from)) {
      DeleteCopy(fs, candidate);
      return std::nullopt;
    }
    if (++refused == kTemporaryNameTries) return std::nullopt;
  }
}

}  // namespace kembro
