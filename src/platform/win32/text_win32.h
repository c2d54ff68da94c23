// Text conversions done by the system: URL unescaping and UTF-8 to the ANSI code page.
#pragma once

#include <string>

namespace kembro {

// The system's URL unescaping (UrlUnescapeA with URL_DONT_UNESCAPE_EXTRA_INFO): %XX sequences
// become bytes, except from the first "?" or "#" on, which stay exactly as they are. The result
// is taken up to its first NUL (an escaped %00 ends it). The whole text is unescaped, however
// long: unescaping never lengthens a text, so it is done in place in a buffer of the text's
// own size.
std::string UnescapeUrl(const std::string& text);

// The system's conversion of UTF-8 bytes into the ANSI code page; characters the code page
// lacks become its default character.
std::string Utf8ToAnsi(const std::string& text);

// The system's conversion of ANSI bytes into UTF-8; a text it cannot convert stays as it is.
std::string AnsiToUtf8(const std::string& text);

}  // namespace kembro
