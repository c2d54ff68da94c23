#include "platform/win32/system_library_win32.h"

#include <string>

#include "platform/win32/wide_text_win32.h"

namespace kembro {

HMODULE SystemLibrary(const char* dll) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  path += Utf8ToWide(dll);
  return LoadLibraryW(path.c_str());
}

}  // namespace kembro
