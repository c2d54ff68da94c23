// The one home of the conversions between the program's texts and the UTF-16 of the wide
// Windows functions. Two primitives make every call of the system's: a code page's bytes to
// UTF-16 (MultiByteToWideChar) and UTF-16 to a code page's bytes (WideCharToMultiByte); UTF-8
// is the code page CP_UTF8 to them, and every other conversion of the program, the code-page
// seam's among them, is made of these forms.
//
// A byte of the UTF-8 side that starts no well-formed sequence becomes U+FFFD; an unpaired
// surrogate of the UTF-16 side becomes U+FFFD too. Every form takes a text of any length whole,
// NULs included, and none asks the system for a flag that Windows XP lacks.
#pragma once

#include <string>
#include <string_view>

namespace kembro {

// CodepageToWide and WideToCodepage for CP_UTF8.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// The text of a NUL-terminated buffer; an empty text for nullptr.
std::string WideToUtf8(const wchar_t* text);

// The UTF-16 form of `bytes` read in code page `codePage` (CP_ACP, CP_UTF8 or any code page number).
// A byte sequence that the code page gives no character becomes the code page's default
// Unicode character, as the system converts without MB_ERR_INVALID_CHARS. Empty when the
// system cannot convert (a code page it does not know): as every byte it converts gives at
// least one unit, an empty form of a text that is not empty is the mark of that failure.
// With `strict`, bytes that are no character of the code page fail the conversion instead
// (MB_ERR_INVALID_CHARS, for the code pages that take a flag; the others convert as without).
std::wstring CodepageToWide(unsigned int codePage, std::string_view bytes, bool strict = false);

// `text` in code page `codePage` with WC_NO_BEST_FIT_CHARS, so a character without a form of
// its own becomes the code page's default character, never a look-alike; `*lossy` (when given)
// tells whether one did, as the system reports it through lpUsedDefaultChar. CP_UTF8 takes
// neither the flag nor the report: it is converted as WideToUtf8 does, never lossy. Empty when
// the system cannot convert (a code page it does not know, or one that refuses the flag, as
// the ISO-2022 ones, GB18030 and UTF-7 do), which for a text that is not empty only a failure
// gives.
std::string WideToCodepage(unsigned int codePage, std::wstring_view text, bool* lossy = nullptr);

// The UTF-8 form of a text the system wrote into a buffer of `capacity` units plus its
// terminating zero, of which it reports `units`: never more than `capacity` of them are read.
// A text that fills the buffer may have been cut there inside a surrogate pair; a high
// surrogate in its last place is then left out, so a cut loses a whole character, never half
// of one. A text shorter than the buffer is read whole, as it is.
std::string WideBufferToUtf8(const wchar_t* buffer, size_t units, size_t capacity);

// Appends to `bytes` the UTF-16LE form of `text`: its own units, since every Windows target
// keeps a wchar_t as one UTF-16 unit in little-endian order.
inline void AppendUtf16LeBytes(std::string& bytes, std::wstring_view text) {
  bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

}  // namespace kembro
