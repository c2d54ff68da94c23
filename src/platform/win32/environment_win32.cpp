#include "platform/win32/environment_win32.h"

#include <windows.h>

#include <vector>

#include "platform/win32/scoped_win32.h"

namespace kembro {
namespace {

// A REG_SZ value taken up to its first NUL; "" for any other type or a missing value.
std::string StringValue(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
    return std::string();
  }
  std::vector<char> buffer(size + 1, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::string();
  }
  buffer[size < buffer.size() ? size : buffer.size() - 1] = '\0';
  return std::string(buffer.data());
}

}  // namespace

std::string Win32Environment::ExpandVariables(const std::string& text) {
  // Asked for the size first, then expanded into a buffer of that size; the size is asked
  // again should the environment have grown in between.
  DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  for (int attempt = 0; attempt < 2 && size > 0; ++attempt) {
    std::vector<char> buffer(size, '\0');
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), size);
    if (needed == 0) break;
    if (needed <= size) return std::string(buffer.data());
    size = needed;
  }
  return std::string();
}

ShellFolders Win32Environment::ReadShellFolders() {
  ShellFolders folders;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &opened) != ERROR_SUCCESS) return folders;
  ScopedKey key(opened);
  folders.desktop = StringValue(key.get(), "Desktop");
  folders.personal = StringValue(key.get(), "Personal");
  return folders;
}

}  // namespace kembro
