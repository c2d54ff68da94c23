#include "platform/win32/codepage_win32.h"

#include <windows.h>

#include <climits>
#include <vector>

#include "paths/utf8.h"
#include "platform/url_unescape.h"
#include "platform/win32/wide_text_win32.h"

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

// The code pages whose MultiByteToWideChar fails with ERROR_INVALID_FLAGS for any flag: the
// ISO-2022 family, HZ, ISCII, UTF-7 and the symbol code page. GB18030 (54936) joins them on
// Windows XP only, which the retry below covers.
bool TakesNoFlags(UINT codePage) {
  switch (codePage) {
    case 42: case 50220: case 50221: case 50222: case 50225: case 50227: case 50229: case 52936: case 65000:
      return true;
    default:
      return codePage >= 57002 && codePage <= 57011;
  }
}

}  // namespace

std::string Win32Codepage::AnsiToUtf8(const std::string& text) { return Convert(text, CP_ACP, CP_UTF8, 0, text); }

std::string Win32Codepage::Utf8ToAnsi(const std::string& text) {
  return Convert(text, CP_UTF8, CP_ACP, WC_NO_BEST_FIT_CHARS, std::string());
}

std::optional<std::string> Win32Codepage::Utf8ToAnsiExactly(const std::string& text) {
  if (!IsValidUtf8(text)) return std::nullopt;
  if (text.empty() || GetACP() == CP_UTF8) return text;
  const std::wstring wide = Utf8ToWide(text);
  const int length = static_cast<int>(wide.size());
  const int ansiLength = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (ansiLength <= 0) return std::nullopt;
  std::string ansi(static_cast<size_t>(ansiLength), '\0');
  BOOL usedDefault = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, &ansi[0], ansiLength, nullptr, &usedDefault);
  // The way back catches what the default-character flag alone would not: a code page whose
  // form of a character reads back as another one.
  if (usedDefault || AnsiToUtf8(ansi) != text) return std::nullopt;
  return ansi;
}

std::optional<std::string> Win32Codepage::CodePageToUtf8(unsigned codePage, std::string_view bytes) {
  if (codePage <= CP_THREAD_ACP || !IsValidCodePage(codePage)) return std::nullopt;
  if (bytes.empty()) return std::string();
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  const int length = static_cast<int>(bytes.size());
  DWORD flags = TakesNoFlags(codePage) ? 0 : MB_ERR_INVALID_CHARS;
  int wideLength = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
  if (wideLength <= 0 && flags != 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    wideLength = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
  }
  if (wideLength <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  if (MultiByteToWideChar(codePage, flags, bytes.data(), length, &wide[0], wideLength) != wideLength) {
    return std::nullopt;
  }
  return WideToUtf8(wide);
}

std::string Win32Codepage::UnescapeUrl(const std::string& text) {
  return UnescapeUrlAsUtf8(text, [this](const std::string& bytes) { return AnsiToUtf8(bytes); });
}

}  // namespace kembro
