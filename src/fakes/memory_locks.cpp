/*
 * Grants or refuses named locks and file locks at once: a wait only advances the clock, if there
 * is one. A granted lock is an object whose destructor reports back to MemoryLocks, which then
 * updates its records and logs the release. Named locks are counted, so a held name can be taken
 * again; a file lock is exclusive, and its path is compared with its case folded.
 */
#include "fakes/memory_locks.h"

#include <memory>

#include "platform/name_case.h"

namespace kembro {

// One taking of a lock of MemoryLocks, which must outlive it.
class MemoryNamedLock : public NamedLock {
 public:
  MemoryNamedLock(MemoryLocks& locks, std::string name) : locks_(locks), name_(std::move(name)) {}
  ~MemoryNamedLock() override { locks_.Released(name_); }

 private:
  MemoryLocks& locks_;
  std::string name_;
};

// A file lock of MemoryLocks, which must outlive it; `path` as it was given.
class MemoryFileLock : public NamedLock {
 public:
  MemoryFileLock(MemoryLocks& locks, std::string path) : locks_(locks), path_(std::move(path)) {}
  ~MemoryFileLock() override { locks_.Unlocked(path_); }

 private:
  MemoryLocks& locks_;
  std::string path_;
};

int MemoryLocks::HeldCount(const std::string& name) const {
  const auto it = held_.find(name);
  return it == held_.end() ? 0 : it->second;
}

void MemoryLocks::Wait(uint32_t ms) {
  if (clock_) clock_->Advance(ms);
}

HeldLock MemoryLocks::Acquire(const std::string& name, uint32_t waitMs) {
  if (elsewhere_.count(name) != 0) {
    Wait(waitMs);
    log_.push_back("busy " + name + " " + std::to_string(waitMs));
    return nullptr;
  }
  std::string how;
  if (const auto it = elsewhereFor_.find(name); it != elsewhereFor_.end()) {
    const uint32_t left = it->second;
    // Held elsewhere for 500 and asked for with 200, the lock is busy and has 300 left; a next
    // call with 300 or more waits just those 300 and gets it, logged as "after 300".
    if (left > waitMs) {
      Wait(waitMs);
      it->second -= waitMs;
      log_.push_back("busy " + name + " " + std::to_string(waitMs));
      return nullptr;
    }
    Wait(left);
    elsewhereFor_.erase(it);
    how = " after " + std::to_string(left);
  }
  // The erase makes this a one-time report: the next acquire of the name is an ordinary one. It
  // takes the place of an "after" note.
  if (abandoned_.erase(name) != 0) how = " abandoned";
  ++held_[name];
  log_.push_back("acquire " + name + how);
  return std::make_unique<MemoryNamedLock>(*this, name);
}

void MemoryLocks::Released(const std::string& name) {
  // Names at zero are dropped, so the map holds only locks that are still taken.
  if (--held_[name] == 0) held_.erase(name);
  log_.push_back("release " + name);
}

void MemoryLocks::HoldFileElsewhere(const std::string& path) { filesElsewhere_.insert(FoldNameCase(path)); }

void MemoryLocks::ReleaseFileElsewhere(const std::string& path) { filesElsewhere_.erase(FoldNameCase(path)); }

bool MemoryLocks::HoldsFile(const std::string& path) const { return filesHeld_.count(FoldNameCase(path)) != 0; }

HeldLock MemoryLocks::AcquireFileLock(const std::string& lockFilePath, uint32_t waitMs) {
  const std::string key = FoldNameCase(lockFilePath);
  if (filesElsewhere_.count(key) != 0 || filesHeld_.count(key) != 0) {
    // The full wait passes, since nothing can free the file during this call.
    Wait(waitMs);
    fileLog_.push_back("busy " + lockFilePath + " " + std::to_string(waitMs));
    return nullptr;
  }
  filesHeld_.insert(key);
  fileLog_.push_back("lock " + lockFilePath);
  return std::make_unique<MemoryFileLock>(*this, lockFilePath);
}

void MemoryLocks::Unlocked(const std::string& path) {
  filesHeld_.erase(FoldNameCase(path));
  fileLog_.push_back("unlock " + path);
}

uint32_t MemoryLocks::TickCount() { return clock_ ? clock_->TickCount() : 0; }

}  // namespace kembro
