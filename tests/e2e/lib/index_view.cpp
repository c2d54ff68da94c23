#include "lib/index_view.h"

#include <sqlite3.h>

#include "find/word_tokenizer.h"

namespace kembro::e2e {
namespace {

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

std::optional<IndexView> IndexView::Open(const std::string& path, bool writable, std::string* error) {
  SqliteConnection connection = OpenSqlite(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
  if (!connection) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  if (!RegisterWordTokenizer(connection.get())) {
    if (error) *error = "no word tokenizer: " + std::string(sqlite3_errmsg(connection.get()));
    return std::nullopt;
  }
  // The product may still be letting the database go when a test starts reading it.
  sqlite3_busy_timeout(connection.get(), 5000);
  return IndexView(std::move(connection));
}

std::string IndexView::IntegrityCheck() const {
  const SqliteStatement check = PrepareSqlite(connection_.get(), "PRAGMA integrity_check");
  if (!check) return "<no statement: " + LastError() + ">";
  std::string report;
  int rc;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    if (!report.empty()) report += "\n";
    report += ColumnText(check.get(), 0);
  }
  if (rc != SQLITE_DONE) report += "<failed: " + LastError() + ">";
  // FTS5 checks its own table against its shadow tables only when asked.
  if (report == "ok" &&
      sqlite3_exec(connection_.get(), "INSERT INTO page_words(page_words, rank) VALUES('integrity-check', 0)",
                   nullptr, nullptr, nullptr) != SQLITE_OK &&
      sqlite3_errcode(connection_.get()) != SQLITE_READONLY) {
    report = "<fts5 integrity-check: " + LastError() + ">";
  }
  return report;
}

std::vector<IndexedPageRow> IndexView::Pages() const {
  std::vector<IndexedPageRow> rows;
  const SqliteStatement select = PrepareSqlite(
      connection_.get(), "SELECT id, path, title, address, day, time, size, state FROM pages ORDER BY id");
  if (!select) return rows;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    IndexedPageRow row;
    row.id = sqlite3_column_int64(select.get(), 0);
    row.path = ColumnText(select.get(), 1);
    row.title = ColumnText(select.get(), 2);
    row.address = ColumnText(select.get(), 3);
    row.day = ColumnText(select.get(), 4);
    row.time = ColumnText(select.get(), 5);
    if (sqlite3_column_type(select.get(), 6) != SQLITE_NULL) row.size = sqlite3_column_int64(select.get(), 6);
    row.state = sqlite3_column_int(select.get(), 7);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> IndexView::Found(const std::string& query) const {
  const SqliteStatement select = PrepareSqlite(
      connection_.get(),
      "SELECT pages.path FROM page_words JOIN pages ON pages.id = page_words.rowid "
      "WHERE page_words MATCH ?1 ORDER BY pages.id");
  if (!select) return {"<failed: " + LastError() + ">"};
  sqlite3_bind_text(select.get(), 1, query.data(), static_cast<int>(query.size()), SQLITE_TRANSIENT);
  std::vector<std::string> paths;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) paths.push_back(ColumnText(select.get(), 0));
  if (rc != SQLITE_DONE) return {"<failed: " + LastError() + ">"};
  return paths;
}

std::optional<int64_t> IndexView::About(const std::string& name) const {
  const SqliteStatement select = PrepareSqlite(connection_.get(), "SELECT value FROM about WHERE name = ?1");
  if (!select) return std::nullopt;
  sqlite3_bind_text(select.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(select.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(select.get(), 0);
}

int64_t IndexView::UserVersion() const {
  const SqliteStatement select = PrepareSqlite(connection_.get(), "PRAGMA user_version");
  return select && sqlite3_step(select.get()) == SQLITE_ROW ? sqlite3_column_int64(select.get(), 0) : -1;
}

IndexView::Reading::Reading(const IndexView& view) : connection_(view.connection_.get()) {
  sqlite3_exec(connection_, "BEGIN; SELECT count(*) FROM about", nullptr, nullptr, nullptr);
}

IndexView::Reading::~Reading() {
  if (!sqlite3_get_autocommit(connection_)) sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
}

std::string IndexView::LastError() const { return sqlite3_errmsg(connection_.get()); }

std::optional<IndexedPageRow> PageAt(const std::vector<IndexedPageRow>& rows, const std::string& path) {
  for (const IndexedPageRow& row : rows) {
    if (row.path == path) return row;
  }
  return std::nullopt;
}

}  // namespace kembro::e2e
