// Locks for tests: named locks of one process, with the other processes played by the test.
// Every taking and release goes into a log of its own, in order:
//   acquire <name>               taken (also once more by its holder)
//   acquire <name> abandoned     taken from a holder that ended without releasing it
//   busy <name> <ms>             not had: another process holds it; waited <ms> for it
//   release <name>               a HeldLock of it destroyed
// A wait for a lock held elsewhere moves the clock (when one is given) on by the whole wait,
// as the system's wait would take it, without a sleep of the job's own.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/locks.h"
#include "platform/memory/memory_clock.h"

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

  const std::vector<std::string>& Log() const { return log_; }
  // How often this process holds the lock now.
  int HeldCount(const std::string& name) const;

  HeldLock Acquire(const std::string& name, uint32_t waitMs) override;

 private:
  friend class MemoryNamedLock;
  void Released(const std::string& name);

  MemoryClock* clock_;
  std::set<std::string> elsewhere_;
  std::set<std::string> abandoned_;
  std::map<std::string, int> held_;
  std::vector<std::string> log_;
};

}  // namespace kembro
