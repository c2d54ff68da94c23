// The save job beside its own record files: no page, picture or folder it names takes the name
// of one, and a record it cannot write is told, with nothing of the failed write left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "job/save_job.h"
#include "job/save_job_fixture.h"
#include "paths/paths.h"

namespace kembro {
namespace {

using namespace testing_job;

const std::string kHistory = kQuick + "KembroHistory.html";
// The work copy of the history ends in ".tmp", while the file that a replace is written to before
// it is moved into place ends in ".~tmp". The rows below make the two fail separately, and neither
// may stay behind.
const std::string kWork = kQuick + "KembroHistory.html.tmp";
const std::string kList = kQuick + "descript.ion";
const std::string kPageFile = "C:\\Temp\\page.tmp";
const std::string kPageBytes = "<html>the page</html>";
// A run stays within one day of the test clock, so several titles share one day section, as in
// "Tuesday 22.12.2026: Earlier, News".
std::string Day(const std::string& titles) { return "Tuesday 22.12.2026: " + titles; }

std::vector<DialogPlan> HtmlDialog(const std::string& proposed) {
  return {{Opens::Now, 0, Dialog(proposed, MemoryDesktop::TypeChange::Replace)}};
}

// The saved files the history page links to, as paths.
std::vector<std::string> LinkedFiles(const std::string& page) {
  std::vector<std::string> files;
  for (size_t at = page.find("<a href=\""); at != std::string::npos; at = page.find("<a href=\"", at + 1)) {
    // Nine characters lead up to and include the opening quote, so the link starts here and runs
    // to the next quote.
    const size_t from = at + 9;
    std::string link = page.substr(from, page.find('"', from) - from);
    // Links are relative to the quick-save folder and use forward slashes, while the file system
    // is asked for full paths with backslashes: "site.com/News.html" becomes kQuick +
    // "site.com\News.html".
    std::replace(link.begin(), link.end(), '/', '\\');
    files.push_back(kQuick + link);
  }
  return files;
}

// The number goes before the extension, and names are compared without regard to case:
// KEMBROHISTORY.HTML becomes KEMBROHISTORY_1.HTML and a folder descript.ion becomes
// descript_1.ion. The runs start with no history page, so the name must be kept free before the
// record exists, not just avoided once it is there.
TEST(SaveJobRecords, NoSaveTakesTheNameOfARecordFile) {
  struct Case {
    Scenario s;
    // In byte order, so capitals come before small letters and '.' before '_'. A folder ends in a
    // backslash and stands before what it holds.
    std::vector<std::string> tree;  // below C:\Saved afterwards
    std::string history;
  };
  const Case cases[] = {
      {{.name = "a page file's path named as the history page", .format = "phf", .path = "KembroHistory.html",
        .argument = kPageFile},
       {"KembroHistory.html", "KembroHistory_1.html\\", "KembroHistory_1.html\\News.html"}, Day("News")},
      {{.name = "a page file titled as the history page", .format = "phf", .argument = kPageFile,
        .title = "KembroHistory"},
       {"KembroHistory.html", "KembroHistory_1.html"}, Day("KembroHistory")},
      {{.name = "a page file whose text names the history page", .format = "phf", .text = "kembrohistory",
        .argument = kPageFile},
       {"KembroHistory.html", "kembrohistory_1.html"}, Day("kembrohistory")},
      {{.name = "a dialog save titled as the history page", .title = "KembroHistory",
        .dialogs = HtmlDialog("KembroHistory.htm")},
       {"KembroHistory.html", "KembroHistory_1.html"}, Day("KembroHistory")},
      {{.name = "a path in another case, down to a folder named as the list", .description = true,
        .format = "phf", .path = "KEMBROHISTORY.HTML\\descript.ion", .argument = kPageFile},
       {"KEMBROHISTORY_1.HTML\\", "KEMBROHISTORY_1.HTML\\descript_1.ion\\",
        "KEMBROHISTORY_1.HTML\\descript_1.ion\\News.html", "KEMBROHISTORY_1.HTML\\descript_1.ion\\descript.ion",
        "KembroHistory.html"},
       Day("News")},
      {{.name = "method folder for a host named as the list", .description = true, .format = "phf",
        .method = "folder", .url = "http://descript.ion/page", .argument = kPageFile},
       {"KembroHistory.html", "descript_1.ion\\", "descript_1.ion\\News.html", "descript_1.ion\\descript.ion"},
       Day("News")},
      {{.name = "method folder-name for a page titled as the list", .description = true, .format = "phf",
        .method = "folder-name", .argument = kPageFile, .title = "descript.ion"},
       {"KembroHistory.html", "descript_1.ion\\", "descript_1.ion\\descript.ion", "descript_1.ion\\descript.ion.html"},
       Day("descript.ion")},
      {{.name = "an absolute path into the quick-save folder", .format = "phf",
        .path = "C:\\Saved\\KembroHistory.html\\", .argument = kPageFile},
       {"KembroHistory.html", "KembroHistory_1.html\\", "KembroHistory_1.html\\News.html"}, Day("News")},
      {{.name = "the older browser's index page of a page titled as the history page", .operaVersion = 8,
        .format = "mht", .title = "KembroHistory", .dialogs = {{Opens::Now, 0, [] {
            MemoryDesktop::DialogSetup setup = Dialog("");
            // This browser offers no .mht, so the page is saved as .txt in KembroHistory_files and
            // an index page is written beside that folder. The index page is what would take the
            // history's name, so it alone gets the "_1".
            setup.types = {".htm", ".html", ".txt"};
            return setup;
          }()}}},
       {"KembroHistory.html", "KembroHistory_1.html", "KembroHistory_files\\", "KembroHistory_files\\KembroHistory.txt"},
       Day("KembroHistory")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s.name);
    SaveJobRun run(c.s);
    run.world.fs.AddFile(kPageFile, kPageBytes);
    const JobOutcome outcome = run.Run();
    EXPECT_EQ(outcome.end, JobEnd::Done) << outcome.message;
    EXPECT_EQ(ListTree(run.world.fs, kQuick), c.tree) << run.world.Describe();
    // The history page is the writer's page, and its row names the saved file.
    EXPECT_NE(run.Read(kHistory).find(kHistoryMarker), std::string::npos);
    // The row shows the title of the page, not the numbered file name, so "KembroHistory" stays
    // without its "_1" here.
    EXPECT_EQ(run.History(), c.history);
    for (const std::string& file : LinkedFiles(run.Read(kHistory))) {
      EXPECT_TRUE(run.world.fs.IsFile(file)) << file;
      // A link to the history page itself would mean that the save and its record had shared one
      // file.
      EXPECT_NE(FileNamePart(file), "KembroHistory.html");
      if (c.s.format == "phf") {
        // A page file is copied, so its bytes must arrive unchanged; a record written over it
        // would show here. In the dialog rows the contents come from the simulated browser and are
        // not compared.
        EXPECT_EQ(run.Read(file), kPageBytes);
      }
    }
  }
}

// A history page or description list that cannot be written (a full disk, a replace refused, a
// folder of its name) ends the job with the history's failure message once the page is saved.
// The record stays as it was and no work copy of the history stays, so that the next save makes
// no backup of it.
TEST(SaveJobRecords, ARecordThatCannotBeWrittenIsToldAndLeavesNothingBehind) {
  using Op = MemoryFileSystem::Op;
  struct Case {
    const char* name;
    std::string format;                 // "html" through the dialog, "phf", "png"
    // A plain function pointer is enough because the lambdas capture nothing: kQuick has namespace
    // scope and the file system comes in as the argument.
    void (*arm)(MemoryFileSystem&);
    bool earlierRecords = true;         // a history page and a list with one entry each
    bool historyRecorded = false;       // the list failed, the history has the row
  };
  const auto historyFull = [](MemoryFileSystem& f) { f.FailWriteAfter("KembroHistory.html.~tmp", 100); };
  const auto listFull = [](MemoryFileSystem& f) { f.FailWriteAfter("descript.ion.~tmp", 5); };
  const Case cases[] = {
      {"dialog: the history's replace cut short by a full disk", "html", historyFull},
      {"dialog: the history's replace refused", "html",
       [](MemoryFileSystem& f) { f.FailOnce(Op::MoveReplacing, "KembroHistory.html.~tmp"); }},
      {"dialog: the disk full for the work copy and the replace", "html",
       [](MemoryFileSystem& f) {
         // Both steps fail in this row: the copy to the work file stops short, then the write of
         // the replacement does. The cut-off work copy has to go as well.
         f.FailCopyAfter("KembroHistory.html.tmp", 100);
         f.FailWriteAfter("KembroHistory.html.~tmp", 10);
       }},
      {"dialog: the history page read-only", "html",
       [](MemoryFileSystem& f) { f.SetAttributes(kQuick + "KembroHistory.html", attr::ReadOnly); }},
      {"dialog: the list's replace cut short", "html", listFull, true, true},
      {"dialog: the list unreadable", "html", [](MemoryFileSystem& f) { f.FailOnce(Op::ReadWhole, "descript.ion"); },
       true, true},
      {"page file: the history's replace cut short", "phf", historyFull},
      {"page file: the list's replace refused", "phf",
       [](MemoryFileSystem& f) { f.FailOnce(Op::MoveReplacing, "descript.ion.~tmp"); }, true, true},
      {"snapshot: the history's replace cut short", "png", historyFull},
      {"snapshot: the list's replace cut short", "png", listFull, true, true},
      {"a fresh folder: the new history page not written", "html",
       [](MemoryFileSystem& f) { f.FailWriteAfter("KembroHistory.html.~tmp", 100, 2); }, false},
      {"a fresh folder: a folder where the history page goes", "phf",
       [](MemoryFileSystem& f) { f.AddFolder(kQuick + "KembroHistory.html"); }, false},
      {"a fresh folder: a folder where the list goes", "html",
       [](MemoryFileSystem& f) { f.AddFolder(kQuick + "descript.ion"); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Description is on in all rows, so that the job writes the list as well as the history and
    // either can be the one that fails.
    SaveJobRun run({.name = c.name, .description = true, .format = c.format, .argument = kPageFile,
                    .dialogs = c.format == "html" ? HtmlDialog("News.htm") : std::vector<DialogPlan>{}});
    MemoryFileSystem& fs = run.world.fs;
    fs.AddFile(kPageFile, kPageBytes);
    if (c.earlierRecords) {
      // The history writer makes the earlier page, so it is one the job can add to. This has to
      // happen before arm is called, or the armed failure would be spent on the setup.
      ASSERT_EQ(AddHistoryEntry(fs, run.host.HistoryNow(), {"Earlier", kQuick + "earlier.html", ""}, kQuick, false),
                HistoryResult::Recorded);
      fs.AddFile(kList, "earlier.html http://earlier/\r\n", attr::Hidden);
    }
    // Empty when there is no such file. Compared again after the run, it then also demands that no
    // half-made page has appeared.
    const std::optional<std::string> historyBefore = fs.ReadWhole(kHistory);
    const std::optional<std::string> listBefore = fs.ReadWhole(kList);
    c.arm(fs);

    const JobOutcome outcome = run.Run();
    EXPECT_EQ(outcome.end, JobEnd::Stopped);
    EXPECT_EQ(outcome.message, kHistoryUpgradeFailedText);
    // The page is saved before its records are written, and a failed record does not take the
    // saved file back.
    const std::string saved = kQuick + (c.format == "png" ? "News.png" : "News.html");
    EXPECT_TRUE(fs.IsFile(saved)) << run.world.Describe();
    if (c.historyRecorded) {
      // A list that fails does not undo the history row: "News" joins "Earlier" in the same day
      // section while the list keeps its old bytes.
      EXPECT_EQ(run.History(), Day(c.earlierRecords ? "Earlier, News" : "News"));
      EXPECT_EQ(fs.ReadWhole(kList), listBefore);
    } else {
      EXPECT_EQ(fs.ReadWhole(kHistory), historyBefore);
    }
    EXPECT_FALSE(fs.Exists(kWork)) << fs.Tree();
    for (const std::string& path : ListTree(fs, kQuick)) EXPECT_EQ(path.find(".~tmp"), std::string::npos) << path;

    // The next save finds no work copy to keep as a backup.
    fs.SetAttributes(kHistory, attr::Normal);
    // Not so in fresh-folder rows where the page was not written or a folder holds its name; there
    // the check for a backup is all that remains.
    if (fs.IsFile(kHistory)) {
      EXPECT_EQ(AddHistoryEntry(fs, run.host.HistoryNow(), {"Next", kQuick + "next.html", ""}, kQuick, false),
                HistoryResult::Recorded);
    }
    EXPECT_FALSE(fs.Exists(kQuick + "KembroHistory.bak")) << fs.Tree();
  }
}

}  // namespace
}  // namespace kembro
