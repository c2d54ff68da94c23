#include "platform/win32/program_end_win32.h"

#include <windows.h>

namespace kembro {

void EndProgram() { ExitProcess(0); }

void StopWithFailure(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), kErrorCaption, MB_OK | MB_ICONWARNING);
  EndProgram();
}

}  // namespace kembro
