// Owners of SQLite's handles: a connection is closed and a statement finalized when its owner
// goes, on every path.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace kembro {

struct SqliteConnectionCloser {
  void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct SqliteStatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteConnection = std::unique_ptr<sqlite3, SqliteConnectionCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// The database at `path` (UTF-8; ":memory:" for one in memory) opened with sqlite3_open_v2's
// `flags`, or empty when it cannot be opened.
SqliteConnection OpenSqlite(const std::string& path, int flags);

// The first statement of `sql` prepared on `connection`, or empty when it does not compile.
SqliteStatement PrepareSqlite(sqlite3* connection, std::string_view sql);

}  // namespace kembro
