// The lock seam: named locks that every process of the user's session shares, each held by one
// holder at a time (Windows' named mutexes). Two runs of the program that would read, change
// and replace one file, or choose one free name, take the same lock first, so the second waits
// until the first is done instead of writing over what it wrote.
//
// The fake (platform/memory/memory_locks.h) records every taking and release in order and can
// be told that a lock is held by another process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kembro {

// A lock held by this process: destroying it releases it.
class NamedLock {
 public:
  virtual ~NamedLock() = default;
};
using HeldLock = std::unique_ptr<NamedLock>;

class Locks {
 public:
  virtual ~Locks() = default;
  // Takes the lock `name`, waiting up to `waitMs` milliseconds while another process holds it
  // (0: only a look). A lock whose holder ended without releasing it is free. The same thread
  // may take a lock it holds once more; each taking is released by its own HeldLock. Null
  // when the lock was not had in that time, or cannot be made.
  virtual HeldLock Acquire(const std::string& name, uint32_t waitMs) = 0;
};

}  // namespace kembro
