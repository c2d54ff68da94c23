// What a user's text asks the index of saved pages for, read by the rules the results page
// states: every word must match; "two words" is a phrase (a quote left open runs to the end of
// the text); word* is a prefix, and so is a word that is one CJK character (東 finds 東京, 東大).
// Nothing of the text is ever taken as FTS5's query syntax: each term becomes an FTS5 string of
// its own, so AND, OR, NOT, NEAR, parentheses, colons, carets, plus and minus signs are text.
// Which terms hold a word is the tokenizer's to say (query_words.h); this reading is pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kembro {

struct QueryTerm {
  // The term's bytes as the user gave them: a phrase without its quotes, each of its bytes below
  // 0x20 a blank.
  std::string text;
  bool phrase = false;  // given between quotes
  bool prefix = false;  // matches every word that begins with the term's last word
};

// The terms of `query`, in order. Words are separated by blanks: the bytes below 0x21 (so a NUL
// or other control byte never reaches FTS5) and Unicode's space separators (the no-break and
// ideographic spaces among them). A quote ends the word before it and opens a phrase that the
// next quote closes; a "*" right after the closing quote makes the phrase a prefix. The stars
// that end a word make it a prefix and are not part of its text; a star elsewhere is text. A
// term that is one CJK character (IsCjkCharacter, cjk_runs.h), quoted or not, is a prefix: the
// index holds that character alone only where a run of them ends.
// Terms may hold no word at all ("", "*", "--"): the caller drops those. Any bytes are safe.
std::vector<QueryTerm> ReadFindQuery(std::string_view query);

// `term` as an FTS5 string: its text between double quotes, each quote inside doubled, and a
// "*" after the closing quote for a prefix.
std::string Fts5String(const QueryTerm& term);

// The FTS5 query that matches the pages holding every one of `terms`: their strings, each
// separated from the next by a blank. Empty for no terms.
std::string Fts5Query(const std::vector<QueryTerm>& terms);

}  // namespace kembro
