#include "platform/win32/wide_text_win32.h"

#include <windows.h>

#include <cwchar>

namespace kembro {

static_assert(sizeof(wchar_t) == 2, "a wchar_t of Windows is one UTF-16 unit");

// MultiByteToWideChar and WideCharToMultiByte replace what they cannot convert (with U+FFFD,
// or a code page's default character) when no flag asks them to fail (MB_ERR_INVALID_CHARS,
// WC_ERR_INVALID_CHARS), on XP as since.

std::wstring CodepageToWide(unsigned int codePage, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  const int length = static_cast<int>(bytes.size());
  const int wideLength = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (wideLength <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, &wide[0], wideLength);
  return wide;
}

std::string WideToCodepage(unsigned int codePage, std::wstring_view text, bool* lossy) {
  if (lossy != nullptr) *lossy = false;
  if (text.empty()) return std::string();
  // CP_UTF8 takes no flag of XP's, and no report.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length = static_cast<int>(text.size());
  const int outLength = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (outLength <= 0) return std::string();
  std::string out(static_cast<size_t>(outLength), '\0');
  BOOL usedDefault = FALSE;
  WideCharToMultiByte(codePage, flags, text.data(), length, &out[0], outLength, nullptr, utf8 ? nullptr : &usedDefault);
  if (lossy != nullptr) *lossy = usedDefault != FALSE;
  return out;
}

std::wstring Utf8ToWide(std::string_view text) { return CodepageToWide(CP_UTF8, text); }

std::string WideToUtf8(std::wstring_view text) { return WideToCodepage(CP_UTF8, text); }

std::string WideToUtf8(const wchar_t* text) {
  return text ? WideToUtf8(std::wstring_view(text, std::wcslen(text))) : std::string();
}

std::string WideBufferToUtf8(const wchar_t* buffer, size_t units, size_t capacity) {
  if (units > capacity) units = capacity;
  if (units == 0) return std::string();
  if (units == capacity && IS_HIGH_SURROGATE(buffer[units - 1])) --units;
  return WideToUtf8(std::wstring_view(buffer, units));
}

}  // namespace kembro
