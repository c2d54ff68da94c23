#include "platform/win32/codepage_win32.h"

#include <windows.h>

#include <vector>

#include "platform/url_unescape.h"

namespace kembro {
namespace {

// Converts through UTF-16; `fallback` is the result when the system cannot convert. `toFlags`
// go to WideCharToMultiByte (CP_UTF8 takes none).
std::string Convert(const std::string& text, UINT from, UINT to, DWORD toFlags, const std::string& fallback) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) return fallback;
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  MultiByteToWideChar(from, 0, text.data(), length, wide.data(), wideLength);
  const int outLength = WideCharToMultiByte(to, toFlags, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (outLength <= 0) return fallback;
  std::string out(static_cast<size_t>(outLength), '\0');
  WideCharToMultiByte(to, toFlags, wide.data(), wideLength, &out[0], outLength, nullptr, nullptr);
  return out;
}

}  // namespace

std::string Win32Codepage::AnsiToUtf8(const std::string& text) { return Convert(text, CP_ACP, CP_UTF8, 0, text); }

std::string Win32Codepage::Utf8ToAnsi(const std::string& text) {
  return Convert(text, CP_UTF8, CP_ACP, WC_NO_BEST_FIT_CHARS, std::string());
}

std::string Win32Codepage::UnescapeUrl(const std::string& text) { return UnescapeUrlText(text); }

}  // namespace kembro
