#include "platform/win32/clock_win32.h"

#include <windows.h>

namespace kembro {

uint32_t Win32Clock::TickCount() { return GetTickCount(); }

void Win32Clock::Sleep(uint32_t ms) { ::Sleep(ms); }

}  // namespace kembro
