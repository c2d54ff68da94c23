// The lock seam: two kinds of lock, each held by one holder at a time.
//  - Named locks, which every process of the user's session shares (Windows' named mutexes).
//  - File locks: an exclusive lock on a lock file, which every machine that opens that file
//    sees (a byte-range lock, which a file server keeps for all its clients), so two users or
//    two machines that share one folder meet there, where named locks of one session do not.
// Two runs of the program that would read, change and replace one file, or choose one free
// name, take the same lock first, so the second waits until the first is done instead of
// writing over what it wrote (LockFolder, platform/lock_names.h, takes both kinds).
//
// The fake (fakes/memory_locks.h) records every taking and release in order and can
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

  // Takes the file lock of `lockFilePath` (an absolute path, UTF-8), waiting up to `waitMs`
  // milliseconds while another holder, of any process on any machine, has it (0: one try).
  // The file is made when missing; while the lock is held it is the file at that path, and
  // once the lock is released it is gone from the folder (unless something outside the
  // program keeps it from being moved). A holder that ended without releasing it leaves it
  // free. Unlike a named lock, a file lock is held once: a second taking by its own holder
  // waits as another's would. Null when the lock was not had in that time. A folder that
  // cannot hold the file (missing, a file in its path, taking no new file) holds no other
  // run's writes either: the taking succeeds at once and holds no file.
  virtual HeldLock AcquireFileLock(const std::string& lockFilePath, uint32_t waitMs) = 0;

  // The milliseconds the waits above are counted in, wrapping modulo 2^32 as
  // Clock::TickCount does, so that one wait can be shared between two takings.
  virtual uint32_t TickCount() = 0;
};

}  // namespace kembro
