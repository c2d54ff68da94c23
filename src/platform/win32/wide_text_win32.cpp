#include "platform/win32/wide_text_win32.h"

#include <windows.h>

#include <cwchar>

namespace kembro {

// MultiByteToWideChar and WideCharToMultiByte replace what they cannot convert with U+FFFD
// when no flag asks them to fail (MB_ERR_INVALID_CHARS, WC_ERR_INVALID_CHARS), on XP as since.
std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, &wide[0], wideLength);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int outLength = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (outLength <= 0) return std::string();
  std::string out(static_cast<size_t>(outLength), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &out[0], outLength, nullptr, nullptr);
  return out;
}

std::string WideToUtf8(const wchar_t* text) {
  return text ? WideToUtf8(std::wstring_view(text, std::wcslen(text))) : std::string();
}

}  // namespace kembro
