// Texts for the targets that name files: from the fuzzer's bytes, either those bytes as they
// are (mostly no well-formed UTF-8), or well-formed UTF-8 made of the characters the name rules
// single out and of characters of every width (one to four bytes, one or two UTF-16 units),
// or the same with bytes that start no well-formed sequence (stray continuation bytes, cut-off
// sequences, overlong forms, encoded surrogates) put in between.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "paths/utf8.h"

namespace kembro::fuzz {

namespace detail {

// Characters that the name rules treat apart, and pieces of device names, as UTF-8.
inline constexpr std::string_view kSpecialPieces[] = {
    ".", "_", " ", "-", "/", "\\", ":", "\"", "#", "*", "?", "<", ">", "|", "\t", std::string_view("\0", 1),
    "\xC2\xA0",                          // no-break space
    "\xC2\xB9", "\xC2\xB2", "\xC2\xB3",  // superscript one, two, three
    "\xC2\xBC",                          // one quarter: no device digit
    "CON", "com", "LPT", "nul", "aux", "PRN", "1", "9", "www.", "://", "opera:", "about:",
    "\xE4\xB8\xAD",                      // a CJK letter
    "\xF0\x9F\x94\xA5",                  // an emoji: a surrogate pair
    "\xCC\x81",                          // a combining acute accent
    "\xD7\x90", "\xD8\xA7",              // Hebrew alef, Arabic alef
    "\xE2\x80\x8F",                      // right-to-left mark
    "\xEF\xBF\xBD",                      // the replacement character itself
    "\xC3\xA0", "\xD0\xA0",              // letters whose last byte is 0xA0
};

// Bytes that start no well-formed sequence where they stand.
inline constexpr std::string_view kMalformedPieces[] = {
    "\x80", "\xA0", "\xBF", "\xC0\xAF", "\xC1", "\xF5", "\xFF", "\xE4\xB8", "\xF0\x9F\x94",
    "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE0\x80\xAF", "\xC2",
};

inline char32_t ConsumeCodeIn(FuzzedDataProvider& provider, char32_t least, char32_t most) {
  char32_t code = provider.ConsumeIntegralInRange<char32_t>(least, most);
  if (code >= 0xD800 && code <= 0xDFFF) code -= 0x800;  // no surrogates: below them instead
  return code;
}

}  // namespace detail

// At most `maxBytes` bytes; fewer when the fuzzer's bytes run out.
inline std::string ConsumeText(FuzzedDataProvider& provider, size_t maxBytes) {
  const int mode = provider.ConsumeIntegralInRange<int>(0, 2);
  if (mode == 0) return provider.ConsumeRandomLengthString(maxBytes);
  const bool withMalformed = mode == 2;
  const size_t length = provider.ConsumeIntegralInRange<size_t>(0, maxBytes);
  std::string text;
  while (provider.remaining_bytes() > 0) {
    std::string piece;
    switch (provider.ConsumeIntegralInRange<int>(0, withMalformed ? 6 : 5)) {
      case 0: AppendUtf8(piece, detail::ConsumeCodeIn(provider, 0x20, 0x7E)); break;
      case 1: piece = provider.PickValueInArray(detail::kSpecialPieces); break;
      case 2: AppendUtf8(piece, detail::ConsumeCodeIn(provider, 0x80, 0x7FF)); break;
      case 3: AppendUtf8(piece, detail::ConsumeCodeIn(provider, 0x800, 0xFFFF)); break;
      case 4: AppendUtf8(piece, detail::ConsumeCodeIn(provider, 0x10000, 0x10FFFF)); break;
      case 5: AppendUtf8(piece, detail::ConsumeCodeIn(provider, 0x00, 0x1F)); break;
      default: piece = provider.PickValueInArray(detail::kMalformedPieces); break;
    }
    if (text.size() + piece.size() > length) break;
    text += piece;
  }
  return text;
}

}  // namespace kembro::fuzz
