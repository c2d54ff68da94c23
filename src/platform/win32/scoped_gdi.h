// Owners for GDI device contexts and objects: each gives back what it holds exactly once.
#pragma once

#include <windows.h>

#include <utility>

#include "platform/win32/scoped_win32.h"

namespace kembro {

// A window's (or the screen's, for a null window) device context from GetDC/GetWindowDC.
class ScopedWindowDC {
 public:
  explicit ScopedWindowDC(HWND window, bool wholeWindow = false)
      : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {}
  ~ScopedWindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

namespace detail {
inline HDC NullDC() { return nullptr; }
inline HBITMAP NullBitmap() { return nullptr; }
inline HBRUSH NullBrush() { return nullptr; }
inline HFONT NullFont() { return nullptr; }
inline BOOL WINAPI DeleteMemoryDC(HDC dc) { return DeleteDC(dc); }
inline BOOL WINAPI DeleteBitmap(HBITMAP bitmap) { return DeleteObject(bitmap); }
inline BOOL WINAPI DeleteBrush(HBRUSH brush) { return DeleteObject(brush); }
inline BOOL WINAPI DeleteFont(HFONT font) { return DeleteObject(font); }
}  // namespace detail

// A memory device context from CreateCompatibleDC, deleted with DeleteDC.
using ScopedMemoryDC = ScopedWin32<HDC, detail::DeleteMemoryDC, detail::NullDC>;
// A bitmap or DIB section this code created, deleted with DeleteObject.
using ScopedBitmap = ScopedWin32<HBITMAP, detail::DeleteBitmap, detail::NullBitmap>;
using ScopedBrush = ScopedWin32<HBRUSH, detail::DeleteBrush, detail::NullBrush>;
// A font from CreateFont, deleted with DeleteObject.
using ScopedFont = ScopedWin32<HFONT, detail::DeleteFont, detail::NullFont>;

// Selects an object into a DC and puts the previous one back when it goes out of scope, so
// that the object can be deleted afterwards.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelection() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace kembro
