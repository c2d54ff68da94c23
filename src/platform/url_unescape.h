// The URL unescaping that Windows' UrlUnescapeA does with URL_DONT_UNESCAPE_EXTRA_INFO, as
// plain code, so that no run loads the shell's light-weight utility DLL for it.
#pragma once

#include <functional>
#include <string>

namespace kembro {

// Every "%" followed by two hexadecimal digits (either case) becomes the byte they spell,
// up to the first "?" or "#" that is in the text itself (an escaped one does not count); from
// there on the text is copied as it is. A broken escape ("%", "%4", "%zz") stays. The result
// ends at its first NUL, whether the text had one or "%00" made it, as the system's result
// is read as a C string.
std::string UnescapeUrlText(const std::string& text);

// UnescapeUrlText over a UTF-8 text, with a UTF-8 result: each run of adjacent escapes
// becomes its bytes when they form well-formed UTF-8, and `ansiToUtf8` of its bytes
// otherwise (an older browser escapes the bytes of its ANSI code page). Bytes that were not
// escaped are copied as they are.
std::string UnescapeUrlAsUtf8(const std::string& text,
                              const std::function<std::string(const std::string&)>& ansiToUtf8);

}  // namespace kembro
