// Charset names as pages and mail parts declare them, mapped to the Windows code pages that read
// them. Pure data; nothing here touches the system.
#pragma once

#include <optional>
#include <string_view>

namespace kembro {

inline constexpr unsigned kCodePageUtf8 = 65001;
inline constexpr unsigned kCodePageUtf16Le = 1200;
inline constexpr unsigned kCodePageUtf16Be = 1201;

// The Windows code page of the charset `label`: the labels of the WHATWG Encoding standard
// ("utf-8", "koi8-r", "shift_jis", "iso-8859-1" which reads as windows-1252, ...) and a few
// that older pages use beside them ("cp932", "cp936", ...), compared without regard to ASCII
// case, with ASCII blanks around it and quotes a careless page leaves on it ignored. Nothing
// for an unknown label, and for the encodings that Windows has no code page for (iso-8859-10,
// -14 and -16, and the ones the standard reads as its "replacement" encoding).
std::optional<unsigned> CodePageOfCharset(std::string_view label);

}  // namespace kembro
