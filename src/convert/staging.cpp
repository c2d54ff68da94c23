#include "convert/staging.h"

#include <algorithm>

#include "paths/paths.h"
#include "platform/file_helpers.h"

namespace kembro {

std::string StagingFolderName(const std::string& targetFolder,
                              const std::function<bool(const std::string&)>& isTaken) {
  const std::string base = WithTrailingBackslash(targetFolder) + kStagingStem;
  std::string candidate = base;
  for (unsigned long long n = 1; isTaken(candidate); ++n) candidate = base + std::to_string(n);
  return candidate;
}

Staging PrepareStaging(FileSystem& fs, const std::string& targetFolder) {
  Staging staging;
  staging.folder = StagingFolderName(targetFolder, [&fs](const std::string& path) { return fs.Exists(path); });
  fs.CreateFolder(staging.folder);
  staging.dialogPath = UniqueFileName(fs, StagedPagePath(staging.folder));
  return staging;
}

std::string StagedPagePath(const std::string& stagingFolder) {
  return WithTrailingBackslash(stagingFolder) + kStagedPageName;
}

uint64_t FolderTreeSize(FileSystem& fs, const std::string& folder) {
  const auto entries = fs.List(folder);
  if (!entries) return 0;
  const std::string prefix = WithTrailingBackslash(folder);
  uint64_t total = 0;
  for (const FolderEntry& entry : *entries) {
    const std::string path = prefix + entry.name;
    total += entry.isFolder ? FolderTreeSize(fs, path) : fs.Size(path).value_or(0);
  }
  return total;
}

namespace {

// CR LF and `shown` + the path below `folder` of every file of its tree, in listing order.
std::string ListFilesBelow(FileSystem& fs, const std::string& folder, const std::string& shown) {
  const auto entries = fs.List(folder);
  if (!entries) return "";
  const std::string prefix = WithTrailingBackslash(folder);
  std::string text;
  for (const FolderEntry& entry : *entries) {
    if (entry.isFolder) {
      text += ListFilesBelow(fs, prefix + entry.name, shown + entry.name + "\\");
    } else {
      text += "\r\n" + shown + entry.name;
    }
  }
  return text;
}

}  // namespace

std::string ListStagedFiles(FileSystem& fs, const std::string& folder) {
  return ListFilesBelow(fs, folder, WithTrailingBackslash(folder));
}

std::string ListStagedFilesRelative(FileSystem& fs, const std::string& folder) { return ListFilesBelow(fs, folder, ""); }

std::string CompileName(FileSystem& fs, const std::string& stagingFolder, const std::string& extension) {
  const std::string base = StripTrailingSeparators(stagingFolder) + extension;
  std::string candidate = base;
  for (unsigned long long n = 1; fs.Exists(candidate); ++n) candidate = NumberedFileName(base, n);
  return candidate;
}

void WaitForSettledTree(Clock& clock, uint32_t timeoutMs, const std::function<uint64_t()>& treeSize) {
  // The bound is kept below 2^31 ms, the farthest a deadline on the wrapping tick count can lie.
  const uint64_t boundMs = std::min<uint64_t>(3ull * timeoutMs, 0x7FFFFFFFu);
  const uint32_t deadline = clock.TickCount() + static_cast<uint32_t>(boundMs);
  for (;;) {
    const uint64_t first = treeSize();
    clock.Sleep(kSettlePollMs);
    if (first > 0 && treeSize() == first) break;
    if (IsPast(clock.TickCount(), deadline)) break;
  }
  clock.Sleep(kSettlePauseMs);
}

}  // namespace kembro
