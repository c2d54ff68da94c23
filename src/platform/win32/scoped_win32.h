// Owners for Win32 handles: each closes what it holds exactly once, when it goes out of scope.
#pragma once

#include <windows.h>

#include <utility>

namespace kembro {

// Owns a handle closed by `Close`, with `Invalid` as the empty value.
template <typename Handle, BOOL(WINAPI* Close)(Handle), Handle (*Invalid)()>
class ScopedWin32 {
 public:
  ScopedWin32() : handle_(Invalid()) {}
  explicit ScopedWin32(Handle handle) : handle_(handle) {}
  ScopedWin32(const ScopedWin32&) = delete;
  ScopedWin32& operator=(const ScopedWin32&) = delete;
  ScopedWin32(ScopedWin32&& other) noexcept : handle_(std::exchange(other.handle_, Invalid())) {}
  ScopedWin32& operator=(ScopedWin32&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, Invalid()));
    return *this;
  }
  ~ScopedWin32() { Reset(); }

  Handle get() const { return handle_; }
  bool valid() const { return handle_ != Invalid(); }
  explicit operator bool() const { return valid(); }
  // Gives up ownership without closing.
  Handle release() { return std::exchange(handle_, Invalid()); }
  void Reset(Handle handle = Invalid()) {
    if (handle_ != Invalid()) Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_;
};

namespace detail {
inline HANDLE InvalidFileHandle() { return INVALID_HANDLE_VALUE; }
inline HANDLE NullHandle() { return nullptr; }
inline HKEY NullKey() { return nullptr; }
inline LONG WINAPI CloseKey(HKEY key) { return RegCloseKey(key); }
inline BOOL WINAPI CloseRegistryKey(HKEY key) { return CloseKey(key) == ERROR_SUCCESS; }
}  // namespace detail

// A file or snapshot handle, whose empty value is INVALID_HANDLE_VALUE.
using ScopedFileHandle = ScopedWin32<HANDLE, CloseHandle, detail::InvalidFileHandle>;
// A process, thread, mutex or event handle, whose empty value is null.
using ScopedHandle = ScopedWin32<HANDLE, CloseHandle, detail::NullHandle>;
// A FindFirstFile search.
using ScopedFind = ScopedWin32<HANDLE, FindClose, detail::InvalidFileHandle>;
// An open registry key.
using ScopedKey = ScopedWin32<HKEY, detail::CloseRegistryKey, detail::NullKey>;

}  // namespace kembro
