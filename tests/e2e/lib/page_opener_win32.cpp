#include "lib/page_opener.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/scoped_win32.h"

namespace kembro::e2e {
namespace {

constexpr char kExtension[] = "Software\\Classes\\.html";
constexpr char kClass[] = "KembroE2E.Page";
constexpr char kClassKey[] = "Software\\Classes\\KembroE2E.Page";

void Set(const std::string& path, const std::string& value) {
  HKEY created = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr),
            ERROR_SUCCESS);
  const ScopedKey key(created);
  ASSERT_EQ(RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
}

}  // namespace

PageOpener::PageOpener(const std::string& record) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kExtension, 0, KEY_READ, &opened) == ERROR_SUCCESS) {
    const ScopedKey key(opened);
    char value[256] = {};
    DWORD size = sizeof(value) - 1;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
        ERROR_SUCCESS) {
      previous_ = value;
    }
  }
  Set(std::string(kClassKey) + "\\shell\\open\\command", "C:\\windows\\system32\\cmd.exe /c echo %1>\"" + record + "\"");
  Set(kExtension, kClass);
}

PageOpener::~PageOpener() {
  if (previous_) {
    Set(kExtension, *previous_);
  } else {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kExtension);
  }
  for (const char* tail : {"\\shell\\open\\command", "\\shell\\open", "\\shell", ""}) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kClassKey) + tail).c_str());
  }
}

}  // namespace kembro::e2e
