#include "find/page_search.h"

#include <sqlite3.h>

#include <optional>
#include <vector>

#include "find/query_words.h"
#include "find/snippet_function.h"
#include "find/sqlite_handles.h"

namespace kembro {
namespace {

// The body's column in page_words (title, address, body).
constexpr int kBodyColumn = 2;

// One read transaction, so that the count and the rows are of the same index even while a save
// writes to it; ended when its owner goes (it changes nothing, so its end cannot fail).
class ReadTransaction {
 public:
  explicit ReadTransaction(sqlite3* connection) : connection_(connection) {
    began_ = sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~ReadTransaction() {
    if (began_) sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

  bool Began() const { return began_; }

 private:
  sqlite3* connection_;
  bool began_ = false;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Every page that `match` matches, counted into results.total, and the first `limit` of them
// in `order` listed; false when SQLite fails. The match is evaluated once: FTS5 gives both
// orders itself (the rowid backwards, or its rank), so SQLite sorts nothing, and the snippet
// function makes snippets for the first rows only. The pages' records are read for those rows
// alone.
bool ListPages(sqlite3* connection, const std::string& match, FindOrder order, size_t limit, const std::string& folder,
               FindResults& results) {
  const std::string sql = std::string("SELECT rowid, ") + kSnippetFunctionName + "(page_words, " +
                          std::to_string(kBodyColumn) + ", ?2) FROM page_words WHERE page_words MATCH ?1 ORDER BY " +
                          (order == FindOrder::Newest ? "rowid DESC" : "rank");
  const SqliteStatement select = PrepareSqlite(connection, sql);
  const SqliteStatement record =
      PrepareSqlite(connection, "SELECT path, title, address, day, time, state FROM pages WHERE id = ?1");
  if (!select || !record) return false;
  sqlite3_bind_text(select.get(), 1, match.data(), static_cast<int>(match.size()), SQLITE_STATIC);
  sqlite3_bind_int64(select.get(), 2, static_cast<sqlite3_int64>(limit));
  struct Row {
    int64_t id;
    std::string snippet;
  };
  std::vector<Row> rows;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (rows.size() < limit) rows.push_back({sqlite3_column_int64(select.get(), 0), ColumnText(select.get(), 1)});
    ++results.total;
  }
  if (rc != SQLITE_DONE) return false;
  for (Row& row : rows) {
    sqlite3_reset(record.get());
    sqlite3_bind_int64(record.get(), 1, row.id);
    rc = sqlite3_step(record.get());
    if (rc == SQLITE_DONE) continue;  // words without a page: the two tables are written together
    if (rc != SQLITE_ROW) return false;
    FoundPage page;
    page.savedPath = SavedPathOfStored(ColumnText(record.get(), 0), folder);
    page.title = ColumnText(record.get(), 1);
    page.address = ColumnText(record.get(), 2);
    page.day = ColumnText(record.get(), 3);
    page.time = ColumnText(record.get(), 4);
    page.fileMissing = sqlite3_column_int(record.get(), 5) == static_cast<int>(PageState::Missing);
    page.snippet = std::move(row.snippet);
    results.pages.push_back(std::move(page));
  }
  return true;
}

}  // namespace

FindResults SearchPages(IndexStore& store, const std::string& query, FindOrder order, size_t limit) {
  FindResults results;
  results.query = query;
  sqlite3* connection = store.Connection();
  const std::optional<std::string> match = MatchQueryOf(connection, query);
  if (!match) {
    store.NoteResult(sqlite3_extended_errcode(connection));
    results.failed = true;
    return results;
  }
  if (match->empty()) {
    results.noWords = true;
    return results;
  }
  const ReadTransaction transaction(connection);
  if (!transaction.Began() || !ListPages(connection, *match, order, limit, store.Folder(), results)) {
    store.NoteResult(sqlite3_extended_errcode(connection));
    results.failed = true;
    results.total = 0;
    results.pages.clear();
  }
  return results;
}

}  // namespace kembro
