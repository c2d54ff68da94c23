#include "platform/win32/environment_win32.h"

#include <windows.h>

#include <vector>

#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

// A REG_SZ value taken up to its first NUL, as UTF-8; "" for any other type or a missing
// value. The size the system reports counts bytes; a value of an odd size (stored without
// care) is read into a buffer one unit longer, so it always ends in a NUL.
std::string StringValue(HKEY key, const wchar_t* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
    return std::string();
  }
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
  DWORD room = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &room) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::string();
  }
  const size_t units = room / sizeof(wchar_t);
  buffer[units < buffer.size() ? units : buffer.size() - 1] = L'\0';
  return WideToUtf8(buffer.data());
}

}  // namespace

std::string Win32Environment::ExpandVariables(const std::string& text) {
  // Asked for the size first, then expanded into a buffer of that size; the size is asked
  // again should the environment have grown in between.
  // The sizes count UTF-16 units, the terminating NUL included.
  const std::wstring wide = Utf8ToWide(text);
  DWORD size = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
  for (int attempt = 0; attempt < 2 && size > 0; ++attempt) {
    std::vector<wchar_t> buffer(size, L'\0');
    const DWORD needed = ExpandEnvironmentStringsW(wide.c_str(), buffer.data(), size);
    if (needed == 0) break;
    if (needed <= size) return WideToUtf8(buffer.data());
    size = needed;
  }
  return std::string();
}

ShellFolders Win32Environment::ReadShellFolders() {
  ShellFolders folders;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(kShellFoldersKey).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return folders;
  ScopedKey key(opened);
  folders.desktop = StringValue(key.get(), L"Desktop");
  folders.personal = StringValue(key.get(), L"Personal");
  return folders;
}

}  // namespace kembro
