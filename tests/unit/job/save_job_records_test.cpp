// The save job beside its own record files: no page, picture or folder it names takes the name
// of one.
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
const std::string kWork = kQuick + "KembroHistory.html.tmp";
const std::string kList = kQuick + "descript.ion";
const std::string kPageFile = "C:\\Temp\\page.tmp";
const std::string kPageBytes = "<html>the page</html>";
std::string Day(const std::string& titles) { return "Tuesday 22.12.2026: " + titles; }

std::vector<DialogPlan> HtmlDialog(const std::string& proposed) {
  return {{Opens::Now, 0, Dialog(proposed, MemoryDesktop::TypeChange::Replace)}};
}

// The saved files the history page links to, as paths.
std::vector<std::string> LinkedFiles(const std::string& page) {
  std::vector<std::string> files;
  for (size_t at = page.find("<a href=\""); at != std::string::npos; at = page.find("<a href=\"", at + 1)) {
    const size_t from = at + 9;
    std::string link = page.substr(from, page.find('"', from) - from);
    std::replace(link.begin(), link.end(), '/', '\\');
    files.push_back(kQuick + link);
  }
  return files;
}

TEST(SaveJobRecords, NoSaveTakesTheNameOfARecordFile) {
  struct Case {
    Scenario s;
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
    EXPECT_EQ(run.History(), c.history);
    for (const std::string& file : LinkedFiles(run.Read(kHistory))) {
      EXPECT_TRUE(run.world.fs.IsFile(file)) << file;
      EXPECT_NE(FileNamePart(file), "KembroHistory.html");
      if (c.s.format == "phf") {
        EXPECT_EQ(run.Read(file), kPageBytes);
      }
    }
  }
}

}  // namespace
}  // namespace kembro
