// Entry point of Kembro.exe.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/usage.h"

namespace {

// The single command-line argument as the C runtime splits it, or empty when there is not
// exactly one.
std::string SingleArgument() { return __argc == 2 ? std::string(__argv[1]) : std::string(); }

int Run() {
  const std::string argument = SingleArgument();
  if (kembro::IsUsageRequest(argument)) {
    MessageBoxA(nullptr, kembro::UsageText().c_str(), kembro::kUsageCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  return 0;
}

}  // namespace

// The runtime's default handler for a fatal C++ error prints a demangled explanation to a
// console this program does not have, and brings a demangler of some 70 KB into the
// executable. Ending at once is all that is wanted.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return Run();
  } catch (...) {
    return 1;  // nothing may escape into the system; end quietly
  }
}
