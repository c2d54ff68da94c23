// Kembro's own warning boxes as a user meets them: caption "Kembro Error", no owner.
#pragma once

#include <windows.h>

#include "lib/e2e.h"

namespace kembro::e2e {

inline constexpr char kNoBrowserWindowText[] = "The window of Opera is not found!";
inline constexpr char kLowFreeSpaceText[] =
    "There is not enough free space on the disk!\rAre you sure what want to continue?";

// Kembro's box, once one of any process shows, waiting up to `timeoutMs`; null when none came.
inline HWND WaitForKembroBox(DWORD timeoutMs) { return WaitForWindow(0, "#32770", "Kembro Error", timeoutMs); }

}  // namespace kembro::e2e
