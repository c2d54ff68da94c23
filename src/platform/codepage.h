// The code-page seam: the system's conversions between the ANSI code page and UTF-8, its
// reading of the bytes of any code page it knows, and its URL unescaping. Every text of the program is UTF-8; the ANSI code page is only a property of
// the few files that are ANSI by nature (a settings file kept in ANSI, descript.ion, the index
// page, an ANSI converter's project file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kembro {

class Codepage {
 public:
  virtual ~Codepage() = default;
  // ANSI bytes to UTF-8; a text that cannot be converted stays as it is.
  virtual std::string AnsiToUtf8(const std::string& text) = 0;
  // UTF-8 to ANSI bytes with no "best fit": a character that has no ANSI form of its own
  // becomes the code page's default character, never a look-alike (a full-width "<" stays no
  // "<").
  virtual std::string Utf8ToAnsi(const std::string& text) = 0;
  // The ANSI form of the UTF-8 `text` when every character of it has one of its own and the
  // form converts back to the same text; nothing when a character would be lost or `text` is
  // no well-formed UTF-8.
  virtual std::optional<std::string> Utf8ToAnsiExactly(const std::string& text) = 0;
  // URL unescaping of a UTF-8 text, always giving UTF-8 (UnescapeUrlAsUtf8): %XX become bytes
  // as UrlUnescapeA with URL_DONT_UNESCAPE_EXTRA_INFO makes them, except from the first "?" or
  // "#" on; a run of escapes whose bytes are no well-formed UTF-8 is read in the ANSI code
  // page, as an older browser sends it; the result ends at its first NUL.
  virtual std::string UnescapeUrl(const std::string& text) = 0;
  // The bytes of the Windows code page `codePage` (932, 1251, 20866, 65001, ...) as UTF-8;
  // nothing when the system does not know that code page, or when `bytes` are no well-formed
  // text of it (a code page whose conversion cannot tell, such as the ISO-2022 ones, reads
  // every byte somehow). Empty bytes give an empty text exactly when the code page is known,
  // so a caller can ask that apart. The numbers 0 to 3 name no code page of their own (the
  // system's ANSI, OEM, Macintosh and thread code pages) and give nothing. UTF-16 (1200 and
  // 1201) is no code page the system converts from here either.
  virtual std::optional<std::string> CodePageToUtf8(unsigned codePage, std::string_view bytes) = 0;
};

}  // namespace kembro
