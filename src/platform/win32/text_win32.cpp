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

namespace {

// Converts through UTF-16; `fallback` is the result when the system cannot convert.
std::string Convert(const std::string& text, UINT from, UINT to, const std::string& fallback) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) return fallback;
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  MultiByteToWideChar(from, 0, text.data(), length, wide.data(), wideLength);
  const int outLength = WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (outLength <= 0) return fallback;
  std::string out(static_cast<size_t>(outLength), '\0');
  WideCharToMultiByte(to, 0, wide.data(), wideLength, &out[0], outLength, nullptr, nullptr);
  return out;
}

}  // namespace

std::string Utf8ToAnsi(const std::string& text) { return Convert(text, CP_UTF8, CP_ACP, std::string()); }

std::string AnsiToUtf8(const std::string& text) { return Convert(text, CP_ACP, CP_UTF8, text); }

}  // namespace kembro
