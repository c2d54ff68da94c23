// Test support: a window's class name and text as the "A" functions give them (the ANSI code
// page's bytes), shared by the Windows unit suites, the end-to-end runners and the stand-in
// browser.
#pragma once

#include <windows.h>

#include <string>

namespace kembro {

// The window's class name; empty for a window that is gone.
std::string ClassName(HWND window);
// The window's text, at most 4095 bytes (GetWindowTextA: for a window of another process, the
// text the system keeps for it, without asking the window); empty for a window that is gone.
std::string WindowText(HWND window);

}  // namespace kembro
