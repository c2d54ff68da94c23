// The staging folder a converter's page is saved into, and what the conversion reads of its
// tree: the folder's name, its creation, the tree's total size and the list of its files, and
// the wait for the browser to finish writing it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace kembro {

inline constexpr char kStagingStem[] = "_temp_";
inline constexpr char kStagedPageName[] = "index.htm";
inline constexpr uint32_t kSettlePollMs = 100;
inline constexpr uint32_t kSettlePauseMs = 100;

// The first of base, base1, base2 ... for which `isTaken` is false, where base is the target
// folder (with or without its trailing backslash) + "\_temp_". Every candidate is built from
// base. No trailing backslash. PrepareStaging counts a name as taken when anything, file or
// folder, has it: a folder cannot be made where a file of its name lies.
std::string StagingFolderName(const std::string& targetFolder,
                              const std::function<bool(const std::string&)>& isTaken);

struct Staging {
  std::string folder;      // full path, no trailing backslash
  std::string dialogPath;  // the page file the browser is told to write: folder + "\index.htm"
};

// Picks the staging folder inside `targetFolder` (which exists) and creates it, one level; the
// creation's outcome is not tested (a browser that cannot save there leaves the tree empty).
Staging PrepareStaging(FileSystem& fs, const std::string& targetFolder);

// The staged page's path for a staging folder: folder + "\index.htm".
std::string StagedPagePath(const std::string& stagingFolder);

// The bytes of every file below `folder`, at any depth, hidden and system files included;
// folders count nothing. 0 for a folder that does not exist or cannot be listed.
uint64_t FolderTreeSize(FileSystem& fs, const std::string& folder);

// CR LF followed by the full path of every file below `folder`, in the order the listings
// return them, a subfolder's files at the subfolder's place. Empty for a tree without files;
// never ends with a line break.
std::string ListStagedFiles(FileSystem& fs, const std::string& folder);

// ListStagedFiles with every path relative to `folder` ("index.htm", "index_files\a.gif"), for
// a converter started in the staging folder.
std::string ListStagedFilesRelative(FileSystem& fs, const std::string& folder);

// The name in the target folder that the help compiler writes the document under when the
// document's own path has no ANSI form: the staging folder's path followed by `extension`
// ("C:\web\_temp_.chm"), else the first of its numbered names (NumberedFileName) that nothing,
// file or folder, holds. Its name is ASCII, as the staging folder's is.
std::string CompileName(FileSystem& fs, const std::string& stagingFolder, const std::string& extension);

// Waits until two readings of `treeSize` taken kSettlePollMs apart agree on a size above 0, or
// until 3 x `timeoutMs` have passed, then pauses kSettlePauseMs more. Never fails: a tree that
// stays empty or keeps growing ends the wait at its bound.
void WaitForSettledTree(Clock& clock, uint32_t timeoutMs, const std::function<uint64_t()>& treeSize);

}  // namespace kembro
