// Character references of HTML text: "&#1234;", "&#x4E2D;" and the named ones of HTML 4.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kembro {

// The character of the reference that starts at text[at] (an "&"), advancing `at` past it (and
// past its ";"); nothing, with `at` unchanged, when no reference starts there, so the "&" is
// text. Numeric references as browsers read them: 0, surrogates and values above U+10FFFF give
// U+FFFD, and 0x80 to 0x9F the windows-1252 characters of those bytes. A name without its ";"
// counts only for the Latin-1 names, and then its longest head that is one ("&copy2024").
std::optional<char32_t> DecodeCharacterReference(std::string_view text, size_t& at);

}  // namespace kembro
