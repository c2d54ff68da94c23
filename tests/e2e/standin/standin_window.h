// The browser window of the stand-in: the main window, the page view below it and the four
// nested page windows, the innermost painting the page picture (see standin_settings.h).
#pragma once

#include <windows.h>

#include "standin/standin_settings.h"

namespace kembro::standin {

// Posted to the main window when the page gets a left click with Ctrl down.
constexpr UINT kImageClickMessage = WM_APP + 1;

// Client size of the main window, the page view and every page window.
constexpr int kPageWidth = 400;
constexpr int kPageHeight = 300;

// Creates and shows the windows; messages of the main window go to `mainProc` (which hands
// what it does not handle to DefaultWindowProc). Null when a window could not be made.
HWND CreateBrowserWindow(const Settings& settings, WNDPROC mainProc);

}  // namespace kembro::standin
