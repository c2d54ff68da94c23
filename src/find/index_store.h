// The index of saved pages as SQLite keeps it: KembroIndex.db in the quick-save folder, in
// SQLite's rollback-journal mode (a write-ahead log does not work on a network folder), with
// nothing flushed to the disk at a commit (a cache).
//
// A table of pages — the saved file (relative to the folder when it lies below it), its title,
// address, day and time of saving as the history shows them, the saved file's size and
// modification time (FileSystem::ModifiedTime) when it was read, and its state (PageState) — and an FTS5 table of their title, address and text, each
// page's row under the page's id, with Kembro's word tokenizer (word_tokenizer.h). The schema's
// version is the database's user_version; a table `about` holds the tokenizer's version and
// whether the folder's history has been read in. Every change is one transaction, so a run
// killed at any moment leaves the index as it was before the change it was making.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "find/page_index.h"
#include "find/sqlite_handles.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace kembro {

// What SQLite adds to a database's name for its journal.
inline constexpr char kIndexJournalSuffix[] = "-journal";
inline constexpr int kIndexSchemaVersion = 1;
inline constexpr int kIndexTokenizerVersion = 1;
// How long a find waits for a writer to let the index go.
inline constexpr int kIndexBusyWaitMs = 2000;
// Pages per transaction when many are indexed at once (a rebuild, a find's catching up).
inline constexpr size_t kIndexBatchPages = 500;

enum class PageState : int {
  Pending = 0,  // recorded, not yet read
  Indexed = 1,  // its words are in the index
  NoText = 2,   // read; a kind of file without words of its own, or none in it
  Missing = 3,  // its file is not there
  Failed = 4,   // its file could not be read, or names a charset the system cannot read
};

struct IndexCounts {
  int64_t pages = 0;
  int64_t pending = 0;
  int64_t missing = 0;
};

// What the index takes from the system. `sqlitePath` gives the name SQLite opens for a path of
// `fs` (the same text on Windows, where SQLite takes UTF-8 names).
struct IndexWorld {
  FileSystem& fs;
  Codepage& codepage;
  Clock& clock;
  std::function<std::string(const std::string&)> sqlitePath = [](const std::string& path) { return path; };
};

// Pending pages indexed so far of the pending pages there were; false from the callback stops.
using IndexProgress = std::function<bool(int64_t done, int64_t total)>;

// What Open does besides opening: with History, a new index reads the folder's history in as
// ImportHistory does, in the transaction that writes its schema.
enum class OpenWith { Nothing, History };

class IndexStore {
 public:
  // The index of `folder` (ending in "\"), made when there is none. An index that SQLite finds
  // damaged, that is no database, or that has another schema or tokenizer version is moved
  // aside to kDamagedIndexName (the first free name of its numbered sequence), its journal
  // beside it, and made anew. Nothing when none can be opened or made (a folder that is not
  // there, a read-only medium).
  static std::unique_ptr<IndexStore> Open(const IndexWorld& world, const std::string& folder,
                                          OpenWith with = OpenWith::Nothing);

  IndexStore(const IndexStore&) = delete;
  IndexStore& operator=(const IndexStore&) = delete;

  // Adds `page` as pending, in place of the entry of the same file (the same path, as NTFS
  // compares ASCII names); its title and address are found at once. A pending entry of that
  // file with the same title, address, day and time is kept as it is, without a write. Its id,
  // or nothing when it could not be added.
  std::optional<int64_t> AddPending(const IndexedPage& page);
  // Reads the pending page `id` in a transaction of its own (a page no longer pending is left
  // as it is). False when the index failed.
  bool IndexPage(int64_t id);
  // When the folder's history has not been read in yet (a new index, or one whose reading was
  // cut short): every entry of KembroHistory.html whose link names a file, as pending (in place
  // of one for the same file), in one transaction, in the order of saving: a page that lists its
  // saves newest first (ListsNewestFirst, history_order.h) is read from its end, so that ids
  // rise with the time of saving. True when it has been read in, now or before.
  bool ImportHistory();
  // Reads every page of the history anew: the first call removes every page and word and
  // reads the history in again (one transaction), then pending pages are read `batch` to a
  // transaction until none is left. Stopped (by `progress`, or by the end of the run) and
  // called again, it goes on with the pages still pending. The number still pending, or
  // nothing when the index failed.
  std::optional<int64_t> Rebuild(size_t batch, const IndexProgress& progress = {});
  // Reads pending pages, oldest first, `batch` to a transaction, until none is left or, with
  // `budgetMs` above 0, once that much time has gone (at least one page is read). The number
  // still pending, or nothing when the index failed (damaged: see IsDamaged).
  std::optional<int64_t> IndexPending(uint32_t budgetMs, size_t batch, const IndexProgress& progress = {});
  IndexCounts Counts();

  // True once SQLite has reported the index damaged; Open then moves it aside.
  bool IsDamaged() const { return damaged_; }
  // Tells the store how a statement of its own caller on Connection() ended, so that damage
  // found there counts as damage found by the store.
  void NoteResult(int rc) { Check(rc); }
  sqlite3* Connection() const { return connection_.get(); }
  const std::string& Folder() const { return folder_; }

 private:
  IndexStore(const IndexWorld& world, std::string folder, SqliteConnection connection);
  bool Execute(const char* sql);
  bool Check(int rc);
  bool Begin();
  bool Commit();
  void Rollback();
  bool InsertPending(const IndexedPage& page);
  // Every entry of the history as pending, and "history read", in the transaction under way.
  bool ImportEntries();
  std::optional<int64_t> PendingEntryOf(const IndexedPage& page);
  std::optional<int64_t> About(const char* name);
  bool SetAbout(const char* name, int64_t value);
  bool IndexOne(int64_t id, const std::string& path, const std::string& title, const std::string& address);
  std::string StoredPath(const std::string& savedPath) const;

  IndexWorld world_;
  std::string folder_;
  SqliteConnection connection_;
  bool damaged_ = false;
};

// Moves the index of `folder` and its journal aside, as Open does with a damaged one. False
// when the database could not be moved.
bool MoveIndexAside(FileSystem& fs, const std::string& folder);

// The full path of a page's stored path in the index of `folder`.
std::string SavedPathOfStored(const std::string& stored, const std::string& folder);

}  // namespace kembro
