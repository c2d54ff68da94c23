// The save job and the index of saved pages: every save that the history records goes into the
// index as the history shows it, in the quick-save folder, and nothing else does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/save_job.h"
#include "job/save_job_fixture.h"

namespace kembro {
namespace {

using namespace testing_job;

// The page file that the "phf" row hands over as its argument. The loop adds it to each run's file
// system, and the rows that save through a dialog or as a picture do not name it.
const std::string kPageFile = "C:\\Temp\\page.tmp";

// One dialog, open from the start. With Replace the change of type swaps the proposed extension,
// so "News.htm" is saved as News.html, the path the rows expect.
std::vector<DialogPlan> HtmlDialog(const std::string& proposed) {
  return {{Opens::Now, 0, Dialog(proposed, MemoryDesktop::TypeChange::Replace)}};
}

TEST(SaveJobIndex, EachRecordedSaveGoesIntoTheIndexAsTheHistoryShowsIt) {
  struct Expected {
    std::string savedPath, title, address;
  };
  struct Case {
    Scenario s;
    std::vector<Expected> recorded;
  };
  const Case cases[] = {
      {{.name = "a page through the dialog", .dialogs = HtmlDialog("News.htm")},
       {{kQuick + "News.html", "News", "http://www.site.com/page"}}},
      {{.name = "an address that is no web address is not shown", .url = "about:blank",
        .dialogs = HtmlDialog("News.htm")},
       {{kQuick + "News.html", "News", ""}}},
      {{.name = "a page file", .format = "phf", .argument = kPageFile},
       {{kQuick + "News.html", "News", "http://www.site.com/page"}}},
      {{.name = "a snapshot", .format = "png"}, {{kQuick + "News.png", "News", "http://www.site.com/page"}}},
      {{.name = "into a folder of the host", .method = "folder", .dialogs = HtmlDialog("News.htm")},
       {{kQuick + "site.com\\News.html", "News", "http://www.site.com/page"}}},
      {{.name = "without a history, no index", .history = false, .dialogs = HtmlDialog("News.htm")}, {}},
      {{.name = "no saved file, no record", .dialogs = {{Opens::Now, 0, [] {
          MemoryDesktop::DialogSetup setup = Dialog("News.htm", MemoryDesktop::TypeChange::Replace);
          // The dialog takes the Save press but leaves no file. Without a file there is no history
          // row, and so nothing for the index.
          setup.writesOnSave = false;
          return setup;
        }()}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s.name);
    SaveJobRun run(c.s);
    run.world.fs.AddFile(kPageFile, "<html>page</html>");
    run.Run();
    // An assert, because the loop below reads both lists with the same i and would run past the
    // end of a shorter recorded list.
    ASSERT_EQ(run.index.recorded.size(), c.recorded.size()) << run.world.Describe();
    for (size_t i = 0; i < c.recorded.size(); ++i) {
      const MemoryPageIndex::Recorded& got = run.index.recorded[i];
      // The index belongs to the quick-save folder even when the page itself went into the
      // site.com subfolder.
      EXPECT_EQ(got.folder, kQuick);
      EXPECT_EQ(got.page.savedPath, c.recorded[i].savedPath);
      EXPECT_EQ(got.page.title, c.recorded[i].title);
      EXPECT_EQ(got.page.address, c.recorded[i].address);
      EXPECT_EQ(got.page.day, "Tuesday 22.12.2026");
      EXPECT_EQ(got.page.time, "10:00:00");
      EXPECT_EQ(got.budgetMs, kIndexBudgetMs);
    }
  }
}

TEST(SaveJobIndex, AHistoryThatCannotBeWrittenPutsNothingInTheIndex) {
  SaveJobRun run({.name = "read-only history", .dialogs = HtmlDialog("News.htm")});
  // The read-only page makes the history write fail once the page is saved. A saved file alone
  // must not reach the index: it takes a recorded row.
  run.world.fs.AddFile(kQuick + "KembroHistory.html", "<html>old</html>", attr::ReadOnly);
  EXPECT_EQ(run.Run().end, JobEnd::Stopped);
  EXPECT_TRUE(run.index.recorded.empty());
}

}  // namespace
}  // namespace kembro
