// An in-memory FileSystem with the semantics of NTFS that the program relies on:
// backslash paths under drive roots, names compared without regard to case as NTFS compares
// them for the letters of ASCII, Latin-1, Greek and Cyrillic (the spelling used at creation is
// kept; other scripts compare exactly), a folder is not a file, a file needs an existing
// folder to live in, a read-only file cannot be replaced or deleted. Folders list their
// entries in the order they were created.
//
// For tests it records every change it makes (in order) and can be told to fail one chosen
// operation, so that error paths are exercised rather than assumed.
//
// A path without a whole root ("Saved\x.html", "x", "", "C:x", "\x"), which Windows would
// resolve against the current folder, is the caller's fault: any call given one fails loudly
// through the failure handler (by default: the message and Tree() on stderr, then abort).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kembro {

class MemoryFileSystem : public FileSystem {
 public:
  // The operations a failure can be aimed at. A writable file's calls are aimed at as the
  // calls they stand for: its creation is CreateFresh, each of its Writes a WriteWhole of its
  // bytes, its commit the MoveReplacing of it over the target, its discard a Delete of it.
  enum class Op { CreateFolder, ReadWhole, WriteWhole, MoveReplacing, Copy, Delete, RemoveFolder,
                  Size, List, Attributes, SetAttributes, FreeBytes, CreateFresh };

  // Starts with the volume "C:\" (empty, with plenty of free space).
  MemoryFileSystem();

  // Adds a volume root ("D:\" or "\\host\share\") with the given free bytes.
  void AddVolume(const std::string& root, uint64_t freeBytes);
  // Fixture helpers: create the file (and its missing folders) or the folder tree directly.
  // They are not recorded in the log.
  void AddFile(const std::string& path, const std::string& bytes, uint32_t attributes = attr::Archive);
  void AddFolder(const std::string& path);

  // The next `occurrence`-th call (1 = the very next one) of `op` on a path that contains
  // `pathPart` (empty: any path) fails without changing anything. A WriteWhole can instead
  // be told to write only the first `keepBytes` bytes before failing, as a full disk would
  // (a writable file's Write keeps that many bytes of its own piece, after the earlier ones).
  void FailOnce(Op op, const std::string& pathPart = "", int occurrence = 1);
  void FailWriteAfter(const std::string& pathPart, size_t keepBytes, int occurrence = 1);
  // The next `occurrence`-th Copy to a path that contains `pathPart` makes its target with only
  // the first `keepBytes` bytes of the source, and fails: a copy on a full disk, as the
  // system's copy leaves it (Wine's does not remove what it wrote).
  void FailCopyAfter(const std::string& pathPart, size_t keepBytes, int occurrence = 1);

  // One call of a changing operation, as a failure is aimed at it: in a run that makes the
  // same calls, FailOnce(op, path, occurrence) fails exactly this call.
  struct Attempt {
    Op op;
    std::string path;   // the path failures match: a move's source, a copy's target
    int occurrence;     // 1 + the earlier calls of `op` whose path contains this one
    size_t bytes;       // WriteWhole: the bytes it was asked to write; otherwise 0
  };
  // Every call of CreateFolder, CreateFresh, WriteWhole, MoveReplacing, Copy, Delete,
  // RemoveFolder and SetAttributes (a writable file's calls among them, as Op says), in order,
  // whether it succeeded, failed by itself or was made to fail.
  // The fixture helpers are not among them.
  const std::vector<Attempt>& Attempts() const { return attempts_; }
  static const char* OpName(Op op);
  // Failures armed by FailOnce or FailWriteAfter that no call has met yet.
  size_t PendingFailures() const { return failures_.size(); }

  // Every change made through the FileSystem interface, as "write C:\a.txt" (a WriteWhole, or
  // the creation of a writable file, whose own writes then belong to that line),
  // "mkdir C:\a", "move C:\a.tmp > C:\a", "copy C:\a > C:\b", "delete C:\a", "rmdir C:\a",
  // "attrib C:\a 0x2".
  const std::vector<std::string>& Log() const { return log_; }

  // The whole tree, for test failure messages: one line per entry in path order, a folder as
  // "C:\a\", a file as "C:\a\f (12 bytes)", with its attribute bits when others than archive.
  std::string Tree() const;

  // Called with a description of a call given a path without a root, and the tree; the call
  // then fails as it would for a path that does not exist.
  void SetFailureHandler(std::function<void(const std::string&)> handler) { onFailure_ = std::move(handler); }

  // FileSystem
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsFile(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  std::optional<std::string> ReadWhole(const std::string& path) override;
  bool WriteWhole(const std::string& path, const std::string& bytes) override;
  // The file stands (empty) from its creation on; while it is open for writing it cannot be
  // written whole, deleted, moved or replaced by other calls, as the sharing of the Windows
  // one allows. The writable file must not outlive this object.
  std::unique_ptr<WritableFile> CreateFresh(const std::string& path) override;
  bool MoveReplacing(const std::string& from, const std::string& to) override;
  bool Copy(const std::string& from, const std::string& to, bool replace) override;
  bool Delete(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  std::optional<uint64_t> Size(const std::string& path) override;
  // The count of content changes made in this file system when the file's content was last
  // written (a file added by AddFile counts as one): no clock, but the order of the writes.
  std::optional<int64_t> ModifiedTime(const std::string& path) override;
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  std::optional<uint64_t> FreeBytes(const std::string& root) override;

 private:
  struct Node {
    std::string path;  // as spelt when created
    bool isFolder = false;
    std::string bytes;
    uint32_t attributes = 0;
    uint64_t order = 0;  // creation order, for listing
    int64_t modified = 0;  // ModifiedTime
  };
  struct Failure {
    Op op;
    std::string pathPart;
    int remaining;      // calls to let pass before failing
    size_t keepBytes;   // WriteWhole only: bytes written before the failure
    bool partialWrite;
  };

  static std::string Key(const std::string& path);
  Node* Find(const std::string& path);
  bool ParentIsFolder(const std::string& path);
  bool IsVolumeRoot(const std::string& path) const;
  // True when `path` starts with a whole root; otherwise reports `call` to the failure handler.
  bool Rooted(const char* call, const std::string& path) const;
  void Fail(const std::string& what) const;
  // True when a failure is armed for this call; consumes it. `keepBytes` receives the bytes a
  // partial write keeps (npos: none).
  bool ShouldFail(Op op, const std::string& path, size_t* keepBytes = nullptr);
  void Attempted(Op op, const std::string& path, size_t bytes = 0);
  // `modified` 0: the content is new, stamped with the next change.
  void Put(const std::string& path, bool isFolder, std::string bytes, uint32_t attributes, int64_t modified = 0);
  bool IsOpen(const std::string& path) const { return open_.count(Key(path)) != 0; }

  class MemoryWritableFile;
  // The calls of a writable file on `path`.
  bool AppendOpen(const std::string& path, const void* data, size_t size);
  bool CommitOpen(const std::string& path, const std::string& target);
  void DiscardOpen(const std::string& path);

  std::map<std::string, Node> nodes_;           // key: normalised, case-folded path
  std::map<std::string, uint64_t> volumes_;     // key: case-folded root, value: free bytes
  std::set<std::string> open_;                  // keys of the files open for writing
  std::vector<Failure> failures_;
  std::vector<std::string> log_;
  std::vector<Attempt> attempts_;
  uint64_t nextOrder_ = 0;
  int64_t changes_ = 0;  // content changes made so far (ModifiedTime)
  std::function<void(const std::string&)> onFailure_;
};

}  // namespace kembro
