#include "find/cjk_runs.h"

#include <cstdint>

namespace kembro {

std::vector<ReadCharacter> Unicode61Characters(std::string_view text) {
  std::vector<ReadCharacter> characters;
  characters.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t begin = at;
    const auto lead = static_cast<unsigned char>(text[at++]);
    uint32_t code = lead;
    if (lead >= 0xC0) {
      code = lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead < 0xF8 ? lead & 0x07
           : lead < 0xFC ? lead & 0x03 : lead < 0xFE ? lead & 0x01 : 0;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        code = (code << 6) + (static_cast<unsigned char>(text[at++]) & 0x3F);
      }
    }
    characters.push_back({begin, at, code});
  }
  return characters;
}

namespace {

// A CJK character takes a lead byte (one from 0xC0 up): in well-formed text one from 0xE1 up,
// but a lead byte with more continuation bytes than its form has can reach any code.
bool MayHoldCjk(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0xC0) return true;
  }
  return false;
}

}  // namespace

bool IsCjkCharacter(char32_t code) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  static constexpr Range kRanges[] = {
      {0x1100, 0x11FF},    // Hangul Jamo
      {0x2E80, 0x2FDF},    // CJK and Kangxi radicals
      {0x3005, 0x3007},    // iteration mark, closing mark, ideographic zero
      {0x3021, 0x3029},    // Hangzhou numerals
      {0x3031, 0x3035},    // kana repeat marks
      {0x3038, 0x303C},
      {0x3041, 0x309F},    // Hiragana, with its voicing marks
      {0x30A1, 0x30FF},    // Katakana, with the prolonged sound mark
      {0x3105, 0x312F},    // Bopomofo
      {0x3131, 0x318F},    // Hangul compatibility Jamo
      {0x31A0, 0x31BF},    // Bopomofo extended
      {0x31F0, 0x31FF},    // Katakana phonetic extensions
      {0x3400, 0x4DBF},    // CJK unified ideographs, extension A
      {0x4E00, 0x9FFF},    // CJK unified ideographs
      {0xA960, 0xA97F},    // Hangul Jamo extended A
      {0xAC00, 0xD7FF},    // Hangul syllables, Jamo extended B
      {0xF900, 0xFAFF},    // CJK compatibility ideographs
      {0xFF66, 0xFF9F},    // half-width Katakana
      {0xFFA0, 0xFFDC},    // half-width Hangul
      {0x1B000, 0x1B16F},  // Kana supplement and extended A
      {0x20000, 0x2FA1F},  // CJK unified ideographs, extensions B to F, compatibility supplement
      {0x30000, 0x323AF},  // extensions G and H
  };
  for (const Range& range : kRanges) {
    if (code < range.first) return false;
    if (code <= range.last) return true;
  }
  return false;
}

std::vector<WordPiece> SplitCjkRuns(std::string_view token, std::string_view source, TokenUse use) {
  if (!MayHoldCjk(token)) return {{0, token.size(), 0, source.size()}};
  const std::vector<ReadCharacter> characters = Unicode61Characters(token);
  const std::vector<ReadCharacter> sourceCharacters = Unicode61Characters(source);
  // Where the source's character `i` begins; its size past the last one.
  const auto sourceAt = [&](size_t i) {
    return i < sourceCharacters.size() ? sourceCharacters[i].begin : source.size();
  };
  // The piece of characters [first, last).
  std::vector<WordPiece> pieces;
  const auto add = [&](size_t first, size_t last) {
    pieces.push_back({characters[first].begin, characters[last - 1].end, sourceAt(first), sourceAt(last)});
  };
  for (size_t i = 0; i < characters.size();) {
    const bool cjk = IsCjkCharacter(characters[i].code);
    size_t j = i + 1;
    while (j < characters.size() && IsCjkCharacter(characters[j].code) == cjk) ++j;
    if (!cjk || j - i == 1) {
      add(i, j);
    } else {
      for (size_t k = i; k + 1 < j; ++k) add(k, k + 2);
      if (use == TokenUse::kDocument) add(j - 1, j);
    }
    i = j;
  }
  return pieces;
}

}  // namespace kembro
