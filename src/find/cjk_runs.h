// The Chinese, Japanese and Korean part of Kembro's word tokenizer. Those scripts write words
// without spaces, so a word is found inside a longer run of their characters through
// overlapping two-character tokens (bigrams):
//   - in a document, a run c1 c2 ... cn gives c1c2, c2c3, ..., c(n-1)cn and then cn alone, one
//     position each, so every character of the run begins a token;
//   - in a query, a run of one character gives that character, and a longer run only its pairs.
// A two-character query word is then one token, a longer one a phrase of consecutive pairs
// (which the document holds at consecutive positions), and a one-character prefix query
// ("東*") matches every token that begins with that character; a one-character query without
// the star matches only where that character ends a run or stands alone. Characters of other
// scripts around a run stay one token per stretch, as the tokenizer underneath gave them.
//
// These functions see one token of the underlying tokenizer (FTS5's unicode61: letters and
// digits, case folded) beside the source text it was read from, and never touch SQLite.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kembro {

// True for the letters of the Han, Hiragana, Katakana, Bopomofo and Hangul blocks (their
// full- and half-width forms and compatibility blocks included).
bool IsCjkCharacter(char32_t code);

// One character of a text as unicode61 reads it: bytes [begin, end) and its code. A byte from
// 0xC0 up starts a character that takes every continuation byte after it, and any other byte is
// a character of its own; the code of a sequence that is not well-formed is whatever its bits
// give (it only has to tell CJK from the rest).
struct ReadCharacter {
  size_t begin;
  size_t end;
  char32_t code;
};
std::vector<ReadCharacter> Unicode61Characters(std::string_view text);

enum class TokenUse { kDocument, kQuery };

// One token to hand on: bytes [begin, end) of the token, and [sourceBegin, sourceEnd) of the
// source text the token was read from.
struct WordPiece {
  size_t begin;
  size_t end;
  size_t sourceBegin;
  size_t sourceEnd;
};

// The tokens that `token` becomes, in order, by the scheme above; one piece spanning it all
// when it holds no CJK character. `source` is the text the token was read from, character for
// character: unicode61 turns each character of its source into one (case-folded) character of
// the token, though not always of the same byte length. Characters are counted as unicode61
// reads them (Unicode61Characters). Should the two hold different numbers of characters, the
// source offsets are clamped to the source.
std::vector<WordPiece> SplitCjkRuns(std::string_view token, std::string_view source, TokenUse use);

}  // namespace kembro
