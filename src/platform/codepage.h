// The code-page seam: the system's conversions between the ANSI code page and UTF-8, and its
// URL unescaping. Every text of the program is ANSI bytes; UTF-8 comes in with a page file's
// settings comment and goes out only into the history page.
#pragma once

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
  // The system's URL unescaping (UrlUnescapeA with URL_DONT_UNESCAPE_EXTRA_INFO): %XX become
  // bytes, except from the first "?" or "#" on; the result ends at its first NUL.
  virtual std::string UnescapeUrl(const std::string& text) = 0;
};

}  // namespace kembro
