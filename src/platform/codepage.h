// The code-page seam: the system's conversions between the ANSI code page and UTF-8, and its
// URL unescaping. Every text of the program is UTF-8; the ANSI code page is only a property of
// the few files that are ANSI by nature (a settings file kept in ANSI, descript.ion, the index
// page, an ANSI converter's project file).
#pragma once

#include <optional>
#include <string>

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
};

}  // namespace kembro
