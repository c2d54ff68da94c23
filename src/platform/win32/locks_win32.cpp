#include "platform/win32/locks_win32.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/win32/file_lock_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

// A mutex owned by this thread; released before its handle is closed.
class Win32NamedLock : public NamedLock {
 public:
  explicit Win32NamedLock(ScopedHandle mutex) : mutex_(std::move(mutex)) {}
  ~Win32NamedLock() override { ReleaseMutex(mutex_.get()); }

 private:
  ScopedHandle mutex_;
};

}  // namespace

HeldLock Win32Locks::Acquire(const std::string& name, uint32_t waitMs) {
  ScopedHandle mutex(CreateMutexW(nullptr, FALSE, Utf8ToWide(name).c_str()));
  if (!mutex) return nullptr;
  const DWORD wait = WaitForSingleObject(mutex.get(), std::min<DWORD>(waitMs, INFINITE - 1));
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return nullptr;
  return std::make_unique<Win32NamedLock>(std::move(mutex));
}

HeldLock Win32Locks::AcquireFileLock(const std::string& lockFilePath, uint32_t waitMs) {
  return TakeFileLock(Utf8ToWide(lockFilePath), waitMs);
}

uint32_t Win32Locks::TickCount() { return GetTickCount(); }

}  // namespace kembro
