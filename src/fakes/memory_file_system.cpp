/*
 * Holds the file tree in one flat map from a normalised, case-folded path to its node, so the
 * children of a folder are found by key prefix, not by links. Volume roots stand in a map of their
 * own and have no node. A changing call of the interface first records its attempt, then checks
 * the root, uses up an armed failure, applies its own rules, and only then changes the map and
 * logs. A file behind an unfinished writer has its key in a set of open files; WriteWhole,
 * MoveReplacing and Delete refuse such a file, so the key must go before the writer's own move or
 * delete.
 */
#include "fakes/memory_file_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "paths/paths.h"
#include "platform/name_case.h"

namespace kembro {
namespace {

constexpr uint64_t kPlentyOfSpace = 100ull << 30;

// Keeps the case of the letters, so the result can be stored in a node and shown in the log; Key
// folds it for lookups.
std::string Normalised(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '/', '\\');
  return StripTrailingSeparators(p);
}

// Needs a normalised path and gives "" when nothing stands above it, as for a bare root.
std::string ParentOf(const std::string& normalised) {
  const size_t root = RootLength(normalised);
  if (normalised.size() <= root) return "";
  const size_t slash = normalised.find_last_of('\\');
  if (slash == std::string::npos || slash + 1 < root) return "";
  // The larger of the two keeps the root's own separator: for "C:\a" the slash is at 2 and the
  // root is 3 long, so the cut gives "C:\" and not "C:".
  return StripTrailingSeparators(normalised.substr(0, std::max(slash, root)));
}

std::string Hex(uint32_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Runs at least once, so that 0 gives "0x0" and not a bare "0x".
  do {
    out.insert(out.begin(), digits[v & 15]);
    v >>= 4;
  } while (v != 0);
  return "0x" + out;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() { AddVolume("C:\\", kPlentyOfSpace); }

std::string MemoryFileSystem::Tree() const {
  std::string out = "file system:\n";
  // The map is ordered by folded key, which gives the path order. Volume roots have no node and so
  // no line here.
  for (const auto& [key, node] : nodes_) {
    out += "  " + node.path;
    if (node.isFolder) {
      out += "\\";
      if (node.attributes != attr::Directory) out += " " + Hex(node.attributes);
    } else {
      out += " (" + std::to_string(node.bytes.size()) + " bytes)";
      if (node.attributes != attr::Archive) out += " " + Hex(node.attributes);
    }
    out += "\n";
  }
  return out;
}

bool MemoryFileSystem::Rooted(const char* call, const std::string& path) const {
  // "C:\" or "\\host\share": shorter roots ("C:", "\") leave the rest to the current folder.
  if (RootLength(path) >= 3) return true;
  Fail(std::string(call) + "(\"" + path + "\"): the path has no root (Windows would take it from the current folder)");
  return false;
}

// With a handler set, control comes back and the call that reported goes on to return its own
// failure value. Without one the process ends here, so Rooted does not return false then.
void MemoryFileSystem::Fail(const std::string& what) const {
  if (onFailure_) {
    onFailure_(what + "\n" + Tree());
    return;
  }
  std::fprintf(stderr, "MemoryFileSystem: %s\n%s", what.c_str(), Tree().c_str());
  std::abort();
}

// Nodes, open files and the path parts of armed failures all go through this one form, so neither
// case nor the kind of slash can keep two spellings of a path apart.
std::string MemoryFileSystem::Key(const std::string& path) { return FoldNameCase(Normalised(path)); }

// Adding a root again just sets its free bytes anew. The key is stored with a closing backslash,
// and IsVolumeRoot and FreeBytes add it in the same way before they look it up.
void MemoryFileSystem::AddVolume(const std::string& root, uint64_t freeBytes) {
  if (!Rooted("AddVolume", root)) return;
  std::string key = Key(root);
  if (key.empty() || key.back() != '\\') key += '\\';
  volumes_[key] = freeBytes;
}

bool MemoryFileSystem::IsVolumeRoot(const std::string& path) const {
  std::string key = Key(path);
  if (key.empty()) return false;
  if (key.back() != '\\') key += '\\';
  // The length test rejects folders: "C:\a\" has a root of 3 but a size of 5. A root that was not
  // added is no volume root either.
  return RootLength(key) == key.size() && volumes_.count(key) != 0;
}

// Gives null for a volume root, which has no node, so callers that accept roots ask IsVolumeRoot
// first. The pointer holds until that entry is erased; inserting others does not disturb it.
MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& path) {
  auto it = nodes_.find(Key(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

bool MemoryFileSystem::ParentIsFolder(const std::string& path) {
  const std::string parent = ParentOf(Normalised(path));
  if (parent.empty()) return false;
  return IsFolder(parent);
}

// Checks nothing: callers have to make sure of the parent folder, the kind of entry and its
// attributes before they come here.
void MemoryFileSystem::Put(const std::string& path, bool isFolder, std::string bytes,
                           uint32_t attributes, int64_t modified) {
  const std::string key = Key(path);
  // Numbers start at 1, so a stamp taken from an existing node is never 0 and is not mistaken for
  // "new" when a move or a copy hands it on.
  if (modified == 0) modified = ++changes_;
  auto it = nodes_.find(key);
  // An existing entry keeps its place in the listing and the spelling it was created with.
  if (it != nodes_.end()) {
    it->second = Node{it->second.path, isFolder, std::move(bytes), attributes, it->second.order, modified};
    return;
  }
  nodes_[key] = Node{Normalised(path), isFolder, std::move(bytes), attributes, nextOrder_++, modified};
}

void MemoryFileSystem::AddFile(const std::string& path, const std::string& bytes,
                               uint32_t attributes) {
  if (!Rooted("AddFile", path)) return;
  const std::string parent = ParentOf(Normalised(path));
  // Missing folders are made first, so they precede the file in creation order. The file itself
  // replaces an existing entry without regard to its attributes.
  if (!parent.empty()) AddFolder(parent);
  Put(path, false, bytes, attributes);
}

void MemoryFileSystem::AddFolder(const std::string& path) {
  if (!Rooted("AddFolder", path)) return;
  const std::string normalised = Normalised(path);
  // Ends the recursion: for "C:\a\b" it climbs to "C:\a" and then "C:\", stops, and makes the
  // folders from the top down.
  if (IsVolumeRoot(normalised) || normalised.empty()) return;
  const std::string parent = ParentOf(normalised);
  if (!parent.empty()) AddFolder(parent);
  if (!Find(normalised)) Put(normalised, true, "", attr::Directory);
}

void MemoryFileSystem::FailOnce(Op op, const std::string& pathPart, int occurrence) {
  // Stores how many matching calls to let pass: occurrence 1 stores 0 and fails the very next one,
  // occurrence 3 stores 2.
  failures_.push_back(Failure{op, Key(pathPart), occurrence - 1, 0, false});
}

void MemoryFileSystem::FailWriteAfter(const std::string& pathPart, size_t keepBytes, int occurrence) {
  // The flag, not the count, marks a partial write: with keepBytes 0 the file is still made, or
  // emptied, before the call fails, while a failure from FailOnce leaves the tree alone.
  failures_.push_back(Failure{Op::WriteWhole, Key(pathPart), occurrence - 1, keepBytes, true});
}

void MemoryFileSystem::FailCopyAfter(const std::string& pathPart, size_t keepBytes, int occurrence) {
  failures_.push_back(Failure{Op::Copy, Key(pathPart), occurrence - 1, keepBytes, true});
}

const char* MemoryFileSystem::OpName(Op op) {
  switch (op) {
    case Op::CreateFolder: return "CreateFolder";
    case Op::ReadWhole: return "ReadWhole";
    case Op::WriteWhole: return "WriteWhole";
    case Op::MoveReplacing: return "MoveReplacing";
    case Op::Copy: return "Copy";
    case Op::Delete: return "Delete";
    case Op::RemoveFolder: return "RemoveFolder";
    case Op::Size: return "Size";
    case Op::List: return "List";
    case Op::Attributes: return "Attributes";
    case Op::SetAttributes: return "SetAttributes";
    case Op::FreeBytes: return "FreeBytes";
    case Op::CreateFresh: return "CreateFresh";
  }
  return "?";
}

void MemoryFileSystem::Attempted(Op op, const std::string& path, size_t bytes) {
  // Counted as ShouldFail counts: every earlier call of the op whose path holds this one.
  const std::string key = Key(path);
  int occurrence = 1;
  // The earlier path must contain this one, not the other way round. After a call on "C:\a.tmp",
  // one on "C:\a" gets occurrence 2, because a failure aimed at "C:\a" would have counted the
  // first call too.
  for (const Attempt& a : attempts_) {
    if (a.op == op && Key(a.path).find(key) != std::string::npos) ++occurrence;
  }
  attempts_.push_back(Attempt{op, path, occurrence, bytes});
}

// Goes through the failures in the order they were armed; each match met before one fires counts
// down by one. The call that fires a failure is not seen by those armed after it: with occurrences
// 1 and 2 armed for the same path, call 1 fails, call 2 only counts the second down to 0, and call
// 3 fails.
bool MemoryFileSystem::ShouldFail(Op op, const std::string& path, size_t* keepBytes) {
  const std::string key = Key(path);
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->op != op || key.find(it->pathPart) == std::string::npos) continue;
    if (it->remaining > 0) {
      --it->remaining;
      continue;
    }
    // A caller that gets npos has to fail without changing anything; another value is the number
    // of bytes to keep, even if it is 0.
    if (keepBytes) *keepBytes = it->partialWrite ? it->keepBytes : std::string::npos;
    failures_.erase(it);
    return true;
  }
  return false;
}

bool MemoryFileSystem::Exists(const std::string& path) {
  if (!Rooted("Exists", path)) return false;
  return IsVolumeRoot(path) || Find(path) != nullptr;
}

bool MemoryFileSystem::IsFolder(const std::string& path) {
  if (!Rooted("IsFolder", path)) return false;
  if (IsVolumeRoot(path)) return true;
  const Node* node = Find(path);
  return node && node->isFolder;
}

bool MemoryFileSystem::IsFile(const std::string& path) {
  if (!Rooted("IsFile", path)) return false;
  const Node* node = Find(path);
  return node && !node->isFolder;
}

// Makes one level only: the parent must be there already, and an existing file or folder of that
// name is refused.
bool MemoryFileSystem::CreateFolder(const std::string& path) {
  Attempted(Op::CreateFolder, path);
  if (!Rooted("CreateFolder", path)) return false;
  if (ShouldFail(Op::CreateFolder, path)) return false;
  if (Exists(path) || !ParentIsFolder(path)) return false;
  Put(path, true, "", attr::Directory);
  log_.push_back("mkdir " + Normalised(path));
  return true;
}

std::optional<std::string> MemoryFileSystem::ReadWhole(const std::string& path) {
  if (!Rooted("ReadWhole", path)) return std::nullopt;
  if (ShouldFail(Op::ReadWhole, path)) return std::nullopt;
  // An open file is not refused: a read gives what its writer has appended so far.
  const Node* node = Find(path);
  if (!node || node->isFolder) return std::nullopt;
  return node->bytes;
}

bool MemoryFileSystem::WriteWhole(const std::string& path, const std::string& bytes) {
  Attempted(Op::WriteWhole, path, bytes.size());
  if (!Rooted("WriteWhole", path)) return false;
  size_t keep = std::string::npos;
  // The failure is used up before the checks below, so a call that they refuse has spent it as
  // well.
  const bool fail = ShouldFail(Op::WriteWhole, path, &keep);
  if (fail && keep == std::string::npos) return false;
  if (IsOpen(path)) return false;  // the writer shares it for reading only
  const Node* node = Find(path);
  if (node && (node->isFolder ||
               (node->attributes & (attr::ReadOnly | attr::Hidden | attr::System)) != 0)) {
    return false;  // as CreateFile with CREATE_ALWAYS and normal attributes refuses
  }
  if (!ParentIsFolder(path)) return false;
  log_.push_back("write " + Normalised(path));
  // A cut write still counts as a change, with its log line and a new stamp: keeping 3 bytes of
  // "hello" leaves "hel" in place of the old content. A count beyond the size keeps everything,
  // yet the call fails.
  if (fail) {
    Put(path, false, bytes.substr(0, keep), attr::Archive);
    return false;
  }
  Put(path, false, bytes, attr::Archive);
  return true;
}

// The writer of a file that CreateFresh made: each call goes to the file system's own calls
// for an open file, and nothing goes once it is finished.
class MemoryFileSystem::MemoryWritableFile : public WritableFile {
 public:
  MemoryWritableFile(MemoryFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  // A writer dropped without a commit takes its file with it; after a commit or a discard this
  // does nothing.
  ~MemoryWritableFile() override { Discard(); }
  MemoryWritableFile(const MemoryWritableFile&) = delete;
  MemoryWritableFile& operator=(const MemoryWritableFile&) = delete;

  bool Write(const void* data, size_t size) override { return !finished_ && fs_.AppendOpen(path_, data, size); }
  bool CommitReplacing(const std::string& target) override {
    if (finished_) return false;
    // Set before the outcome is known: a failed commit ends the writer too, since CommitOpen has
    // then done its own cleaning up and a later Discard must not touch the path.
    finished_ = true;
    return fs_.CommitOpen(path_, target);
  }
  void Discard() override {
    if (finished_) return;
    finished_ = true;
    fs_.DiscardOpen(path_);
  }

 private:
  MemoryFileSystem& fs_;
  std::string path_;
  bool finished_ = false;
};

std::unique_ptr<WritableFile> MemoryFileSystem::CreateFresh(const std::string& path) {
  Attempted(Op::CreateFresh, path);
  if (!Rooted("CreateFresh", path)) return nullptr;
  if (ShouldFail(Op::CreateFresh, path)) return nullptr;
  if (Exists(path) || !ParentIsFolder(path)) return nullptr;  // as CREATE_NEW refuses
  Put(path, false, "", attr::Archive);
  // From here on AppendOpen accepts data for the path; CommitOpen or DiscardOpen takes the key out
  // again.
  open_.insert(Key(path));
  log_.push_back("write " + Normalised(path));
  return std::make_unique<MemoryWritableFile>(*this, path);
}

bool MemoryFileSystem::AppendOpen(const std::string& path, const void* data, size_t size) {
  Attempted(Op::WriteWhole, path, size);
  size_t keep = std::string::npos;
  const bool fail = ShouldFail(Op::WriteWhole, path, &keep);
  if (fail && keep == std::string::npos) return false;
  Node* node = Find(path);
  if (!node || !IsOpen(path)) return false;
  const char* bytes = static_cast<const char*>(data);
  // The kept count applies to this piece alone: with 5 bytes in the file, a piece of 4 and a count
  // of 2, the file ends at 7. The minimum guards against reading past a piece shorter than the
  // count. A failed piece does not finish the writer, so it can still be committed or discarded.
  node->bytes.append(bytes, fail ? std::min(keep, size) : size);
  node->modified = ++changes_;
  return !fail;
}

bool MemoryFileSystem::CommitOpen(const std::string& path, const std::string& target) {
  open_.erase(Key(path));  // closed before the move, as the Windows one is
  if (MoveReplacing(path, target)) return true;
  // A failed move leaves no half-finished source behind, unless this Delete is itself made to
  // fail. The target is left as it was.
  Delete(path);
  return false;
}

void MemoryFileSystem::DiscardOpen(const std::string& path) {
  // Must come before Delete, which refuses an open file.
  open_.erase(Key(path));
  Delete(path);
}

bool MemoryFileSystem::MoveReplacing(const std::string& from, const std::string& to) {
  Attempted(Op::MoveReplacing, from);
  if (!Rooted("MoveReplacing", from) || !Rooted("MoveReplacing", to)) return false;
  if (ShouldFail(Op::MoveReplacing, from)) return false;
  if (IsOpen(from) || IsOpen(to)) return false;
  Node* source = Find(from);
  if (!source || !ParentIsFolder(to)) return false;
  // Source and target are one node here; without this return, a folder or a read-only file would
  // be refused as its own target.
  if (Key(from) == Key(to)) return true;
  const Node* target = Find(to);
  if (target && (target->isFolder || (target->attributes & attr::ReadOnly) != 0)) return false;
  if (source->isFolder && target) return false;
  // A copy, because the erase below ends the life of the node that source points to.
  Node moved = *source;
  nodes_.erase(Key(from));
  if (moved.isFolder) {
    // Children move with their folder.
    const std::string oldPrefix = Key(from) + "\\";
    // The children are all taken out before any goes back in, so the scan cannot meet an entry it
    // has just placed. The prefix ends in a backslash, which keeps "C:\ab" from passing as a child
    // of "C:\a".
    std::vector<std::pair<std::string, Node>> children;
    for (auto it = nodes_.begin(); it != nodes_.end();) {
      if (it->first.rfind(oldPrefix, 0) == 0) {
        children.emplace_back(it->first, it->second);
        it = nodes_.erase(it);
      } else {
        ++it;
      }
    }
    const std::string newPath = Normalised(to);
    for (auto& [key, child] : children) {
      // Only the front of the path is exchanged: moving "C:\a" to "C:\b" turns "C:\a\x.txt" into
      // "\x.txt" and then "C:\b\x.txt". The rest of the node, with its order and stamp, goes along
      // unchanged.
      child.path = newPath + child.path.substr(Normalised(from).size());
      nodes_[Key(child.path)] = child;
    }
  }
  // Passing the old stamp keeps ModifiedTime across the move. A new name is listed last in its
  // folder, while a replaced target keeps its place and spelling.
  Put(to, moved.isFolder, std::move(moved.bytes), moved.attributes, moved.modified);
  log_.push_back("move " + Normalised(from) + " > " + Normalised(to));
  return true;
}

bool MemoryFileSystem::Copy(const std::string& from, const std::string& to, bool replace) {
  // Attempts and failures go by the target here, whereas a move goes by its source.
  Attempted(Op::Copy, to);
  if (!Rooted("Copy", from) || !Rooted("Copy", to)) return false;
  size_t keep = std::string::npos;
  const bool fail = ShouldFail(Op::Copy, to, &keep);
  if (fail && keep == std::string::npos) return false;
  const Node* source = Find(from);
  if (!source || source->isFolder || !ParentIsFolder(to)) return false;
  const Node* target = Find(to);
  if (target && (!replace || target->isFolder || (target->attributes & attr::ReadOnly) != 0)) {
    return false;
  }
  // Taken by value, so that Put cannot alter what is being copied when both paths name the same
  // file.
  const Node copy = *source;
  log_.push_back("copy " + Normalised(from) + " > " + Normalised(to));
  if (fail) {
    // No stamp is passed, so the cut copy counts as new content; the whole copy below carries the
    // source's stamp.
    Put(to, false, copy.bytes.substr(0, keep), copy.attributes | attr::Archive);
    return false;
  }
  Put(to, false, copy.bytes, copy.attributes | attr::Archive, copy.modified);
  return true;
}

bool MemoryFileSystem::Delete(const std::string& path) {
  Attempted(Op::Delete, path);
  if (!Rooted("Delete", path)) return false;
  if (ShouldFail(Op::Delete, path)) return false;
  if (IsOpen(path)) return false;
  const Node* node = Find(path);
  if (!node || node->isFolder || (node->attributes & attr::ReadOnly) != 0) return false;
  nodes_.erase(Key(path));
  log_.push_back("delete " + Normalised(path));
  return true;
}

bool MemoryFileSystem::RemoveFolder(const std::string& path) {
  Attempted(Op::RemoveFolder, path);
  if (!Rooted("RemoveFolder", path)) return false;
  if (ShouldFail(Op::RemoveFolder, path)) return false;
  const Node* node = Find(path);
  if (!node || !node->isFolder) return false;
  // The closing backslash matters: without it a neighbour "C:\ab" would make "C:\a" look filled.
  const std::string prefix = Key(path) + "\\";
  for (const auto& [key, child] : nodes_) {
    if (key.rfind(prefix, 0) == 0) return false;  // not empty
  }
  nodes_.erase(Key(path));
  log_.push_back("rmdir " + Normalised(path));
  return true;
}

std::optional<int64_t> MemoryFileSystem::ModifiedTime(const std::string& path) {
  if (!Rooted("ModifiedTime", path)) return std::nullopt;
  const Node* node = Find(path);
  if (!node || node->isFolder) return std::nullopt;
  return node->modified;
}

std::optional<uint64_t> MemoryFileSystem::Size(const std::string& path) {
  if (!Rooted("Size", path)) return std::nullopt;
  if (ShouldFail(Op::Size, path)) return std::nullopt;
  const Node* node = Find(path);
  if (!node || node->isFolder) return std::nullopt;
  return node->bytes.size();
}

std::optional<std::vector<FolderEntry>> MemoryFileSystem::List(const std::string& folder) {
  if (!Rooted("List", folder)) return std::nullopt;
  if (ShouldFail(Op::List, folder)) return std::nullopt;
  if (!IsFolder(folder)) return std::nullopt;
  std::string prefix = Key(folder);
  // The key of a volume root may end in a backslash already, and a doubled one would match no
  // child.
  if (prefix.back() != '\\') prefix += '\\';
  std::vector<const Node*> children;
  for (const auto& [key, node] : nodes_) {
    // Direct children only: under "C:\a\" the key of "C:\a\x" has no further backslash and counts,
    // that of "C:\a\b\y" has one and does not.
    if (key.size() > prefix.size() && key.rfind(prefix, 0) == 0 &&
        key.find('\\', prefix.size()) == std::string::npos) {
      children.push_back(&node);
    }
  }
  // The map yields path order, so creation order has to be restored. The pointers stay good
  // because nothing changes the map in between.
  std::sort(children.begin(), children.end(),
            [](const Node* a, const Node* b) { return a->order < b->order; });
  std::vector<FolderEntry> entries;
  for (const Node* node : children) {
    // The name comes from the stored path, not from the key, to show the spelling used at
    // creation.
    entries.push_back(FolderEntry{node->path.substr(node->path.find_last_of('\\') + 1), node->isFolder});
  }
  return entries;
}

std::optional<uint32_t> MemoryFileSystem::Attributes(const std::string& path) {
  if (!Rooted("Attributes", path)) return std::nullopt;
  if (ShouldFail(Op::Attributes, path)) return std::nullopt;
  if (IsVolumeRoot(path)) return attr::Directory;
  const Node* node = Find(path);
  if (!node) return std::nullopt;
  // A file without any bit reads as "normal", as Windows reports it.
  if (!node->isFolder && node->attributes == 0) return attr::Normal;
  return node->attributes;
}

bool MemoryFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  Attempted(Op::SetAttributes, path);
  if (!Rooted("SetAttributes", path)) return false;
  if (ShouldFail(Op::SetAttributes, path)) return false;
  Node* node = Find(path);
  if (!node) return false;
  // As on Windows: the folder bit cannot be set or cleared, and "normal" alone means none.
  uint32_t bits = attributes & ~(attr::Directory | attr::Normal);
  if (node->isFolder) bits |= attr::Directory;
  // Neither the read-only bit nor an open writer stops this, so clearing that bit is the way to
  // make a file deletable again. The content stamp stays as it is.
  node->attributes = bits;
  log_.push_back("attrib " + Normalised(path) + " " + Hex(bits));
  return true;
}

std::optional<uint64_t> MemoryFileSystem::FreeBytes(const std::string& root) {
  if (!Rooted("FreeBytes", root)) return std::nullopt;
  if (ShouldFail(Op::FreeBytes, root)) return std::nullopt;
  std::string key = Key(root);
  // Cuts a longer path down to its root, so "C:\a\b" asks about "C:\". The answer is the figure
  // given to AddVolume; writes do not lower it.
  key = key.substr(0, RootLength(key));
  if (!key.empty() && key.back() != '\\') key += '\\';
  auto it = volumes_.find(key);
  if (it == volumes_.end()) return std::nullopt;
  return it->second;
}

}  // namespace kembro
