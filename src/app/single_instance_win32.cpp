#include "app/single_instance_win32.h"

#include "platform/win32/wide_text_win32.h"

namespace kembro {

SingleInstanceGuard::~SingleInstanceGuard() {
  if (owned_) ReleaseMutex(mutex_.get());
}

bool SingleInstanceGuard::Take() {
  if (owned_) return true;
  ScopedHandle mutex(CreateMutexW(nullptr, FALSE, Utf8ToWide(kSingleInstanceMutexName).c_str()));
  if (!mutex) return false;
  const DWORD wait = WaitForSingleObject(mutex.get(), 0);
  // An abandoned mutex (its owner ended without releasing it) is owned by this thread now.
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return false;
  mutex_ = std::move(mutex);
  owned_ = true;
  return true;
}

}  // namespace kembro
