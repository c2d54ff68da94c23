#include "find/snippet_function.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "find/page_search.h"
#include "find/word_tokenizer.h"

namespace kembro {
namespace {

// Bytes [begin, end) of a text.
struct ByteRange {
  size_t begin;
  size_t end;
};

// Tokens [first, last) of a column, by their positions in it.
struct TokenRange {
  int first;
  int last;
};

// The byte ranges of a column's tokens from position `first` on, read until position `stop`.
struct TokenReading {
  int first = 0;
  int stop = 0;
  int position = -1;  // of the last token read
  std::vector<ByteRange> ranges;  // ranges[i] is position first + i
};

int OnToken(void* context, int flags, const char*, int, int start, int end) {
  auto& reading = *static_cast<TokenReading*>(context);
  // A colocated token stands at the position of the one before it.
  if (!(flags & FTS5_TOKEN_COLOCATED) || reading.position < 0) {
    if (reading.position + 1 >= reading.stop) return SQLITE_DONE;
    ++reading.position;
    if (reading.position >= reading.first) {
      reading.ranges.push_back({static_cast<size_t>(start), static_cast<size_t>(end)});
      return SQLITE_OK;
    }
  }
  if (reading.position >= reading.first) {
    ByteRange& range = reading.ranges.back();
    range.begin = std::min(range.begin, static_cast<size_t>(start));
    range.end = std::max(range.end, static_cast<size_t>(end));
  }
  return SQLITE_OK;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The snippet of `text` for the window of tokens `window` of `reading`, `marks` (token ranges,
// any order) marked.
std::string SnippetOf(std::string_view text, const TokenReading& reading, TokenRange window,
                      const std::vector<TokenRange>& marks) {
  const auto range = [&](int position) { return reading.ranges[static_cast<size_t>(position - reading.first)]; };
  // The bytes that tokens [first, last) take: the pairs of a CJK run overlap, so the end is the
  // largest one among them.
  const auto bytesOf = [&](int first, int last) {
    ByteRange bytes{range(first).begin, range(first).end};
    for (int p = first + 1; p < last; ++p) bytes.end = std::max(bytes.end, range(p).end);
    return bytes;
  };
  ByteRange span = bytesOf(window.first, window.last);
  span.end = std::min(span.end, text.size());
  if (span.end - span.begin > static_cast<size_t>(kSnippetMaxBytes)) {
    // Never inside a character: a continuation byte goes with the character it continues.
    span.end = span.begin + static_cast<size_t>(kSnippetMaxBytes);
    while (span.end > span.begin && IsContinuationByte(text[span.end])) --span.end;
  }
  std::vector<ByteRange> marked;
  for (const TokenRange& mark : marks) {
    const int first = std::max(mark.first, window.first);
    const int last = std::min(mark.last, window.last);
    if (first >= last) continue;
    ByteRange bytes = bytesOf(first, last);
    bytes.begin = std::max(bytes.begin, span.begin);
    bytes.end = std::min(bytes.end, span.end);
    if (bytes.begin < bytes.end) marked.push_back(bytes);
  }
  std::sort(marked.begin(), marked.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  std::vector<ByteRange> merged;
  for (const ByteRange& bytes : marked) {
    if (!merged.empty() && bytes.begin <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, bytes.end);
    } else {
      merged.push_back(bytes);
    }
  }
  std::string snippet;
  snippet.reserve(span.end - span.begin + 2 * merged.size());
  auto next = merged.begin();
  for (size_t at = span.begin; at < span.end; ++at) {
    if (next != merged.end() && at == next->begin) snippet += kMarkBegin;
    const char c = text[at];
    snippet += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (next != merged.end() && at + 1 == next->end) {
      snippet += kMarkEnd;
      ++next;
    }
  }
  return snippet;
}

// The auxiliary function's body; may throw std::bad_alloc.
void Snippet(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int column) {
  const char* textData = nullptr;
  int textSize = 0;
  int rc = api->xColumnText(fts, column, &textData, &textSize);
  if (rc != SQLITE_OK) return sqlite3_result_error_code(result, rc);
  const std::string_view text(textData ? textData : "", textData ? static_cast<size_t>(textSize) : 0);
  // What the query matched in the column, as token ranges.
  int instances = 0;
  rc = api->xInstCount(fts, &instances);
  if (rc != SQLITE_OK) return sqlite3_result_error_code(result, rc);
  std::vector<TokenRange> marks;
  for (int i = 0; i < instances; ++i) {
    int phrase = 0, instanceColumn = 0, offset = 0;
    rc = api->xInst(fts, i, &phrase, &instanceColumn, &offset);
    if (rc != SQLITE_OK) return sqlite3_result_error_code(result, rc);
    if (instanceColumn != column) continue;
    marks.push_back({offset, offset + std::max(api->xPhraseSize(fts, phrase), 1)});
  }
  const auto firstMatch = std::min_element(marks.begin(), marks.end(), [](const TokenRange& a, const TokenRange& b) {
    return a.first < b.first || (a.first == b.first && a.last > b.last);
  });
  const TokenRange match = firstMatch == marks.end() ? TokenRange{0, 0} : *firstMatch;
  TokenRange window{std::max(0, match.first - kSnippetWordsBefore), 0};
  window.last = std::max(window.first + kSnippetWords, match.last);
  // Read from as far back as a window that ends with the text could begin.
  TokenReading reading;
  reading.first = std::max(0, match.first - kSnippetWords);
  reading.stop = window.last;
  reading.ranges.reserve(static_cast<size_t>(reading.stop - reading.first));
  rc = api->xTokenize(fts, text.data(), static_cast<int>(text.size()), &reading, OnToken);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) return sqlite3_result_error_code(result, rc);
  const int tokens = reading.position + 1;  // read, up to the window's end
  if (tokens <= reading.first) return sqlite3_result_text(result, "", 0, SQLITE_STATIC);
  if (tokens < window.last) {
    // The text ends before the window would: it takes more of what stands before the match.
    window.last = tokens;
    window.first = std::max(reading.first, std::min(window.first, tokens - kSnippetWords));
  }
  // Within kSnippetMaxBytes where the tokens allow: fewer before the match, then fewer after it.
  const auto tooLong = [&](TokenRange w) {
    const auto range = [&](int position) { return reading.ranges[static_cast<size_t>(position - reading.first)]; };
    size_t end = 0;
    for (int p = w.first; p < w.last; ++p) end = std::max(end, range(p).end);
    return end - range(w.first).begin > static_cast<size_t>(kSnippetMaxBytes);
  };
  while (window.first < match.first && tooLong(window)) ++window.first;
  while (window.last > std::max(match.last, window.first + 1) && tooLong(window)) --window.last;
  const std::string snippet = SnippetOf(text, reading, window, marks);
  sqlite3_result_text(result, snippet.data(), static_cast<int>(snippet.size()), SQLITE_TRANSIENT);
}

// kSnippetFunctionName(table, column[, rows]).
void SnippetFunction(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int argCount,
                     sqlite3_value** args) {
  if (argCount != 1 && argCount != 2) {
    return sqlite3_result_error(result, "kembro_snippet takes the table, a column and the rows to make", -1);
  }
  const int column = sqlite3_value_int(args[0]);
  if (column < 0 || column >= api->xColumnCount(fts)) return sqlite3_result_error(result, "no such column", -1);
  if (argCount == 2) {
    // The rows made so far by this query, kept with it by FTS5 and freed when it ends.
    auto* made = static_cast<sqlite3_int64*>(api->xGetAuxdata(fts, 0));
    if (made == nullptr) {
      made = static_cast<sqlite3_int64*>(sqlite3_malloc(sizeof(sqlite3_int64)));
      if (made == nullptr) return sqlite3_result_error_nomem(result);
      *made = 0;
      const int rc = api->xSetAuxdata(fts, made, sqlite3_free);
      if (rc != SQLITE_OK) return sqlite3_result_error_code(result, rc);
    }
    if (*made >= sqlite3_value_int64(args[1])) return sqlite3_result_null(result);
    ++*made;
  }
  try {
    Snippet(api, fts, result, column);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(result);
  }
}

}  // namespace

bool RegisterSnippetFunction(sqlite3* connection) {
  fts5_api* api = Fts5Api(connection);
  return api != nullptr &&
         api->xCreateFunction(api, kSnippetFunctionName, nullptr, SnippetFunction, nullptr) == SQLITE_OK;
}

}  // namespace kembro
