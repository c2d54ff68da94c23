#include "find/index_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "find/history_order.h"
#include "find/page_text.h"
#include "find/snippet_function.h"
#include "find/word_tokenizer.h"
#include "paths/names.h"
#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "platform/name_case.h"
#include "platform/record_names.h"
#include "records/history_entries.h"

namespace kembro {
namespace {

constexpr char kSchema[] =
    "CREATE TABLE pages("
    " id INTEGER PRIMARY KEY,"
    " path TEXT NOT NULL,"   // relative to the folder when below it, else the full path
    " fold TEXT NOT NULL UNIQUE,"  // the path as NTFS compares it (FoldNameCase)
    " title TEXT NOT NULL, address TEXT NOT NULL, day TEXT NOT NULL, time TEXT NOT NULL,"
    " size INTEGER, modified INTEGER, state INTEGER NOT NULL);"
    "CREATE INDEX pending_pages ON pages(id) WHERE state = 0;"
    "CREATE VIRTUAL TABLE page_words USING fts5(title, address, body, tokenize = 'kembro');"
    "CREATE TABLE about(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    // FTS5 keeps up to this many bytes of new words in memory before it writes them out as a
    // segment of its own (1 MiB unless told): a rebuild's batch then writes few large segments
    // instead of many small ones that it merges again, and a save's page never reaches it.
    "INSERT INTO page_words(page_words, rank) VALUES('hashsize', 8388608);";

bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The first free name of kDamagedIndexName's numbered sequence in `folder`, for the database
// and for its journal alike.
std::string FreeDamagedName(FileSystem& fs, const std::string& folder) {
  for (unsigned long long n = 0;; ++n) {
    const std::string name = NumberedFileName(folder + kDamagedIndexName, n);
    if (!fs.Exists(name) && !fs.Exists(name + kIndexJournalSuffix)) return name;
  }
}

}  // namespace

// The journal goes with its database, so that SQLite never plays a damaged database's journal
// into a new one; one that cannot be moved is deleted.
bool MoveIndexAside(FileSystem& fs, const std::string& folder) {
  const std::string database = folder + kIndexFileName;
  const std::string journal = database + kIndexJournalSuffix;
  const std::string aside = FreeDamagedName(fs, folder);
  if (fs.Exists(database) && !fs.MoveReplacing(database, aside)) return false;
  if (fs.Exists(journal) && !fs.MoveReplacing(journal, aside + kIndexJournalSuffix)) fs.Delete(journal);
  return !fs.Exists(journal);
}

namespace {

int64_t ScalarOf(sqlite3* connection, const char* sql, int* rc) {
  const SqliteStatement statement = PrepareSqlite(connection, sql);
  if (!statement) {
    *rc = sqlite3_errcode(connection);
    return 0;
  }
  *rc = sqlite3_step(statement.get());
  const int64_t value = *rc == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
  if (*rc == SQLITE_ROW || *rc == SQLITE_DONE) *rc = SQLITE_OK;
  return value;
}

// Created: a new database whose schema is written in a transaction left open, for the caller to
// add to and commit.
enum class Opening { Opened, Created, Damaged, Failed };

// Opens the database of `path` and readies it: the tokenizer and the snippet function
// registered, a new one given its schema. Damaged when SQLite says it is damaged or no
// database, or its versions are others.
Opening OpenDatabase(const std::string& path, SqliteConnection& connection) {
  connection = OpenSqlite(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!connection) return Opening::Failed;
  sqlite3* db = connection.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kIndexBusyWaitMs);
  // A cache needs no flush to the disk at each commit: the rollback journal keeps a killed run's
  // change from showing, and what a crash of the system itself could damage is found damaged
  // and made anew. The journal is SQLite's default, made and deleted with each transaction, so
  // that nothing but the index stays beside the history.
  sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  if (!RegisterWordTokenizer(db) || !RegisterSnippetFunction(db)) return Opening::Failed;
  int rc = SQLITE_OK;
  const int64_t version = ScalarOf(db, "PRAGMA user_version", &rc);
  if (IsDamage(rc)) return Opening::Damaged;
  if (rc != SQLITE_OK) return Opening::Failed;
  if (version == 0) {
    const int64_t tables = ScalarOf(db, "SELECT count(*) FROM sqlite_master", &rc);
    if (IsDamage(rc)) return Opening::Damaged;
    if (rc != SQLITE_OK) return Opening::Failed;
    if (tables != 0) return Opening::Damaged;  // another program's database of that name
    const std::string create = std::string("BEGIN IMMEDIATE;") + kSchema +
                               "INSERT INTO about VALUES('tokenizer', " + std::to_string(kIndexTokenizerVersion) +
                               "), ('history read', 0), ('rebuilding', 0);"
                               "PRAGMA user_version = " + std::to_string(kIndexSchemaVersion) + ";";
    rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return IsDamage(rc) ? Opening::Damaged : Opening::Failed;
    }
    return Opening::Created;
  }
  if (version != kIndexSchemaVersion) return Opening::Damaged;
  const int64_t tokenizer = ScalarOf(db, "SELECT value FROM about WHERE name = 'tokenizer'", &rc);
  if (IsDamage(rc) || (rc == SQLITE_OK && tokenizer != kIndexTokenizerVersion)) return Opening::Damaged;
  return rc == SQLITE_OK ? Opening::Opened : Opening::Failed;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The extension of a file name, without its dot ("" when none).
std::string ExtensionOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot + 1);
}

}  // namespace

std::string SavedPathOfStored(const std::string& stored, const std::string& folder) {
  // A full path keeps its root: a drive ("C:\") or a server ("\\host\").
  if ((stored.size() >= 2 && stored[1] == ':') || stored.starts_with("\\\\")) return stored;
  return folder + stored;
}

std::unique_ptr<IndexStore> IndexStore::Open(const IndexWorld& world, const std::string& folder, OpenWith with) {
  const std::string path = folder + kIndexFileName;
  for (int attempt = 0; attempt < 2; ++attempt) {
    SqliteConnection connection;
    const Opening opening = OpenDatabase(world.sqlitePath(path), connection);
    if (opening == Opening::Opened) {
      return std::unique_ptr<IndexStore>(new IndexStore(world, folder, std::move(connection)));
    }
    if (opening == Opening::Created) {
      std::unique_ptr<IndexStore> store(new IndexStore(world, folder, std::move(connection)));
      // The history goes in with the schema, one write of the disk instead of two; should it
      // fail, the schema alone is kept and a later ImportHistory reads it in.
      if (with == OpenWith::History) {
        store->Execute("SAVEPOINT history");
        if (!store->ImportEntries()) store->Execute("ROLLBACK TO history");
        store->Execute("RELEASE history");
      }
      return store->Commit() ? std::move(store) : nullptr;
    }
    connection.reset();  // closed before its file is moved
    if (opening == Opening::Failed || !MoveIndexAside(world.fs, folder)) return nullptr;
  }
  return nullptr;
}

IndexStore::IndexStore(const IndexWorld& world, std::string folder, SqliteConnection connection)
    : world_(world), folder_(std::move(folder)), connection_(std::move(connection)) {}

bool IndexStore::Check(int rc) {
  if (IsDamage(rc)) damaged_ = true;
  return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool IndexStore::Execute(const char* sql) {
  return Check(sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr));
}

bool IndexStore::Begin() { return Execute("BEGIN IMMEDIATE"); }

bool IndexStore::Commit() {
  if (Execute("COMMIT")) return true;
  Rollback();
  return false;
}

void IndexStore::Rollback() {
  if (!sqlite3_get_autocommit(connection_.get())) sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

std::string IndexStore::StoredPath(const std::string& savedPath) const {
  if (savedPath.size() > folder_.size() && FoldNameCase(savedPath.substr(0, folder_.size())) == FoldNameCase(folder_)) {
    return savedPath.substr(folder_.size());
  }
  return savedPath;
}

bool IndexStore::InsertPending(const IndexedPage& page) {
  sqlite3* db = connection_.get();
  const std::string stored = StoredPath(page.savedPath);
  const std::string fold = FoldNameCase(stored);
  // An earlier entry of the same file gives way, its words with it.
  {
    const SqliteStatement drop = PrepareSqlite(
        db, "DELETE FROM page_words WHERE rowid IN (SELECT id FROM pages WHERE fold = ?1)");
    if (!drop) return Check(sqlite3_errcode(db));
    BindText(drop.get(), 1, fold);
    if (!Check(sqlite3_step(drop.get()))) return false;
  }
  const SqliteStatement insert = PrepareSqlite(
      db, "INSERT OR REPLACE INTO pages(path, fold, title, address, day, time, size, state) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, NULL, 0)");
  if (!insert) return Check(sqlite3_errcode(db));
  BindText(insert.get(), 1, stored);
  BindText(insert.get(), 2, fold);
  BindText(insert.get(), 3, page.title);
  BindText(insert.get(), 4, page.address);
  BindText(insert.get(), 5, page.day);
  BindText(insert.get(), 6, page.time);
  if (!Check(sqlite3_step(insert.get()))) return false;
  const int64_t id = sqlite3_last_insert_rowid(db);
  const SqliteStatement words =
      PrepareSqlite(db, "INSERT INTO page_words(rowid, title, address, body) VALUES(?1, ?2, ?3, '')");
  if (!words) return Check(sqlite3_errcode(db));
  sqlite3_bind_int64(words.get(), 1, id);
  BindText(words.get(), 2, page.title);
  BindText(words.get(), 3, page.address);
  return Check(sqlite3_step(words.get()));
}

std::optional<int64_t> IndexStore::PendingEntryOf(const IndexedPage& page) {
  const SqliteStatement select = PrepareSqlite(
      connection_.get(), "SELECT id FROM pages WHERE fold = ?1 AND state = 0 AND title = ?2 AND address = ?3 "
                         "AND day = ?4 AND time = ?5");
  if (!select) return std::nullopt;
  BindText(select.get(), 1, FoldNameCase(StoredPath(page.savedPath)));
  BindText(select.get(), 2, page.title);
  BindText(select.get(), 3, page.address);
  BindText(select.get(), 4, page.day);
  BindText(select.get(), 5, page.time);
  if (sqlite3_step(select.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(select.get(), 0);
}

std::optional<int64_t> IndexStore::AddPending(const IndexedPage& page) {
  // The entry is there already when the history it was just recorded in has been read in.
  if (const std::optional<int64_t> id = PendingEntryOf(page)) return id;
  if (!Begin()) return std::nullopt;
  if (!InsertPending(page)) {
    Rollback();
    return std::nullopt;
  }
  const int64_t id = sqlite3_last_insert_rowid(connection_.get());
  if (!Commit()) return std::nullopt;
  return id;
}

bool IndexStore::IndexPage(int64_t id) {
  sqlite3* db = connection_.get();
  if (!Begin()) return false;
  std::optional<std::string> path, title, address;
  {
    const SqliteStatement select = PrepareSqlite(db, "SELECT path, title, address FROM pages WHERE id = ?1 AND state = 0");
    if (!select) {
      Check(sqlite3_errcode(db));
      Rollback();
      return false;
    }
    sqlite3_bind_int64(select.get(), 1, id);
    const int rc = sqlite3_step(select.get());
    if (rc == SQLITE_ROW) {
      path = ColumnText(select.get(), 0);
      title = ColumnText(select.get(), 1);
      address = ColumnText(select.get(), 2);
    } else if (!Check(rc)) {
      Rollback();
      return false;
    }
  }
  if (path && !IndexOne(id, *path, *title, *address)) {
    Rollback();
    return false;
  }
  return Commit();
}

std::optional<int64_t> IndexStore::About(const char* name) {
  const SqliteStatement select = PrepareSqlite(connection_.get(), "SELECT value FROM about WHERE name = ?1");
  if (!select) return Check(sqlite3_errcode(connection_.get())), std::nullopt;
  sqlite3_bind_text(select.get(), 1, name, -1, SQLITE_STATIC);
  const int rc = sqlite3_step(select.get());
  if (!Check(rc)) return std::nullopt;
  return rc == SQLITE_ROW ? sqlite3_column_int64(select.get(), 0) : 0;
}

bool IndexStore::SetAbout(const char* name, int64_t value) {
  const SqliteStatement update =
      PrepareSqlite(connection_.get(), "INSERT OR REPLACE INTO about(name, value) VALUES(?1, ?2)");
  if (!update) return Check(sqlite3_errcode(connection_.get()));
  sqlite3_bind_text(update.get(), 1, name, -1, SQLITE_STATIC);
  sqlite3_bind_int64(update.get(), 2, value);
  return Check(sqlite3_step(update.get()));
}

bool IndexStore::ImportEntries() {
  if (const std::optional<std::string> page = world_.fs.ReadWhole(folder_ + kHistoryFileName)) {
    // In the order of saving, so that the ids follow it as they do for each save added since.
    std::vector<RecordedEntry> entries = ReadHistoryEntries(*page);
    if (ListsNewestFirst(entries)) std::reverse(entries.begin(), entries.end());
    for (const RecordedEntry& entry : entries) {
      const std::optional<std::string> saved = SavedPathOfLink(entry.link, folder_);
      if (saved && !InsertPending({*saved, entry.title, entry.address, entry.day, entry.time})) return false;
    }
  }
  return SetAbout("history read", 1);
}

bool IndexStore::ImportHistory() {
  const std::optional<int64_t> read = About("history read");
  if (!read) return false;
  if (*read != 0) return true;
  if (!Begin()) return false;
  if (!ImportEntries()) {
    Rollback();
    return false;
  }
  return Commit();
}

std::optional<int64_t> IndexStore::Rebuild(size_t batch, const IndexProgress& progress) {
  const std::optional<int64_t> rebuilding = About("rebuilding");
  if (!rebuilding) return std::nullopt;
  if (*rebuilding == 0) {
    if (!Begin()) return std::nullopt;
    if (!Execute("DELETE FROM page_words; DELETE FROM pages") || !SetAbout("history read", 0) ||
        !SetAbout("rebuilding", 1)) {
      Rollback();
      return std::nullopt;
    }
    if (!Commit()) return std::nullopt;
  }
  if (!ImportHistory()) return std::nullopt;
  const std::optional<int64_t> left = IndexPending(0, batch, progress);
  if (left && *left == 0 && !SetAbout("rebuilding", 0)) return std::nullopt;
  return left;
}

bool IndexStore::IndexOne(int64_t id, const std::string& stored, const std::string& title,
                          const std::string& address) {
  sqlite3* db = connection_.get();
  const std::string path = SavedPathOfStored(stored, folder_);
  PageState state = PageState::Missing;
  std::optional<uint64_t> size;
  std::optional<int64_t> modified;
  std::string body;
  if (FileExists(world_.fs, path)) {
    size = world_.fs.Size(path);
    modified = world_.fs.ModifiedTime(path);
    std::optional<std::string> bytes = world_.fs.ReadWhole(path);
    if (!bytes) {
      state = PageState::Failed;
    } else {
      if (bytes->size() > kMaxPageBytesRead) bytes->resize(kMaxPageBytesRead);
      PageText text = ExtractPageText(ExtensionOf(path), *bytes, world_.codepage);
      state = text.outcome == PageTextOutcome::Text     ? PageState::Indexed
              : text.outcome == PageTextOutcome::NoText ? PageState::NoText
                                                        : PageState::Failed;
      body = std::move(text.text);
    }
  }
  // The page's words in place of those it had: none but its title and address without a text.
  {
    const SqliteStatement drop = PrepareSqlite(db, "DELETE FROM page_words WHERE rowid = ?1");
    if (!drop) return Check(sqlite3_errcode(db));
    sqlite3_bind_int64(drop.get(), 1, id);
    if (!Check(sqlite3_step(drop.get()))) return false;
    const SqliteStatement words =
        PrepareSqlite(db, "INSERT INTO page_words(rowid, title, address, body) VALUES(?1, ?2, ?3, ?4)");
    if (!words) return Check(sqlite3_errcode(db));
    sqlite3_bind_int64(words.get(), 1, id);
    BindText(words.get(), 2, title);
    BindText(words.get(), 3, address);
    BindText(words.get(), 4, body);
    if (!Check(sqlite3_step(words.get()))) return false;
  }
  const SqliteStatement update =
      PrepareSqlite(db, "UPDATE pages SET state = ?2, size = ?3, modified = ?4 WHERE id = ?1");
  if (!update) return Check(sqlite3_errcode(db));
  sqlite3_bind_int64(update.get(), 1, id);
  sqlite3_bind_int(update.get(), 2, static_cast<int>(state));
  if (size) {
    sqlite3_bind_int64(update.get(), 3, static_cast<sqlite3_int64>(*size));
  } else {
    sqlite3_bind_null(update.get(), 3);
  }
  if (modified) {
    sqlite3_bind_int64(update.get(), 4, *modified);
  } else {
    sqlite3_bind_null(update.get(), 4);
  }
  return Check(sqlite3_step(update.get()));
}

std::optional<int64_t> IndexStore::IndexPending(uint32_t budgetMs, size_t batch, const IndexProgress& progress) {
  sqlite3* db = connection_.get();
  const uint32_t start = world_.clock.TickCount();
  int rc = SQLITE_OK;
  const int64_t total = ScalarOf(db, "SELECT count(*) FROM pages WHERE state = 0", &rc);
  if (!Check(rc)) return std::nullopt;
  int64_t done = 0;
  batch = std::max<size_t>(batch, 1);
  while (done < total) {
    struct Pending {
      int64_t id;
      std::string path, title, address;
    };
    std::vector<Pending> pending;
    {
      const SqliteStatement select =
          PrepareSqlite(db, "SELECT id, path, title, address FROM pages WHERE state = 0 ORDER BY id LIMIT ?1");
      if (!select) return Check(sqlite3_errcode(db)), std::nullopt;
      sqlite3_bind_int64(select.get(), 1, static_cast<sqlite3_int64>(batch));
      while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        pending.push_back({sqlite3_column_int64(select.get(), 0), ColumnText(select.get(), 1),
                           ColumnText(select.get(), 2), ColumnText(select.get(), 3)});
      }
      if (!Check(rc)) return std::nullopt;
    }
    if (pending.empty()) break;
    if (!Begin()) return std::nullopt;
    bool outOfTime = false;
    for (const Pending& page : pending) {
      if (!IndexOne(page.id, page.path, page.title, page.address)) {
        Rollback();
        return std::nullopt;
      }
      ++done;
      if (budgetMs > 0 && world_.clock.TickCount() - start >= budgetMs) {
        outOfTime = true;
        break;
      }
    }
    if (!Commit()) return std::nullopt;
    if (progress && !progress(done, total)) break;
    if (outOfTime) break;
  }
  return std::max<int64_t>(total - done, 0);
}

IndexCounts IndexStore::Counts() {
  IndexCounts counts;
  const SqliteStatement select = PrepareSqlite(
      connection_.get(), "SELECT count(*), total(state = 0), total(state = 3) FROM pages");
  if (select && Check(sqlite3_step(select.get()))) {
    counts.pages = sqlite3_column_int64(select.get(), 0);
    counts.pending = sqlite3_column_int64(select.get(), 1);
    counts.missing = sqlite3_column_int64(select.get(), 2);
  }
  return counts;
}

}  // namespace kembro
