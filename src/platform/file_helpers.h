// The helpers every writer of files shares, over the FileSystem seam: whether a file is there,
// the first free name in a numbered sequence, a whole folder path made at once, and the safe
// replace of a file's content.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace kembro {

// True when the path names an existing file; a folder of that name does not count.
bool FileExists(FileSystem& fs, const std::string& path);

// Name n of the numbered sequence of `path`: `path` itself for 0, else the folder, the name
// less its extension, "_", n and the extension (name_1.ext, name_2.ext ...).
std::string NumberedFileName(const std::string& path, unsigned long long n);

// The first of path, name_1.ext, name_2.ext ... (NumberedFileName) that is not taken by a
// file and is no record name of the program (IsRecordName, platform/record_names.h: a page
// titled "KembroHistory" is saved as KembroHistory_1.html); a folder of that name does not
// make it taken.
std::string UniqueFileName(FileSystem& fs, const std::string& path);


// Creates a folder together with every missing parent, whole or not at all. The path is first
// brought to its plain absolute form (NormalisedAbsolutePath: "/" as "\", "." and ".."
// resolved), so no folder off the path is made; nothing is made when that fails (a relative
// path, a part that no name may hold), when the folder path is longer than
// kMaxFolderPathLength UTF-16 units, when a file stands where a folder must be, or when one
// level cannot be made (the levels this call made are removed again). True when the folder exists afterwards.
bool CreateFolderTree(FileSystem& fs, const std::string& path);

// How many temporary names FreshTemporaryName tries before it gives up.
inline constexpr unsigned kTemporaryNameTries = 100;

// A sibling name for a replace of `path` that nothing (file or folder) holds now: the first of
// path + ".~tmp", path + ".1.~tmp", path + ".2.~tmp" ...; nothing when the first
// kTemporaryNameTries are all taken.
std::optional<std::string> FreshTemporaryName(FileSystem& fs, const std::string& path);

// How many fresh temporary names a replacement tries to create before it gives up: a name that
// something took between the look and the create is passed over.
inline constexpr unsigned kTemporaryCreateTries = 3;

// The one replace of a file's content, written as a stream and never truncating the original
// first: the bytes go to a writable file (FileSystem::CreateFresh) under a fresh sibling name
// (FreshTemporaryName), created with the first Write (an empty one too), and Commit moves it
// over `path` in one step (WritableFile::CommitReplacing). A file that already holds such a name
// (a user's own, a read-only one left behind, one that took the name meanwhile) is never
// written, moved or deleted. Whatever was written and not committed (a failed write, a failed
// commit, an object that goes uncommitted) is deleted, so that the folder holds either the old
// file or the whole new one, and nothing else. Also creates a missing file.
class FileReplacement {
 public:
  FileReplacement(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends `size` bytes to the new content. False when they could not be written, or the
  // replacement is finished (an earlier call failed, or it was committed): a failed one's
  // file is gone.
  bool Write(const void* data, size_t size);
  // Puts the new content in the place of `path`. True when `path` now holds every byte
  // written; false also when nothing was written, or a write failed. Finishes the replacement.
  bool Commit();

 private:
  bool Fail();

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<WritableFile> file_;  // the temporary file, while it is written
  bool finished_ = false;
};

// Replaces the content of `path` with `bytes` through one FileReplacement: on failure `path`
// is left exactly as it was, with no temporary file beside it.
bool SafeReplaceFile(FileSystem& fs, const std::string& path, const std::string& bytes);

// The writers below run under the lock of their folder (LockFolder, platform/lock_names.h),
// which every run of the program takes before it writes there: whatever of the program's own
// naming another run left in that folder is then what a run that did not finish left.

// Deletes the temporary files that replaces of `path` left behind (FreshTemporaryName's
// names, path + ".~tmp", path + ".1.~tmp" ...), so that they neither pile up nor, once
// kTemporaryNameTries of them stand, stop every later replace. Folders and files that cannot
// be deleted stay. Looks at the first name only, unless something holds it.
void RemoveLeftoverTemporaries(FileSystem& fs, const std::string& path);

// True when `copy` is a file holding the first bytes of the file `original` and fewer than all
// of them (none included): what a copy of it that broke off, on a full disk or when its run
// was ended, leaves behind. No backup is ever made of such a file.
bool IsCutShortCopy(FileSystem& fs, const std::string& copy, const std::string& original);

// Copies a file as FileSystem::Copy does, and leaves `to` either holding the whole copy or, when
// the copy fails, without a part of it: a failed copy that made or changed the file `to` (a
// full disk cut it short) is deleted, as is a copy that comes out of another size than its
// source. A file the copy was refused for (with `replace` false, or a read-only one) stays as
// it was. The copy never keeps the source's read-only attribute, so that the program can
// replace and delete it later. True when `to` holds the whole copy.
bool CopyWhole(FileSystem& fs, const std::string& from, const std::string& to, bool replace);

// Copies `from` to the first name of path's numbered sequence (NumberedFileName) that nothing,
// file or folder, holds and that is no record name (IsRecordName), never replacing anything: a copy refused because something took the
// name meanwhile goes on to the next name, at most kTemporaryNameTries times. A copy that
// fails otherwise, or is cut short (IsCutShortCopy), leaves nothing of its own behind. The
// copy never keeps the read-only attribute. The name of the whole copy, or nothing.
std::optional<std::string> CopyToFreeName(FileSystem& fs, const std::string& from, const std::string& path);

}  // namespace kembro
