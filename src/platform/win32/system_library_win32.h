// The system DLLs that only some runs need (the common dialogs, the shell, COM), loaded when a
// run first asks for one of their functions. They stay out of the import table, so a run that
// needs none of them does not load them at start: comdlg32 alone brings in the print spooler's
// DLL, whose start costs more than the rest of a quick save's own work.
#pragma once

#include <windows.h>

namespace kembro {

// The module of `dll` (a bare file name, "shell32.dll") loaded from the system folder, never
// from the program's folder; null when it cannot be loaded. A loaded module stays loaded
// until the process ends.
HMODULE SystemLibrary(const char* dll);

// The function `name` of the system DLL `dll`, as the type the caller declares it with
// (decltype of the header's declaration, which takes no import); null when either is missing.
template <typename Function>
Function SystemFunction(const char* dll, const char* name) {
  HMODULE module = SystemLibrary(dll);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace kembro
