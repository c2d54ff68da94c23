// The single-instance guard of method "all": the named mutex "JustOne_Kembro".
#pragma once

#include "platform/win32/scoped_win32.h"

namespace kembro {

inline constexpr char kSingleInstanceMutexName[] = "JustOne_Kembro";

class SingleInstanceGuard {
 public:
  SingleInstanceGuard() = default;
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;
  // Releases ownership before the handle is closed.
  ~SingleInstanceGuard();

  // Creates (or opens) the mutex, not initially owned, and tries to own it without waiting.
  // False when another process owns it, or it cannot be made. Once taken, it is held for as
  // long as this object lives (the process's end releases it in any case).
  bool Take();

 private:
  ScopedHandle mutex_;
  bool owned_ = false;
};

}  // namespace kembro
