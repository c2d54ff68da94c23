#include "find/index_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "fakes/memory_clock.h"
#include "fakes/memory_codepage.h"
#include "find/sqlite_page_index.h"
#include "records/history_page.h"
#include "records/records_fixture.h"
#include "support/disk_file_system.h"

namespace kembro {
namespace {

const std::string kQuick = "C:\\Q\\";

// A clock whose every reading is `step` ms after the one before: the cost of a page's work.
class SteppingClock : public Clock {
 public:
  explicit SteppingClock(uint32_t step) : step_(step) {}
  uint32_t TickCount() override { return now_ += step_; }
  void Sleep(uint32_t ms) override { now_ += ms; }

 private:
  uint32_t step_;
  uint32_t now_ = 0;
};

// The quick-save folder on the disk, with SQLite opening the index there.
class IndexStoreTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs.CreateFolder("C:\\Q")); }

  IndexWorld World() {
    return {fs, codepage, clock, [this](const std::string& path) { return fs.NativePath(path); }};
  }
  std::unique_ptr<IndexStore> Open() { return IndexStore::Open(World(), kQuick); }

  // Saves `name` with `bytes` and records it in the history, as a save of the job does.
  void SaveAndRecord(const std::string& name, const std::string& bytes, const std::string& title,
                     const std::string& address = "http://example.com/") {
    ASSERT_TRUE(fs.WriteWhole(kQuick + name, bytes));
    const HistoryEnvironment env{testing_records::TemplateText(), "Monday 04.03.2024", "12:00:00"};
    ASSERT_EQ(AddHistoryEntry(fs, env, {.title = title, .savedPath = kQuick + name, .address = address}, kQuick, false), HistoryResult::Recorded);
  }

  // The ids (in id order) that the FTS5 query `query` matches, or {-1} when it fails.
  std::vector<std::string> Find(IndexStore& store, const std::string& query) {
    std::vector<std::string> titles;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(store.Connection(),
                       "SELECT pages.title FROM page_words JOIN pages ON pages.id = page_words.rowid "
                       "WHERE page_words MATCH ?1 ORDER BY pages.id",
                       -1, &raw, nullptr);
    const SqliteStatement select(raw);
    if (!select) return {"<no statement>"};
    sqlite3_bind_text(select.get(), 1, query.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      titles.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0)));
    }
    if (rc != SQLITE_DONE) titles.push_back(std::string("<failed: ") + sqlite3_errmsg(store.Connection()) + ">");
    return titles;
  }

  // The state of the page stored as `stored`.
  int StateOf(IndexStore& store, const std::string& stored) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(store.Connection(), "SELECT state FROM pages WHERE path = ?1", -1, &raw, nullptr);
    const SqliteStatement select(raw);
    sqlite3_bind_text(select.get(), 1, stored.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(select.get()) == SQLITE_ROW ? sqlite3_column_int(select.get(), 0) : -1;
  }

  DiskFileSystem fs;
  MemoryCodepage codepage;
  MemoryClock clock;
};

TEST_F(IndexStoreTest, EachKindOfSavedPageIsFoundByWhatItHolds) {
  struct Case {
    const char* name;
    std::string bytes;
    PageState state;
    const char* word;  // found in the page's text, or only in its title
  };
  const Case cases[] = {
      {"page.html", "<html><head><title>t</title><script>hidden()</script></head><body>Kettle<b>drum</b></body>",
       PageState::Indexed, "kettledrum"},
      {"cyr.htm", "<meta charset=windows-1251><p>\xCF\xF0\xE8\xE2\xE5\xF2</p>", PageState::Indexed, "привет"},
      {"note.txt", "\xEF\xBB\xBFplain words here", PageState::Indexed, "words"},
      {"mail.mht",
       "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n--b\r\n"
       "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
       "<p>Quoted=2Dprintable</p>\r\n--b--\r\n",
       PageState::Indexed, "printable"},
      {"shot.png", "\x89PNG\r\n", PageState::NoText, "shot"},
      {"book.chm", "ITSF", PageState::NoText, "book"},
  };
  std::unique_ptr<IndexStore> store = Open();
  ASSERT_TRUE(store);
  for (const Case& c : cases) {
    ASSERT_TRUE(fs.WriteWhole(kQuick + c.name, c.bytes));
    ASSERT_TRUE(store->AddPending({kQuick + c.name, std::string("title ") + c.name + " " +
                                                        std::string(c.name).substr(0, std::string(c.name).find('.')),
                                   "http://example.com/", "day", "12:00:00"}));
  }
  ASSERT_TRUE(store->AddPending({kQuick + "gone.html", "Gone away", "http://gone.example/", "day", "12:00:00"}));
  EXPECT_EQ(store->Counts().pending, 7);
  EXPECT_EQ(store->IndexPending(0, kIndexBatchPages), std::optional<int64_t>(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StateOf(*store, c.name), static_cast<int>(c.state));
    const std::vector<std::string> found = Find(*store, c.word);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find(c.name), std::string::npos) << found[0];
  }
  EXPECT_EQ(StateOf(*store, "gone.html"), static_cast<int>(PageState::Missing));
  EXPECT_EQ(Find(*store, "gone"), std::vector<std::string>{"Gone away"});
  EXPECT_EQ(Find(*store, "hidden"), std::vector<std::string>{});  // the script is no text
  const IndexCounts counts = store->Counts();
  EXPECT_EQ(counts.pages, 7);
  EXPECT_EQ(counts.pending, 0);
  EXPECT_EQ(counts.missing, 1);
}

TEST_F(IndexStoreTest, APageSavedAgainUnderItsNameHasOneEntryWithItsNewWords) {
  std::unique_ptr<IndexStore> store = Open();
  ASSERT_TRUE(store);
  ASSERT_TRUE(fs.WriteWhole(kQuick + "News.html", "<p>yesterday</p>"));
  ASSERT_TRUE(store->AddPending({kQuick + "News.html", "News", "", "day", "1"}));
  ASSERT_EQ(store->IndexPending(0, 10), std::optional<int64_t>(0));
  // The same file, named in another case, as NTFS compares names.
  ASSERT_TRUE(store->AddPending({"c:\\q\\NEWS.html", "NEWS", "", "day", "2"}));
  EXPECT_EQ(store->Counts().pages, 1);
  EXPECT_EQ(store->Counts().pending, 1);
  ASSERT_TRUE(fs.WriteWhole(kQuick + "News.html", "<p>today</p>"));
  ASSERT_TRUE(store->AddPending({kQuick + "News.html", "News again", "", "day", "2"}));
  ASSERT_EQ(store->IndexPending(0, 10), std::optional<int64_t>(0));
  EXPECT_EQ(store->Counts().pages, 1);
  EXPECT_EQ(Find(*store, "today"), std::vector<std::string>{"News again"});
  EXPECT_EQ(Find(*store, "yesterday"), std::vector<std::string>{});
}

TEST_F(IndexStoreTest, PendingPagesAreReadWithinTheBudgetAndTheRestWaitsForTheNextCall) {
  SteppingClock stepping(8);
  IndexWorld world{fs, codepage, stepping, [this](const std::string& path) { return fs.NativePath(path); }};
  std::unique_ptr<IndexStore> store = IndexStore::Open(world, kQuick);
  ASSERT_TRUE(store);
  for (int i = 0; i < 6; ++i) {
    const std::string name = "p" + std::to_string(i) + ".txt";
    ASSERT_TRUE(fs.WriteWhole(kQuick + name, "word" + std::to_string(i)));
    ASSERT_TRUE(store->AddPending({kQuick + name, name, "", "day", "t"}));
  }
  // 8 ms a page: the third page ends the 20 ms.
  EXPECT_EQ(store->IndexPending(20, kIndexBatchPages), std::optional<int64_t>(3));
  EXPECT_EQ(Find(*store, "word0 OR word1 OR word2 OR word3"), (std::vector<std::string>{"p0.txt", "p1.txt", "p2.txt"}));
  // However small the budget, one page is read.
  EXPECT_EQ(store->IndexPending(1, kIndexBatchPages), std::optional<int64_t>(2));
  EXPECT_EQ(store->IndexPending(0, kIndexBatchPages), std::optional<int64_t>(0));
}

TEST_F(IndexStoreTest, AnIndexThatIsNoneOfOursIsMovedAsideWithItsJournalAndMadeAnew) {
  struct Case {
    const char* name;
    std::string bytes;  // of KembroIndex.db; empty: made by SQLite with `sql`
    const char* sql;
  };
  const Case cases[] = {
      {"garbage", std::string(4096, 'x'), nullptr},
      {"a cut database", "SQLite format 3", nullptr},
      {"another program's tables", "", "CREATE TABLE other(x)"},
      {"an older schema", "", "CREATE TABLE pages(x); PRAGMA user_version = 0"},
      {"a later schema", "", "CREATE TABLE pages(x); PRAGMA user_version = 9"},
  };
  int moved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string db = kQuick + kIndexFileName;
    if (c.sql) {
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open(fs.NativePath(db).c_str(), &raw), SQLITE_OK);
      const SqliteConnection other(raw);
      ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
      ASSERT_TRUE(fs.WriteWhole(db, c.bytes));
    }
    ASSERT_TRUE(fs.WriteWhole(db + "-journal", "stale journal"));
    {
      std::unique_ptr<IndexStore> store = Open();
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->AddPending({kQuick + "x.html", "Fresh start", "", "day", "t"}));
      EXPECT_EQ(Find(*store, "fresh"), std::vector<std::string>{"Fresh start"});
    }
    const std::string aside = moved == 0 ? kQuick + "KembroIndex.bad" : kQuick + "KembroIndex_" + std::to_string(moved) + ".bad";
    ++moved;
    EXPECT_TRUE(fs.IsFile(aside)) << aside;
    // The journal of the index that was is not the new one's (SQLite may have dropped it
    // already, finding it no journal).
    EXPECT_NE(fs.ReadWhole(db + "-journal"), std::optional<std::string>("stale journal"));
    ASSERT_TRUE(fs.Delete(db));
  }
}

TEST_F(IndexStoreTest, AnIndexOfOursIsKeptFromRunToRun) {
  {
    std::unique_ptr<IndexStore> store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->AddPending({kQuick + "kept.html", "Kept page", "", "day", "t"}));
  }
  std::unique_ptr<IndexStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(Find(*store, "kept"), std::vector<std::string>{"Kept page"});
  EXPECT_FALSE(fs.Exists(kQuick + "KembroIndex.bad"));
}

TEST_F(IndexStoreTest, NoIndexIsMadeWhereNoFolderIs) {
  EXPECT_EQ(IndexStore::Open(World(), "C:\\Missing\\"), nullptr);
}

TEST_F(IndexStoreTest, TheHistoryIsReadInOnceAndARebuildGoesOnWhereItStopped) {
  for (int i = 0; i < 9; ++i) {
    const std::string name = "page" + std::to_string(i) + ".html";
    SaveAndRecord(name, "<p>body" + std::to_string(i) + "</p>", "Page " + std::to_string(i));
  }
  ASSERT_TRUE(fs.Delete(kQuick + "page4.html"));  // a saved file gone since
  std::unique_ptr<IndexStore> store = Open();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->ImportHistory());
  EXPECT_EQ(store->Counts().pending, 9);
  ASSERT_TRUE(store->ImportHistory());  // read in once only
  EXPECT_EQ(store->Counts().pages, 9);
  EXPECT_EQ(store->IndexPending(0, kIndexBatchPages), std::optional<int64_t>(0));

  // A rebuild stopped after its first batch of four...
  std::vector<int64_t> progress;
  const auto stopAfterOne = [&](int64_t done, int64_t total) {
    progress.push_back(done);
    EXPECT_EQ(total, 9);
    return false;
  };
  EXPECT_EQ(store->Rebuild(4, stopAfterOne), std::optional<int64_t>(5));
  EXPECT_EQ(progress, std::vector<int64_t>{4});
  store.reset();
  // ...and started again in another run goes on with the five left, not from the start.
  store = Open();
  ASSERT_TRUE(store);
  progress.clear();
  const auto keepGoing = [&](int64_t done, int64_t) {
    progress.push_back(done);
    return true;
  };
  EXPECT_EQ(store->Rebuild(4, keepGoing), std::optional<int64_t>(0));
  EXPECT_EQ(progress, (std::vector<int64_t>{4, 5}));
  EXPECT_EQ(Find(*store, "body7"), std::vector<std::string>{"Page 7"});
  EXPECT_EQ(Find(*store, "\"page 4\""), std::vector<std::string>{"Page 4"});  // by its title only
  EXPECT_EQ(store->Counts().missing, 1);
  // Finished, the next rebuild starts over.
  progress.clear();
  EXPECT_EQ(store->Rebuild(100, keepGoing), std::optional<int64_t>(0));
  EXPECT_EQ(progress, std::vector<int64_t>{9});
}

// A new index opened to be written into takes the history in with its schema; the entry that a
// save has just recorded is then the history's, and adding it again writes nothing, while an
// entry that differs takes its place as the newest.
TEST_F(IndexStoreTest, ANewIndexTakesTheHistoryInWithItsSchemaAndAnEntryJustReadInIsNotWrittenAgain) {
  SaveAndRecord("a.html", "<p>alpha</p>", "Page A");
  SaveAndRecord("b.html", "<p>beta</p>", "Page B");
  std::unique_ptr<IndexStore> store = IndexStore::Open(World(), kQuick, OpenWith::History);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Counts().pending, 2);
  EXPECT_TRUE(sqlite3_get_autocommit(store->Connection())) << "a transaction left open";
  EXPECT_EQ(Find(*store, "title : page"), (std::vector<std::string>{"Page A", "Page B"}));

  const int before = sqlite3_total_changes(store->Connection());
  const IndexedPage b{kQuick + "b.html", "Page B", "http://example.com/", "Monday 04.03.2024", "12:00:00"};
  const std::optional<int64_t> same = store->AddPending(b);
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, 2);
  EXPECT_EQ(sqlite3_total_changes(store->Connection()), before) << "the entry was written again";

  IndexedPage renamed = b;
  renamed.title = "Page B again";
  const std::optional<int64_t> replaced = store->AddPending(renamed);
  ASSERT_TRUE(replaced);
  EXPECT_GT(*replaced, 2);
  EXPECT_EQ(store->Counts().pages, 2);
  EXPECT_EQ(Find(*store, "title : page"), (std::vector<std::string>{"Page A", "Page B again"}));
  ASSERT_TRUE(store->IndexPage(*replaced));
  EXPECT_EQ(store->AddPending(renamed).value_or(0), *replaced + 1) << "an entry no longer pending is replaced";

  // Opened without the history, a new index is empty until ImportHistory.
  store.reset();
  ASSERT_TRUE(fs.Delete(kQuick + kIndexFileName));
  store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Counts().pages, 0);
  ASSERT_TRUE(store->ImportHistory());
  EXPECT_EQ(store->Counts().pages, 2);
}

TEST_F(IndexStoreTest, ARecordedSaveIsInTheIndexAndADamagedIndexIsMadeAnewFromTheHistory) {
  SaveAndRecord("first.html", "<p>alpha</p>", "First");
  SqlitePageIndex index(World());
  index.Record(kQuick, {kQuick + "first.html", "First", "http://example.com/", "d", "t"}, kIndexBudgetMs);
  {
    std::unique_ptr<IndexStore> store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(Find(*store, "alpha"), std::vector<std::string>{"First"});
  }
  // Damaged between two runs: the next save moves it aside, and the new index holds both pages.
  ASSERT_TRUE(fs.WriteWhole(kQuick + kIndexFileName, std::string(8192, '\xFF')));
  SaveAndRecord("second.html", "<p>beta</p>", "Second");
  index.Record(kQuick, {kQuick + "second.html", "Second", "http://example.com/", "d", "t"}, 0);
  EXPECT_TRUE(fs.IsFile(kQuick + "KembroIndex.bad"));
  std::unique_ptr<IndexStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(Find(*store, "alpha OR beta"), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(store->Counts().pages, 2);
}

TEST_F(IndexStoreTest, ASaveReadsItsOwnPageFirstAndLeavesTheRestForLater) {
  for (int i = 0; i < 5; ++i) SaveAndRecord("old" + std::to_string(i) + ".html", "<p>older</p>", "Old");
  SaveAndRecord("new.html", "<p>newest</p>", "New");
  // A history read in anew (no index yet), and each page's work longer than the budget.
  SteppingClock stepping(50);
  SqlitePageIndex index({fs, codepage, stepping, [this](const std::string& path) { return fs.NativePath(path); }});
  index.Record(kQuick, {kQuick + "new.html", "New", "http://example.com/", "d", "t"}, kIndexBudgetMs);
  std::unique_ptr<IndexStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(StateOf(*store, "new.html"), static_cast<int>(PageState::Indexed));
  EXPECT_EQ(store->Counts().pending, 5);
  EXPECT_EQ(Find(*store, "newest"), std::vector<std::string>{"New"});
}

}  // namespace
}  // namespace kembro
