// Locks for tests: named locks and file locks of one process, with the other processes played
// by the test. Every taking and release of a named lock goes into a log of its own, in order:
//   acquire <name>               taken (also once more by its holder)
//   acquire <name> abandoned     taken from a holder that ended without releasing it
//   acquire <name> after <ms>    taken once another process let it go, <ms> into the wait
//   busy <name> <ms>             not had: another process holds it; waited <ms> for it
//   release <name>               a HeldLock of it destroyed
// and those of a file lock into another (FileLog), with its path as it was given:
//   lock <path>                  taken
//   busy <path> <ms>             not had: another process, or this one, holds it; waited <ms>
//   unlock <path>                its HeldLock destroyed
// Paths name one file lock whatever the case of their letters, as NTFS compares names
// (FoldNameCase). No file is made: a file lock here is a lock and nothing else.
// A wait for a lock held elsewhere moves the clock (when one is given) on by the whole wait,
// as the system's wait would take it, without a sleep of the job's own.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/locks.h"
#include "fakes/memory_clock.h"

namespace kembro {

class MemoryLocks : public Locks {
 public:
  explicit MemoryLocks(MemoryClock* clock = nullptr) : clock_(clock) {}
  MemoryLocks(const MemoryLocks&) = delete;
  MemoryLocks& operator=(const MemoryLocks&) = delete;

  // Another process holds the lock until ReleaseElsewhere.
  void HoldElsewhere(const std::string& name) { elsewhere_.insert(name); }
  void ReleaseElsewhere(const std::string& name) { elsewhere_.erase(name); }
  // Another process held the lock and ended without releasing it: the next taking gets it.
  void AbandonElsewhere(const std::string& name) { abandoned_.insert(name); }
  // Another process holds the lock for `ms` more: a taking that waits at least that long
  // gets it then (moving the clock on by `ms`), a shorter one does not.
  void HoldElsewhereFor(const std::string& name, uint32_t ms) { elsewhereFor_[name] = ms; }

  // Another process holds the file lock until ReleaseFileElsewhere (its holder's end, too,
  // releases a file lock).
  void HoldFileElsewhere(const std::string& path);
  void ReleaseFileElsewhere(const std::string& path);

  const std::vector<std::string>& Log() const { return log_; }
  const std::vector<std::string>& FileLog() const { return fileLog_; }
  // How often this process holds the lock now.
  int HeldCount(const std::string& name) const;
  // Whether this process holds the file lock now.
  bool HoldsFile(const std::string& path) const;

  HeldLock Acquire(const std::string& name, uint32_t waitMs) override;
  HeldLock AcquireFileLock(const std::string& lockFilePath, uint32_t waitMs) override;
  // The clock's count; 0 without a clock.
  uint32_t TickCount() override;

 private:
  friend class MemoryNamedLock;
  friend class MemoryFileLock;
  void Released(const std::string& name);
  void Unlocked(const std::string& path);
  void Wait(uint32_t ms);

  MemoryClock* clock_;
  std::set<std::string> elsewhere_;
  std::set<std::string> abandoned_;
  std::map<std::string, uint32_t> elsewhereFor_;
  std::map<std::string, int> held_;
  std::vector<std::string> log_;
  std::set<std::string> filesElsewhere_;  // folded paths
  std::set<std::string> filesHeld_;       // folded paths
  std::vector<std::string> fileLog_;
};

}  // namespace kembro
