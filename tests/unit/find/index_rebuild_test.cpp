/*
 * Runs RebuildIndex over a folder on the disk, with the locks, clock and codepage kept in memory.
 * No test adds pages to the index itself: SetUp writes the files and their history entries, and
 * the rebuild has to find them from there. The tests then follow one rebuild to its end, stop one
 * and start it again, and ask for two that cannot begin. The progress callback steers a run, since
 * its return value decides whether another batch follows.
 */
#include "find/index_rebuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/memory_clock.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_locks.h"
#include "platform/lock_names.h"
#include "records/history_page.h"
#include "records/records_fixture.h"
#include "support/disk_file_system.h"

namespace kembro {
namespace {

const std::string kQuick = "C:\\Q\\";

class IndexRebuildTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs.CreateFolder("C:\\Q"));
    const HistoryEnvironment env{testing_records::TemplateText(), "Monday 04.03.2024", "12:00:00"};
    for (int i = 0; i < kPages; ++i) {
      const std::string path = kQuick + "p" + std::to_string(i) + ".txt";
      ASSERT_TRUE(fs.WriteWhole(path, "word" + std::to_string(i)));
      ASSERT_EQ(AddHistoryEntry(fs, env, {.title = "Page", .savedPath = path, .address = "http://example.com/"}, kQuick, false),
                HistoryResult::Recorded);
    }
  }
  IndexWorld World() { return {fs, codepage, clock, [this](const std::string& p) { return fs.NativePath(p); }}; }

  // 1,100 pages: two whole batches and a part.
  static constexpr int kPages = 1100;
  DiskFileSystem fs;
  MemoryCodepage codepage;
  MemoryClock clock;
  // Declared after the clock it points to, so it is destroyed first.
  MemoryLocks locks{&clock};
};

TEST_F(IndexRebuildTest, EachBatchHoldsTheFoldersLockAndProgressCountsOverTheWhole) {
  std::vector<std::pair<int64_t, int64_t>> progress;
  const std::string lockName = FolderLockName(kQuick);
  EXPECT_EQ(RebuildIndex(World(), locks, kQuick, 1000,
                         [&](int64_t done, int64_t total) {
                           // Between two batches the lock is free for a save.
                           EXPECT_EQ(locks.HeldCount(lockName), 0);
                           progress.emplace_back(done, total);
                           return true;
                         }),
            RebuildEnd::Done);
  EXPECT_EQ(progress, (std::vector<std::pair<int64_t, int64_t>>{{500, 1100}, {1000, 1100}, {1100, 1100}}));
  int takings = 0;
  // The comparison is made before the adding, so a matching line adds 1 and another adds 0.
  for (const std::string& line : locks.Log()) takings += line == "acquire " + lockName;
  EXPECT_EQ(takings, 4);  // the opening, then one a batch
  // Opened anew, so the counts come from what the rebuild left on the disk.
  std::unique_ptr<IndexStore> store = IndexStore::Open(World(), kQuick);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Counts().pages, kPages);
  EXPECT_EQ(store->Counts().pending, 0);
}

TEST_F(IndexRebuildTest, ACancelledRebuildGoesOnInTheNextRun) {
  int calls = 0;
  // The first call makes calls 1, and 1 < 1 is false, so the run stops after one batch of 500.
  EXPECT_EQ(RebuildIndex(World(), locks, kQuick, 1000, [&](int64_t, int64_t) { return ++calls < 1; }),
            RebuildEnd::Stopped);
  std::vector<int64_t> done;
  EXPECT_EQ(RebuildIndex(World(), locks, kQuick, 1000,
                         [&](int64_t d, int64_t total) {
                           // The total is what this run has left, 1100 - 500 = 600, and done
                           // counts from zero again.
                           EXPECT_EQ(total, 600);
                           done.push_back(d);
                           return true;
                         }),
            RebuildEnd::Done);
  EXPECT_EQ(done, (std::vector<int64_t>{500, 600}));
}

TEST_F(IndexRebuildTest, AFolderHeldByAnotherRunOrMissingIsTold) {
  locks.HoldElsewhere(FolderLockName(kQuick));
  // Busy tells a lock that was not obtained from Stopped, where the callback ended the run.
  EXPECT_EQ(RebuildIndex(World(), locks, kQuick, 1000, {}), RebuildEnd::Busy);
  locks.ReleaseElsewhere(FolderLockName(kQuick));
  EXPECT_EQ(RebuildIndex(World(), locks, "C:\\Missing\\", 1000, {}), RebuildEnd::NoIndex);
}

}  // namespace
}  // namespace kembro
