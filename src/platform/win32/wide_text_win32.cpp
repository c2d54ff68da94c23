#include "platform/win32/wide_text_win32.h"

#include <windows.h>

#include <climits>
#include <cwchar>

namespace kembro {

static_assert(sizeof(wchar_t) == 2, "a wchar_t of Windows is one UTF-16 unit");

// MultiByteToWideChar and WideCharToMultiByte replace what they cannot convert (with U+FFFD,
// or a code page's default character) when no flag asks them to fail (MB_ERR_INVALID_CHARS,
// WC_ERR_INVALID_CHARS), on XP as since.

namespace {

// The code pages whose MultiByteToWideChar fails with ERROR_INVALID_FLAGS for any flag: the
// ISO-2022 family, HZ, ISCII, UTF-7 and the symbol code page. GB18030 (54936) joins them on
// Windows XP only, which the retry of CodepageToWide covers.
bool TakesNoFlags(unsigned int codePage) {
  switch (codePage) {
    case 42: case 50220: case 50221: case 50222: case 50225: case 50227: case 50229: case 52936: case 65000:
      return true;
    default:
      return codePage >= 57002 && codePage <= 57011;
  }
}

}  // namespace

std::wstring CodepageToWide(unsigned int codePage, std::string_view bytes, bool strict) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::wstring();
  const int length = static_cast<int>(bytes.size());
  DWORD flags = strict && !TakesNoFlags(codePage) ? MB_ERR_INVALID_CHARS : 0;
  int wideLength = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
  if (wideLength <= 0 && flags != 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    wideLength = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
  }
  if (wideLength <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  if (MultiByteToWideChar(codePage, flags, bytes.data(), length, &wide[0], wideLength) != wideLength) {
    return std::wstring();
  }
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
