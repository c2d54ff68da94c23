#include "find/sqlite_handles.h"

namespace kembro {

SqliteConnection OpenSqlite(const std::string& path, int flags) {
  sqlite3* opened = nullptr;
  // A failed open may still hand back a handle, which has to be closed all the same.
  SqliteConnection connection;
  const int rc = sqlite3_open_v2(path.c_str(), &opened, flags, nullptr);
  connection.reset(opened);
  if (rc != SQLITE_OK) connection.reset();
  return connection;
}

SqliteStatement PrepareSqlite(sqlite3* connection, std::string_view sql) {
  sqlite3_stmt* prepared = nullptr;
  sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
  return SqliteStatement(prepared);
}

}  // namespace kembro
