// The one conversion pair between the program's UTF-8 texts and the UTF-16 of the wide
// Windows functions. A byte of the UTF-8 side that starts no well-formed sequence becomes
// U+FFFD; an unpaired surrogate of the UTF-16 side becomes U+FFFD too. Both take a text of any
// length whole, NULs included.
#pragma once

#include <string>
#include <string_view>

namespace kembro {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// The text of a NUL-terminated buffer; an empty text for nullptr.
std::string WideToUtf8(const wchar_t* text);

}  // namespace kembro
