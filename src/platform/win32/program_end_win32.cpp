#include "platform/win32/program_end_win32.h"

#include <windows.h>

#include "platform/win32/wide_text_win32.h"

namespace kembro {

void EndProgram() { ExitProcess(0); }

void ShowFailure(const std::string& text) {
  MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(kErrorCaption).c_str(), MB_OK | MB_ICONWARNING);
}

void StopWithFailure(const std::string& text) {
  ShowFailure(text);
  EndProgram();
}

}  // namespace kembro
