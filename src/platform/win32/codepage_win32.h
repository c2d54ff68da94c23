// The code-page seam on Windows: the ANSI code page of the system (CP_ACP), the other code pages
// it has installed, and UTF-8, each conversion made of the code-page forms of wide_text_win32.h
// through UTF-16; the URL unescaping is UnescapeUrlAsUtf8 over the ANSI code page. Stateless;
// any number of them may be made.
#pragma once

#include "platform/codepage.h"

namespace kembro {

class Win32Codepage : public Codepage {
 public:
  // ANSI to UTF-8; a text the system cannot convert stays as it is.
  std::string AnsiToUtf8(const std::string& text) override;
  // UTF-8 to ANSI with WC_NO_BEST_FIT_CHARS: a character without an ANSI form of its own
  // becomes the code page's default character. Empty when the system cannot convert.
  std::string Utf8ToAnsi(const std::string& text) override;
  // WC_NO_BEST_FIT_CHARS with the default-character report, checked by converting back; on a
  // system whose ANSI code page is UTF-8 every well-formed text fits as it is.
  std::optional<std::string> Utf8ToAnsiExactly(const std::string& text) override;
  // UnescapeUrlAsUtf8 with this code page: a text of any length is taken whole; the result
  // ends at its first NUL.
  std::string UnescapeUrl(const std::string& text) override;
  // MultiByteToWideChar with MB_ERR_INVALID_CHARS where the code page takes that flag; the
  // code pages that take no flag at all (ISO-2022, HZ, UTF-7, ISCII, symbol, and GB18030 on
  // Windows XP) are read without it, so their bad bytes become the system's replacement
  // character instead of failing.
  std::optional<std::string> CodePageToUtf8(unsigned codePage, std::string_view bytes) override;
};

}  // namespace kembro
