// UTF-8 texts counted and cut as Windows counts them: in UTF-16 units. Every text of the
// program is UTF-8; a byte that starts no well-formed sequence (a stray continuation byte, an
// overlong form, an encoded surrogate, a value above U+10FFFF) stands for one character of one
// unit, as it becomes U+FFFD when the text goes to UTF-16. Nothing here touches the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kembro {

// The code point of a byte that starts no well-formed sequence.
inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;

// The character that starts at text[at] (at < text.size()), advancing `at` past it:
// kMalformedUtf8 and one byte taken for a byte that starts no well-formed sequence.
char32_t NextUtf8Character(std::string_view text, size_t& at);

// `code` (at most U+10FFFF, no surrogate) appended as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// True when every byte of `text` belongs to a well-formed sequence.
bool IsValidUtf8(std::string_view text);

// `text` with every byte that starts no well-formed sequence replaced by `replacement`.
std::string ValidUtf8(std::string_view text, std::string_view replacement = "\xEF\xBF\xBD");

// The number of UTF-16 units of `text`: two for a character above U+FFFF, one for any other.
size_t Utf16Length(std::string_view text);

// The byte length of the longest head of `text` that holds at most `units` UTF-16 units and
// ends between two characters: never inside a multi-byte sequence or a surrogate pair.
size_t Utf8HeadBytes(std::string_view text, size_t units);

// The head of `text` of at most `units` UTF-16 units, ending between two characters.
std::string CutToUtf16Units(const std::string& text, size_t units);

// `text` as UTF-16 code units of the given byte order, two bytes each, with no byte-order mark;
// a byte that starts no well-formed sequence becomes U+FFFD.
std::string Utf16Bytes(std::string_view text, bool bigEndian = false);

// UTF-16LE bytes (no byte-order mark) as UTF-8: an unpaired surrogate becomes U+FFFD and an odd
// last byte is left out.
std::string Utf8FromUtf16LeBytes(std::string_view bytes);

}  // namespace kembro
