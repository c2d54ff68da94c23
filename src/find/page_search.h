// Finding saved pages by their words in the index of a quick-save folder (index_store.h): the
// user's query as the Find window or "/find=''...''" gives it, read by the query rules the
// results page states, and the pages that hold every word, with a snippet of the text around
// the first match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "find/index_store.h"

namespace kembro {

// The most pages a search lists.
inline constexpr size_t kFindPageLimit = 200;

// The bytes that stand before and after each marked stretch of a snippet. A snippet holds no
// other byte below 0x20 (the page's own are taken out), so a page's text cannot mark itself.
inline constexpr char kMarkBegin = '\x01';
inline constexpr char kMarkEnd = '\x02';

enum class FindOrder {
  Newest,     // the latest save first
  BestMatch,  // FTS5's rank (bm25), best first
};

struct FoundPage {
  std::string savedPath;  // the saved file, a full path
  std::string title;      // as the history shows it
  std::string address;
  std::string day;        // the history's day heading
  std::string time;       // "HH:mm:ss"
  bool fileMissing = false;  // the index found its file gone
  // About a dozen words of the page's text around its first match, UTF-8, the query's words
  // between kMarkBegin and kMarkEnd; the text's beginning when only the title or address matched.
  std::string snippet;
};

struct FindResults {
  std::string query;      // the user's text, as given
  bool noWords = false;   // the query held no word to look for (empty, or punctuation only)
  bool failed = false;    // the index could not be read
  int64_t total = 0;      // pages that match, of which `pages` are the first
  std::vector<FoundPage> pages;
};

// The pages of `store` that match `query` as ReadFindQuery (find_query.h) reads it, its terms
// without a word dropped (query_words.h), at most `limit` of them in `order`, with `total`
// counting them all; the count and the list are read in one transaction, so they agree while a
// save writes to the index. `noWords` and nothing searched when no term holds a word; `failed`,
// with no pages, when SQLite fails (busy for longer than the index's wait, damaged).
FindResults SearchPages(IndexStore& store, const std::string& query, FindOrder order,
                        size_t limit = kFindPageLimit);

}  // namespace kembro
