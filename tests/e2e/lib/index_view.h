// What a test reads of a quick-save folder's KembroIndex.db, from outside the program that
// wrote it: the database opened read-only (never changed by the reading), with Kembro's word
// tokenizer so that FTS5 queries tokenize as the index does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "find/sqlite_handles.h"

namespace kembro::e2e {

// One row of the index's table of pages.
struct IndexedPageRow {
  int64_t id = 0;
  std::string path;  // relative to the quick-save folder when below it
  std::string title, address, day, time;
  std::optional<int64_t> size;  // the file's size when it was read
  int state = -1;               // PageState's number: 0 pending, 1 indexed, 2 no text, 3 missing, 4 failed
};

class IndexView {
 public:
  // The database at `path` opened read-only (or, with `writable`, read-write, for a copy of
  // the test's own whose journal is to be played back); nothing when it cannot be opened.
  // `error` then says why.
  static std::optional<IndexView> Open(const std::string& path, bool writable = false, std::string* error = nullptr);

  // "ok", or what PRAGMA integrity_check (or SQLite itself) reports; on a view that may write,
  // FTS5's own check of its table against its shadow tables too (a read-only one cannot ask it).
  std::string IntegrityCheck() const;
  // Every page, in id order; empty when the table cannot be read (see LastError).
  std::vector<IndexedPageRow> Pages() const;
  // The paths of the pages that the FTS5 query `query` matches ("body : word", "title : word"),
  // in id order; one entry "<failed: ...>" when the query fails.
  std::vector<std::string> Found(const std::string& query) const;
  // The value of the index's `about` entry `name`, nothing when there is none.
  std::optional<int64_t> About(const std::string& name) const;
  // The schema version, PRAGMA user_version.
  int64_t UserVersion() const;
  std::string LastError() const;

  // A read transaction for as long as it lives: the lookups made meanwhile share one lock of
  // the database and one view of it, instead of taking the lock, and reading the database's
  // header anew, for each.
  class Reading {
   public:
    explicit Reading(const IndexView& view);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    sqlite3* connection_;
  };

 private:
  explicit IndexView(SqliteConnection connection) : connection_(std::move(connection)) {}
  SqliteConnection connection_;
};

// A page of `rows` by its path, nothing when none has it.
std::optional<IndexedPageRow> PageAt(const std::vector<IndexedPageRow>& rows, const std::string& path);

}  // namespace kembro::e2e
