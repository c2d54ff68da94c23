/*
 * Runs whole finds against a real folder on disk, with the code page, clock and locks replaced by
 * in-memory fakes. A test saves pages through the history, calls RunFind, then judges the outcome
 * by the results page and by what the index still has pending. The order matters: a find first
 * brings in the history and reads pending pages under the folder's lock, then searches and writes
 * the page. Further tests disturb one step each, by a cancel, a held lock, a deleted file, a
 * damaged index or a missing folder.
 */
#include "find/find_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "fakes/memory_clock.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_locks.h"
#include "find/results_texts.h"
#include "find/sqlite_handles.h"
#include "platform/lock_names.h"
#include "platform/record_names.h"
#include "records/history_page.h"
#include "records/records_fixture.h"
#include "support/disk_file_system.h"

namespace kembro {
namespace {

// Ends in a backslash because file names are appended to it directly.
const std::string kQuick = "C:\\Q\\";

class FindRunTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs.CreateFolder("C:\\Q")); }

  // Saves `count` pages: page i is "p<i>.txt", titled "Page title<i>", holding "word<i>".
  void Save(int count) {
    const HistoryEnvironment env{testing_records::TemplateText(), "Monday 04.03.2024", "12:00:00"};
    for (int i = 0; i < count; ++i) {
      const std::string path = kQuick + "p" + std::to_string(i) + ".txt";
      ASSERT_TRUE(fs.WriteWhole(path, "word" + std::to_string(i)));
      ASSERT_EQ(AddHistoryEntry(fs, env, {.title = "Page title" + std::to_string(i), .savedPath = path,
                                          .address = "http://example.com/"},
                                kQuick, false),
                HistoryResult::Recorded);
    }
  }
  // The path function captures the fixture, so a world must not outlive the test that made it.
  IndexWorld World() { return {fs, codepage, clock, [this](const std::string& p) { return fs.NativePath(p); }}; }
  FindRequest Request(const std::string& query) {
    FindRequest request;
    request.folder = kQuick;
    request.query = query;
    request.lockWaitMs = 1000;
    return request;
  }
  // A page that can't be read becomes empty text, in which Lists finds nothing. Tests that expect
  // a link to be absent therefore assert FindEnd::Written first.
  std::string Page() { return fs.ReadWhole(kQuick + "KembroFind.html").value_or(""); }
  bool Lists(const std::string& page, int i) {
    // Matching the whole quoted name keeps p1.txt from being taken for p10.txt.
    return page.find("href=\"p" + std::to_string(i) + ".txt\"") != std::string::npos;
  }

  DiskFileSystem fs;
  MemoryCodepage codepage;
  MemoryClock clock;
  // Holds a pointer to the clock, so the clock is declared first and destroyed last.
  MemoryLocks locks{&clock};
};

// Two whole batches and a part are pending: a history that no index has read yet.
TEST_F(FindRunTest, ReadsWhatIsPendingInBatchesUnderTheLockThenWritesTheResultsPage) {
  Save(1100);
  std::vector<std::pair<int64_t, int64_t>> progress;
  const std::string lockName = FolderLockName(kQuick);
  const FindOutcome outcome = RunFind(World(), locks, Request("word1042"), [&](int64_t done, int64_t total) {
    // Between two batches the lock is free for a save.
    EXPECT_EQ(locks.HeldCount(lockName), 0);
    progress.emplace_back(done, total);
    return true;
  });
  ASSERT_EQ(outcome.end, FindEnd::Written);
  EXPECT_EQ(outcome.pagePath, kQuick + "KembroFind.html");
  // 1100 pages are read as 500, 500 and 100. The callback runs only while more remain, so the last
  // part brings no third call.
  EXPECT_EQ(progress, (std::vector<std::pair<int64_t, int64_t>>{{500, 1100}, {1000, 1100}}));
  const std::string page = Page();
  EXPECT_TRUE(Lists(page, 1042)) << page;
  EXPECT_FALSE(Lists(page, 1041));
  EXPECT_EQ(IndexStore::Open(World(), kQuick)->Counts().pending, 0);
}

TEST_F(FindRunTest, ACancelWhilePagesAreReadWritesNoPageAndKeepsWhatWasRead) {
  Save(1100);
  // The callback refuses at its first call, after 500 pages. Those stay read, which leaves 1100 -
  // 500 = 600 pending.
  EXPECT_EQ(RunFind(World(), locks, Request("word1"), [](int64_t, int64_t) { return false; }).end,
            FindEnd::Cancelled);
  EXPECT_FALSE(fs.Exists(kQuick + "KembroFind.html"));
  EXPECT_EQ(IndexStore::Open(World(), kQuick)->Counts().pending, 600);
}

// A save holds the folder: the pages it has not read yet are found by their titles only.
TEST_F(FindRunTest, AFolderHeldByAnotherRunIsSearchedAsItStands) {
  Save(3);
  // Importing brings in the titles but reads no page, so "title2" can be found below while "word2"
  // can't until the lock is free.
  ASSERT_TRUE(IndexStore::Open(World(), kQuick)->ImportHistory());
  locks.HoldElsewhere(FolderLockName(kQuick));
  ASSERT_EQ(RunFind(World(), locks, Request("title2"), {}).end, FindEnd::Written);
  EXPECT_TRUE(Lists(Page(), 2));
  ASSERT_EQ(RunFind(World(), locks, Request("word2"), {}).end, FindEnd::Written);
  EXPECT_FALSE(Lists(Page(), 2));
  locks.ReleaseElsewhere(FolderLockName(kQuick));
  ASSERT_EQ(RunFind(World(), locks, Request("word2"), {}).end, FindEnd::Written);
  EXPECT_TRUE(Lists(Page(), 2));
}

// A page read into the index and deleted since is listed as missing, without a link.
TEST_F(FindRunTest, APageWhoseFileWasDeletedAfterItWasReadIsListedAsMissing) {
  Save(2);
  ASSERT_EQ(RunFind(World(), locks, Request("title1"), {}).end, FindEnd::Written);
  ASSERT_TRUE(Lists(Page(), 1));
  ASSERT_TRUE(fs.Delete(kQuick + "p1.txt"));
  // The second find has to notice the deletion itself, since the index still holds the page's
  // title and words.
  ASSERT_EQ(RunFind(World(), locks, Request("title1"), {}).end, FindEnd::Written);
  const std::string page = Page();
  EXPECT_FALSE(Lists(page, 1)) << page;
  EXPECT_NE(page.find("Page title1"), std::string::npos);
  EXPECT_NE(page.find(FindResultsTexts(true).fileMissing), std::string::npos) << page;
}

TEST_F(FindRunTest, ADamagedIndexIsMovedAsideAndMadeAnewFromTheHistory) {
  Save(3);
  // 8192 bytes of "x" lack the header that SQLite expects at the start of a database file.
  ASSERT_TRUE(fs.WriteWhole(kQuick + kIndexFileName, std::string(8192, 'x')));
  ASSERT_EQ(RunFind(World(), locks, Request("word1"), {}).end, FindEnd::Written);
  EXPECT_TRUE(fs.Exists(kQuick + kDamagedIndexName));
  EXPECT_TRUE(Lists(Page(), 1));
}

// The index opens well, but its words are damaged: the search finds it, and the find moves the
// index aside, makes it anew from the history and searches that.
TEST_F(FindRunTest, AnIndexFoundDamagedBySearchingIsMovedAsideAndMadeAnew) {
  Save(3);
  ASSERT_EQ(RunFind(World(), locks, Request("word1"), {}).end, FindEnd::Written);
  {
    // The block ends the raw connection's life before the next find, which has to move this file.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(fs.NativePath(kQuick + kIndexFileName).c_str(), &raw), SQLITE_OK);
    const SqliteConnection connection(raw);
    // FTS5 keeps its totals in row 1 and its structure record in row 10 of this table. Sparing
    // both damages only the stored words, so the fault shows up when a search reads them.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE page_words_data SET block = x'0102030405060708' WHERE id > 10", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
  }
  ASSERT_EQ(RunFind(World(), locks, Request("word2"), {}).end, FindEnd::Written);
  EXPECT_TRUE(fs.Exists(kQuick + kDamagedIndexName));
  const std::string page = Page();
  EXPECT_TRUE(Lists(page, 2)) << page;
  EXPECT_EQ(page.find(FindResultsTexts(true).failed), std::string::npos) << page;
}

TEST_F(FindRunTest, AFolderThatIsNotThereHasNoIndexAndNoPage) {
  FindRequest request = Request("word");
  request.folder = "C:\\Missing\\";
  EXPECT_EQ(RunFind(World(), locks, request, {}).end, FindEnd::NoIndex);
  // A find must not create the folder it was asked to search.
  EXPECT_FALSE(fs.Exists("C:\\Missing"));
}

}  // namespace
}  // namespace kembro
