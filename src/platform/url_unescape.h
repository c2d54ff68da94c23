// The URL unescaping that Windows' UrlUnescapeA does with URL_DONT_UNESCAPE_EXTRA_INFO, as
// plain code, so that no run loads the shell's light-weight utility DLL for it.
#pragma once

#include <string>

namespace kembro {

// Every "%" followed by two hexadecimal digits (either case) becomes the byte they spell,
// up to the first "?" or "#" that is in the text itself (an escaped one does not count); from
// there on the text is copied as it is. A broken escape ("%", "%4", "%zz") stays. The result
// ends at its first NUL, whether the text had one or "%00" made it, as the system's result
// is read as a C string.
std::string UnescapeUrlText(const std::string& text);

}  // namespace kembro
