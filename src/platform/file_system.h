// The file-system seam: everything the program asks of files and folders.
//
// Paths are UTF-8 texts in Windows form (backslashes, drive roots such as "C:\" or
// server-and-share roots such as "\\host\share\"). A trailing backslash on a folder path is
// accepted everywhere. Names compare without regard to case, as on NTFS.
// No function throws; each reports failure through its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kembro {

// Windows file attribute bits, with their Windows values, so the core can test and set them.
namespace attr {
inline constexpr uint32_t ReadOnly = 0x01;
inline constexpr uint32_t Hidden = 0x02;
inline constexpr uint32_t System = 0x04;
inline constexpr uint32_t Directory = 0x10;
inline constexpr uint32_t Archive = 0x20;
inline constexpr uint32_t Normal = 0x80;
}  // namespace attr

struct FolderEntry {
  std::string name;  // the entry's own name, without its folder
  bool isFolder = false;
};

// A new file written front to back, which then either takes the place of another file in one
// step (CommitReplacing) or goes again (Discard). Only the one object writes it: it is shared
// for reading only while it is open. One that is neither committed nor discarded is discarded
// when it goes, so that no work file outlives its writer. It may not outlive the file system
// that made it.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Appends all `size` bytes at the end, or returns false (a full disk may have taken some of
  // them). Fails once the file is committed or discarded.
  virtual bool Write(const void* data, size_t size) = 0;
  // Flushes the file to the disk, closes it and moves it over `target` in one step, as
  // FileSystem::MoveReplacing does (never over a read-only file or a folder; a missing target
  // is created). True when `target` now holds every byte written; on false the file is
  // deleted and `target` is as it was. The file is finished either way.
  virtual bool CommitReplacing(const std::string& target) = 0;
  // Closes and deletes the file; a later Discard or the end of the object does nothing more.
  virtual void Discard() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True when something (file or folder) of that name exists.
  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsFolder(const std::string& path) = 0;
  // True only for a file; a folder of that name is not a file.
  virtual bool IsFile(const std::string& path) = 0;

  // Creates one folder whose parent exists. False when it cannot be made or already exists.
  virtual bool CreateFolder(const std::string& path) = 0;
  // The whole content of a file, or nothing when it cannot be read.
  virtual std::optional<std::string> ReadWhole(const std::string& path) = 0;
  // Creates or truncates the file and writes `bytes`, flushed to the disk before it returns.
  // A failure may leave a partial file; callers that must not lose data use SafeReplaceFile.
  virtual bool WriteWhole(const std::string& path, const std::string& bytes) = 0;
  // Creates a new, empty file for writing where nothing (file or folder) has that name, in an
  // existing folder: never opens, truncates or replaces anything that is there. Null when the
  // file cannot be made.
  virtual std::unique_ptr<WritableFile> CreateFresh(const std::string& path) = 0;
  // Renames `from` to `to` in one step, replacing a file `to` (not a read-only one).
  virtual bool MoveReplacing(const std::string& from, const std::string& to) = 0;
  // Copies a file; with `replace` false an existing `to` makes it fail.
  virtual bool Copy(const std::string& from, const std::string& to, bool replace) = 0;
  // Deletes a file (not a folder).
  virtual bool Delete(const std::string& path) = 0;
  // Removes an empty folder.
  virtual bool RemoveFolder(const std::string& path) = 0;
  virtual std::optional<uint64_t> Size(const std::string& path) = 0;
  // When a file's content was last written, in 100-nanosecond units since 1601 (Windows' file
  // time), so that a later write reads as no earlier time; kept by a move and by a copy.
  // Nothing for a folder or a path that is not there.
  virtual std::optional<int64_t> ModifiedTime(const std::string& path) = 0;
  // The entries of a folder in the order the file system lists them, without "." and "..";
  // nothing when the folder cannot be listed.
  virtual std::optional<std::vector<FolderEntry>> List(const std::string& folder) = 0;
  // The attribute bits (attr::), or nothing when the path does not exist.
  virtual std::optional<uint32_t> Attributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, uint32_t attributes) = 0;
  // Free bytes available on the volume whose root is given ("C:\", "\\host\share\").
  virtual std::optional<uint64_t> FreeBytes(const std::string& root) = 0;
};

}  // namespace kembro
