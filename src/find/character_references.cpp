/*
 * Turns one HTML character reference into its character. The byte after the "&" decides the path:
 * "#" leads to Numeric, anything else to Named. Both scan with a position of their own and write
 * `at` once they have recognised a reference, so a failed scan leaves the caller's position alone.
 */
#include "find/character_references.h"

#include <algorithm>

#include "find/named_references.h"

namespace kembro {
namespace {

// The windows-1252 characters of the bytes 0x80 to 0x9F; the five bytes it leaves undefined
// stand for themselves.
constexpr char16_t kWindows1252C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::optional<char32_t> Numeric(std::string_view text, size_t& at) {
  size_t next = at + 2;  // past "&#"
  const bool hex = next < text.size() && (text[next] == 'x' || text[next] == 'X');
  if (hex) ++next;
  const size_t digits = next;
  char32_t value = 0;
  for (int digit; next < text.size() && (digit = DigitValue(text[next], hex)) >= 0; ++next) {
    // Past U+10FFFF the value only has to stay too large.
    if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
  }
  // "&#;" and "&#x" without a digit after them are plain text.
  if (next == digits) return std::nullopt;
  if (next < text.size() && text[next] == ';') ++next;
  at = next;
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return char32_t{0xFFFD};
  if (value >= 0x80 && value <= 0x9F) return char32_t{kWindows1252C1[value - 0x80]};
  return value;
}

std::optional<char32_t> Named(std::string_view text, size_t& at) {
  const size_t start = at + 1;
  size_t end = start;
  while (end < text.size() && end - start <= kLongestReferenceName && IsAlphanumeric(text[end])) ++end;
  // The scan may run one character past the longest name, so a longer word is not cut down to a
  // name that happens to precede its ";".
  if (end < text.size() && text[end] == ';') {
    if (const std::optional<char32_t> code = NamedReference(text.substr(start, end - start))) {
      at = end + 1;
      return code;
    }
  }
  // Longest first, so that a short name does not win over a longer one that begins with it. For
  // "&copy2024" the length shrinks until "copy" is left, and `at` then stands on the "2".
  for (size_t length = std::min(end - start, kLongestReferenceName); length >= 2; --length) {
    const std::string_view name = text.substr(start, length);
    if (TakesNoSemicolon(name)) {
      at = start + length;
      return NamedReference(name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<char32_t> DecodeCharacterReference(std::string_view text, size_t& at) {
  // An "&" that ends the text starts nothing, and the check makes text[at + 1] valid to read.
  if (at + 1 >= text.size()) return std::nullopt;
  if (text[at + 1] == '#') return Numeric(text, at);
  return Named(text, at);
}

}  // namespace kembro
