// The helpers every writer of files shares, over the FileSystem seam: whether a file is there,
// the first free name in a numbered sequence, a whole folder path made at once, and the safe
// replace of a file's content.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace kembro {

// True when the path names an existing file; a folder of that name does not count.
bool FileExists(FileSystem& fs, const std::string& path);

// The first of path, name_1.ext, name_2.ext ... (all built from `path`) that is not taken by
// a file; a folder of that name does not make it taken.
std::string UniqueFileName(FileSystem& fs, const std::string& path);


// Creates a folder together with every missing parent, whole or not at all. The path is first
// brought to its plain absolute form (NormalisedAbsolutePath: "/" as "\", "." and ".."
// resolved), so no folder off the path is made; nothing is made when that fails (a relative
// path, a part that no name may hold), when the folder path is longer than
// kMaxFolderPathLength, when a file stands where a folder must be, or when one level cannot be
// made (the levels this call made are removed again). True when the folder exists afterwards.
bool CreateFolderTree(FileSystem& fs, const std::string& path);

// How many temporary names FreshTemporaryName tries before it gives up.
inline constexpr unsigned kTemporaryNameTries = 100;

// A sibling name for a replace of `path` that nothing (file or folder) holds now: the first of
// path + ".~tmp", path + ".1.~tmp", path + ".2.~tmp" ...; nothing when the first
// kTemporaryNameTries are all taken.
std::optional<std::string> FreshTemporaryName(FileSystem& fs, const std::string& path);

// Replaces the content of `path` with `bytes` without ever truncating the original first:
// writes a temporary file under a fresh name in the same folder (FreshTemporaryName), then
// moves it over `path` in one step. A file that already holds such a name (a user's own, or a
// read-only one left behind) is never written, moved or deleted. On failure the temporary file
// is removed and `path` is left exactly as it was. Also creates a missing file.
bool SafeReplaceFile(FileSystem& fs, const std::string& path, const std::string& bytes);

}  // namespace kembro
