#include "platform/win32/profile_win32.h"

#include <windows.h>

#include <vector>

namespace kembro {

std::string Win32Profile::ReadText(const std::string& section, const std::string& key,
                                   const std::string& fallback) {
  std::vector<char> buffer(kProfileTextLimit + 1, '\0');
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                static_cast<DWORD>(buffer.size()), path_.c_str());
  return std::string(buffer.data(), length < buffer.size() ? length : buffer.size() - 1);
}

int32_t Win32Profile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) {
  return static_cast<int32_t>(GetPrivateProfileIntA(section.c_str(), key.c_str(), fallback, path_.c_str()));
}

bool Win32Profile::WriteText(const std::string& section, const std::string& key, const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) != 0;
}

}  // namespace kembro
