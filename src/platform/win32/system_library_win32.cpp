#include "platform/win32/system_library_win32.h"

#include <string>

namespace kembro {

HMODULE SystemLibrary(const char* dll) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::string path(folder, length);
  if (path.back() != '\\') path += '\\';
  path += dll;
  return LoadLibraryA(path.c_str());
}

}  // namespace kembro
