// A user's text read as a query of the saved pages keeps its promises on any bytes: reading it
// never throws; no word holds a blank, no phrase a quote, no term a byte below 0x20; the FTS5
// query made of its terms that hold a word is always accepted by FTS5 on a table with Kembro's
// tokenizer (never a syntax error, whatever of FTS5's syntax the text holds). The snippets of the
// rows it finds (the text itself among them) hold no byte below 0x20 but whole marks, each begun
// before it ends, and are whole UTF-8 where the text is; asked for one row's, the first row has
// the same and the others none.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_text.h"

#include "find/find_query.h"
#include "find/page_search.h"
#include "find/query_words.h"
#include "find/snippet_function.h"
#include "find/sqlite_handles.h"
#include "find/word_tokenizer.h"
#include "paths/utf8.h"

using kembro::fuzz::Check;

namespace kembro {
namespace {

// FTS5's syntax, blanks, quotes and stars, and words of the scripts the tokenizer splits apart.
constexpr std::string_view kQueryPieces[] = {
    "\"", "\"", "*", "*", " ", " ", "(", ")", ":", "^", "+", "-", "{", "}", ",", "AND", "OR", "NOT",
    "NEAR", "NEAR(", "col:", "body:", "{title body}:", "a", "kettle", "ket", "東", "京", "都", "東京", "ｋ",
    "я", "\xE3\x80\x80", "\xC2\xA0", std::string_view("\0", 1), "\t", "\x01", "\xE3\x80", "\xFF",
};

std::string ConsumeQuery(FuzzedDataProvider& provider, size_t maxBytes) {
  std::string text;
  while (provider.remaining_bytes() > 0) {
    const std::string_view piece = provider.PickValueInArray(kQueryPieces);
    if (text.size() + piece.size() > maxBytes) break;
    text += piece;
  }
  return text;
}

// An FTS5 table in memory with Kembro's tokenizer and snippet function, made once.
sqlite3* Table() {
  static SqliteConnection connection = [] {
    SqliteConnection opened = OpenSqlite(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Check(opened && RegisterWordTokenizer(opened.get()) && RegisterSnippetFunction(opened.get()));
    Check(sqlite3_exec(opened.get(), "CREATE VIRTUAL TABLE t USING fts5(title, body, tokenize = 'kembro')", nullptr,
                       nullptr, nullptr) == SQLITE_OK);
    return opened;
  }();
  return connection.get();
}

void CheckTerms(const std::string& query) {
  for (const QueryTerm& term : ReadFindQuery(query)) {
    for (char c : term.text) {
      Check(static_cast<unsigned char>(c) >= 0x20);
      Check(c != '"');
      if (!term.phrase) Check(c != ' ');
    }
  }
}

void CheckSnippet(const std::string& snippet, bool wholeUtf8) {
  bool inMark = false;
  std::string text;
  for (char c : snippet) {
    if (c == kMarkBegin || c == kMarkEnd) {
      Check(inMark == (c == kMarkEnd));
      inMark = !inMark;
      continue;
    }
    Check(static_cast<unsigned char>(c) >= 0x20);
    text += c;
  }
  Check(!inMark);
  Check(text.size() <= static_cast<size_t>(kSnippetMaxBytes));
  if (wholeUtf8) Check(IsValidUtf8(text));
}

void CheckMatch(const std::string& query, const std::string& document) {
  sqlite3* db = Table();
  Check(sqlite3_exec(db, "DELETE FROM t", nullptr, nullptr, nullptr) == SQLITE_OK);
  {
    const SqliteStatement insert = PrepareSqlite(db, "INSERT INTO t(title, body) VALUES('kettle', ?1), ('', ?2)");
    Check(static_cast<bool>(insert));
    sqlite3_bind_text(insert.get(), 1, document.data(), static_cast<int>(document.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert.get(), 2, query.data(), static_cast<int>(query.size()), SQLITE_STATIC);
    Check(sqlite3_step(insert.get()) == SQLITE_DONE);
  }
  const std::optional<std::string> match = MatchQueryOf(db, query);
  Check(match.has_value());
  if (match->empty()) return;
  const SqliteStatement select = PrepareSqlite(db, "SELECT kembro_snippet(t, 1), body, kembro_snippet(t, 1, 1) FROM t WHERE t MATCH ?1");
  Check(static_cast<bool>(select));
  sqlite3_bind_text(select.get(), 1, match->data(), static_cast<int>(match->size()), SQLITE_STATIC);
  int rc;
  int rows = 0;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto column = [&](int i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), i));
      return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(select.get(), i))) : std::string();
    };
    CheckSnippet(column(0), IsValidUtf8(column(1)));
    // With a count of rows, the snippet of the first row only.
    Check(sqlite3_column_type(select.get(), 2) == (rows == 0 ? SQLITE_TEXT : SQLITE_NULL));
    if (rows++ == 0) Check(column(2) == column(0));
  }
  Check(rc == SQLITE_DONE);
}

}  // namespace
}  // namespace kembro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  FuzzedDataProvider provider(data, size);
  const bool pieces = provider.ConsumeBool();
  const std::string document = fuzz::ConsumeText(provider, 512);
  const std::string query = pieces ? ConsumeQuery(provider, 256) : fuzz::ConsumeText(provider, 256);
  CheckTerms(query);
  CheckMatch(query, document);
  return 0;
}
