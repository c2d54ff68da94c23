#include "platform/win32/codepage_win32.h"

#include <windows.h>

#include "paths/utf8.h"
#include "platform/url_unescape.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {

// An empty conversion of a text that is not empty is the system's failure (CodepageToWide,
// WideToCodepage).

std::string Win32Codepage::AnsiToUtf8(const std::string& text) {
  std::string utf8 = WideToUtf8(CodepageToWide(CP_ACP, text));
  return utf8.empty() ? text : utf8;
}

std::string Win32Codepage::Utf8ToAnsi(const std::string& text) { return WideToCodepage(CP_ACP, Utf8ToWide(text)); }

std::optional<std::string> Win32Codepage::Utf8ToAnsiExactly(const std::string& text) {
  if (!IsValidUtf8(text)) return std::nullopt;
  if (text.empty() || GetACP() == CP_UTF8) return text;
  bool lossy = false;
  std::string ansi = WideToCodepage(CP_ACP, Utf8ToWide(text), &lossy);
  // The way back catches what the default-character report alone would not: a code page whose
  // form of a character reads back as another one.
  if (ansi.empty() || lossy || AnsiToUtf8(ansi) != text) return std::nullopt;
  return ansi;
}

std::optional<std::string> Win32Codepage::CodePageToUtf8(unsigned codePage, std::string_view bytes) {
  if (codePage <= CP_THREAD_ACP || !IsValidCodePage(codePage)) return std::nullopt;
  if (bytes.empty()) return std::string();
  const std::wstring wide = CodepageToWide(codePage, bytes, true);
  if (wide.empty()) return std::nullopt;
  return WideToUtf8(wide);
}

std::string Win32Codepage::UnescapeUrl(const std::string& text) {
  return UnescapeUrlAsUtf8(text, [this](const std::string& bytes) { return AnsiToUtf8(bytes); });
}

}  // namespace kembro
