/*
 * Folds full-width letters and digits to ASCII and records where each output byte came from.
 * FoldFullWidth first searches for a form to fold and returns a plain copy without offsets when
 * there is none; otherwise it goes on from that form, asking AsciiForm at each position whether to
 * fold three bytes or copy one.
 */
#include "find/full_width.h"

namespace kembro {
namespace {

// The ASCII form of the full-width letter or digit whose UTF-8 form starts at text[at], or 0.
char AsciiForm(std::string_view text, size_t at) {
  if (at + 3 > text.size() || static_cast<unsigned char>(text[at]) != 0xEF) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  if (at + 3 < text.size() && (static_cast<unsigned char>(text[at + 3]) & 0xC0) == 0x80) return 0;
  // U+FF00..U+FF3F is EF BC 80..BF, and U+FF40..U+FF7F is EF BD 80..BF.
  const unsigned code = second == 0xBC ? 0xFF00 + (third - 0x80) : second == 0xBD ? 0xFF40 + (third - 0x80) : 0;
  if (third < 0x80 || third > 0xBF || code == 0) return 0;
  const bool digit = code >= 0xFF10 && code <= 0xFF19;
  const bool upper = code >= 0xFF21 && code <= 0xFF3A;
  const bool lower = code >= 0xFF41 && code <= 0xFF5A;
  // The full-width block keeps ASCII's order, 0x20 lower: U+FF21 gives 0x21 + 0x20 = 0x41, which
  // is "A".
  return digit || upper || lower ? static_cast<char>(code - 0xFF00 + 0x20) : 0;
}

}  // namespace

FoldedText FoldFullWidth(std::string_view text) {
  FoldedText folded;
  size_t at = text.find('\xEF');
  while (at != std::string_view::npos && AsciiForm(text, at) == 0) at = text.find('\xEF', at + 1);
  if (at == std::string_view::npos) {
    folded.text = text;
    return folded;
  }
  folded.text.reserve(text.size());
  folded.originalOffsets.reserve(text.size() + 1);
  for (size_t i = 0; i < at; ++i) folded.originalOffsets.push_back(i);
  folded.text.append(text.substr(0, at));
  while (at < text.size()) {
    if (const char ascii = AsciiForm(text, at)) {
      folded.text += ascii;
      folded.originalOffsets.push_back(at);
      at += 3;
    } else {
      folded.text += text[at];
      folded.originalOffsets.push_back(at);
      ++at;
    }
  }
  // This extra entry lets OriginalOffset map the end of the folded text, as the end of a match may
  // need.
  folded.originalOffsets.push_back(text.size());
  return folded;
}

}  // namespace kembro
