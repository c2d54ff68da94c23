// Entry point of Kembro.exe.
#include <windows.h>

#include <cstdlib>

#include "main/main_window_win32.h"

// The runtime's default handler for a fatal C++ error prints a demangled explanation to a
// console this program does not have, and brings a demangler of some 70 KB into the
// executable. Ending at once is all that is wanted.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// The wide entry point: the C runtime then splits the command line into wide arguments too.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  try {
    return kembro::RunKembro(instance);
  } catch (...) {
    return 1;  // nothing may escape into the system; end quietly
  }
}
