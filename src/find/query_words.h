// Which of a query's terms hold a word, as the index itself reads words: Kembro's tokenizer
// (word_tokenizer.h) as FTS5 knows it on the index's connection, in query mode, so that the
// rule for a word cannot drift from the index's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace kembro {

// The FTS5 query for the user's `query` (ReadFindQuery, find_query.h) on `connection`: the terms
// that hold at least one word, as Fts5Query joins them; empty when no term holds one. Nothing
// when the connection has no Kembro tokenizer or it fails (out of memory).
std::optional<std::string> MatchQueryOf(sqlite3* connection, std::string_view query);

}  // namespace kembro
