// The snippet of a found page: Kembro's own FTS5 auxiliary function, which marks what a query
// matched in one column of a row. FTS5's snippet() and highlight() repeat text where two marked
// tokens overlap, as the CJK pairs of the word tokenizer do (東京 and 京都 in 東京都); this one
// merges marked stretches that overlap or touch into one.
#pragma once

struct sqlite3;

namespace kembro {

// kSnippetFunctionName(table, column) in a query on an FTS5 table with a MATCH: about
// kSnippetWords tokens of that column's text around its first match, cut at token boundaries
// (never inside a character), what the query matched there between kMarkBegin and kMarkEnd
// (page_search.h), every other byte below 0x20 a blank; at most kSnippetMaxBytes bytes of the
// text, whatever its tokens. When the query matched nothing in that column, the text's first
// tokens, unmarked; empty for an empty text. kSnippetFunctionName(table, column, rows) makes the
// snippets of the query's first `rows` rows only and is NULL for the rest, so that a statement
// can step through every match (to count them) and pay for the snippets of its first rows alone.
inline constexpr char kSnippetFunctionName[] = "kembro_snippet";
inline constexpr int kSnippetWords = 12;
inline constexpr int kSnippetWordsBefore = 4;  // of those, before the first match where there are
inline constexpr int kSnippetMaxBytes = 300;

// Makes the function known to FTS5 on `connection`. False when it has no FTS5 or the
// registration fails.
bool RegisterSnippetFunction(sqlite3* connection);

}  // namespace kembro
