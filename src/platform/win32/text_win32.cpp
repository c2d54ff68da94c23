#include "platform/win32/text_win32.h"

#include <windows.h>
#include <shlwapi.h>

#include <vector>

namespace kembro {

std::string UnescapeUrl(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  if (FAILED(UrlUnescapeA(buffer.data(), nullptr, nullptr, URL_UNESCAPE_INPLACE | URL_DONT_UNESCAPE_EXTRA_INFO))) {
    return std::string();
  }
  return std::string(buffer.data());
}

std::string Utf8ToAnsi(const std::string& text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) return std::string();
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), wideLength);
  const int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (ansiLength <= 0) return std::string();
  std::string ansi(static_cast<size_t>(ansiLength), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, &ansi[0], ansiLength, nullptr, nullptr);
  return ansi;
}

}  // namespace kembro
