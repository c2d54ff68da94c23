/*
 * Splits a user's search text into terms and writes terms out as FTS5 strings. ReadFindQuery walks
 * the bytes from front to back, passing over blanks with BlankAt, and hands each phrase or word to
 * Add, which can still turn on the prefix flag. Fts5Query then joins what Fts5String makes of each
 * term; that quoting is what keeps the user's text from being read as FTS5 syntax.
 */
#include "find/find_query.h"

#include "find/cjk_runs.h"
#include "paths/utf8.h"

namespace kembro {
namespace {

// Unicode's space separators and its line and paragraph separators.
bool IsUnicodeSpace(char32_t code) {
  return code == 0x00A0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 ||
         code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
}

// The byte length of the blank at query[at], or 0 when none stands there.
size_t BlankAt(std::string_view query, size_t at) {
  if (static_cast<unsigned char>(query[at]) <= 0x20) return 1;
  // U+00A0, the lowest code IsUnicodeSpace accepts, is C2 A0 in UTF-8, so no smaller byte can
  // begin one and the decoding is spared.
  if (static_cast<unsigned char>(query[at]) < 0xC2) return 0;
  size_t next = at;
  return IsUnicodeSpace(NextUtf8Character(query, next)) ? next - at : 0;
}

// True when `text` is one well-formed character of the CJK scripts.
bool IsOneCjkCharacter(std::string_view text) {
  if (text.empty()) return false;
  size_t at = 0;
  const char32_t code = NextUtf8Character(text, at);
  return at == text.size() && code != kMalformedUtf8 && IsCjkCharacter(code);
}

void Add(std::vector<QueryTerm>& terms, QueryTerm term) {
  if (IsOneCjkCharacter(term.text)) term.prefix = true;
  terms.push_back(std::move(term));
}

}  // namespace

std::vector<QueryTerm> ReadFindQuery(std::string_view query) {
  std::vector<QueryTerm> terms;
  size_t at = 0;
  while (at < query.size()) {
    if (const size_t blank = BlankAt(query, at)) {
      at += blank;
      continue;
    }
    QueryTerm term;
    if (query[at] == '"') {
      term.phrase = true;
      const size_t close = query.find('"', at + 1);
      const size_t end = close == std::string_view::npos ? query.size() : close;
      term.text = query.substr(at + 1, end - at - 1);
      for (char& c : term.text) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      }
      // A quote left open has nothing to step over, so reading stops at the end of the text.
      at = close == std::string_view::npos ? end : end + 1;
      if (at < query.size() && query[at] == '*') {
        term.prefix = true;
        while (at < query.size() && query[at] == '*') ++at;
      }
    } else {
      const size_t begin = at;
      while (at < query.size() && query[at] != '"' && BlankAt(query, at) == 0) ++at;
      size_t end = at;
      while (end > begin && query[end - 1] == '*') --end;
      // For ab** the scan stops at 4 and `end` falls back to 2: the text is ab and the term is a
      // prefix. A lone * gives an empty text, still marked as a prefix.
      term.prefix = end < at;
      term.text = query.substr(begin, end - begin);
    }
    Add(terms, std::move(term));
  }
  return terms;
}

std::string Fts5String(const QueryTerm& term) {
  std::string quoted = "\"";
  for (char c : term.text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  if (term.prefix) quoted += '*';
  return quoted;
}

std::string Fts5Query(const std::vector<QueryTerm>& terms) {
  std::string query;
  for (const QueryTerm& term : terms) {
    if (!query.empty()) query += ' ';
    query += Fts5String(term);
  }
  return query;
}

}  // namespace kembro
