// The lock seam over the system's named mutexes and byte-range file locks: a named lock is the
// mutex of its name, created when no process has it yet, not owned at its creation, and owned
// once the wait for it returns; a file lock is TakeFileLock's (platform/win32/file_lock_win32.h).
#pragma once

#include "platform/locks.h"

namespace kembro {

class Win32Locks : public Locks {
 public:
  // CreateMutexW of the name in UTF-16, then WaitForSingleObject for at most `waitMs` (cut to INFINITE less one):
  // owned on WAIT_OBJECT_0, and on WAIT_ABANDONED too (its owner ended without releasing it;
  // what it guards is then as a killed run left it, which the guarded writers expect). The
  // held lock releases the mutex and closes its handle.
  HeldLock Acquire(const std::string& name, uint32_t waitMs) override;
  // TakeFileLock of the path in UTF-16.
  HeldLock AcquireFileLock(const std::string& lockFilePath, uint32_t waitMs) override;
  // GetTickCount.
  uint32_t TickCount() override;
};

}  // namespace kembro
