// The page-file and snapshot branches of the save job and its free-space check.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "job/save_job.h"
#include "job/save_job_fixture.h"
#include "paths/paths.h"

namespace kembro {
namespace {

using namespace testing_job;

const std::string kPageFile = "C:\\Temp\\page.tmp";
std::string Day(const std::string& titles) { return "Tuesday 22.12.2026: " + titles; }

struct PageFileCase {
  const char* name;
  std::string method = "quick";
  std::string text;
  std::optional<std::string> chosen;  // the own Save dialog's answer
  bool copyFails = false;
  Lines transcript;
  std::vector<std::string> files;      // below C:\Saved
  bool pageFileKept = false;
  std::string history;
  std::string description;             // C:\Saved\descript.ion; "" none
};

TEST(SaveJobPageFile, CopiesUnderThePageNameRecordsAndDeletes) {
  const std::string ask = "ask \"HTML Document (*.html)|*.html\" \"News.html\" -> ";
  const PageFileCase cases[] = {
      {.name = "quick", .files = {"News.html", "descript.ion"}, .history = Day("News"),
       .description = "News.html http://www.site.com/page\r\n"},
      {.name = "quick with a text", .text = "My.Page", .files = {"My.Page.html", "descript.ion"},
       .history = Day("My.Page"), .description = "My.Page.html http://www.site.com/page\r\n"},
      {.name = "all: the history shows the file name", .method = "all", .files = {"News.html", "descript.ion"},
       .history = Day("News"), .description = "News.html http://www.site.com/page\r\n"},
      {.name = "the copy fails: the page file is kept, nothing recorded", .copyFails = true, .pageFileKept = true},
      {.name = "simple: the own Save dialog, no records", .method = "simple", .chosen = "C:\\Saved\\Mine.html",
       .transcript = {ask + "\"C:\\Saved\\Mine.html\""}, .files = {"Mine.html"}},
      {.name = "simple, cancelled: nothing saved, the page file deleted", .method = "simple",
       .transcript = {ask + "cancel"}},
      {.name = "simple, the copy fails: kept", .method = "simple", .chosen = "C:\\Saved\\Mine.html", .copyFails = true,
       .transcript = {ask + "\"C:\\Saved\\Mine.html\""}, .pageFileKept = true},
      {.name = "simple, the page file itself chosen: kept", .method = "simple", .chosen = "c:\\TEMP\\page.tmp",
       .transcript = {ask + "\"c:\\TEMP\\page.tmp\""}, .pageFileKept = true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJobRun run({.name = c.name, .description = true, .format = "phf", .method = c.method, .text = c.text,
                    .argument = kPageFile});
    run.world.fs.AddFile(kPageFile, "<html>page</html>");
    run.host.chosenPath = c.chosen;
    if (c.copyFails) run.world.fs.FailOnce(MemoryFileSystem::Op::Copy);
    EXPECT_EQ(run.Run().end, JobEnd::Done);
    EXPECT_EQ(run.world.transcript.Lines(), c.transcript) << run.world.Describe();
    EXPECT_EQ(run.Files(), c.files);
    EXPECT_EQ(run.world.fs.IsFile(kPageFile), c.pageFileKept);
    EXPECT_EQ(run.History(), c.history);
    EXPECT_EQ(run.world.fs.ReadWhole(kQuick + "descript.ion").value_or(""), c.description);
    for (const std::string& f : c.files) {
      if (f != "descript.ion") {
        EXPECT_EQ(run.Read(kQuick + f), "<html>page</html>") << f;
      }
    }
    if (c.chosen) {
      EXPECT_EQ(run.host.askOwner, run.world.desktop.Browser());
    }
  }
}

TEST(SaveJobPageFile, ANameTakenIsMadeUnique) {
  SaveJobRun run({.name = "taken", .format = "phf", .argument = kPageFile, .existing = {"News.html"}});
  run.world.fs.AddFile(kPageFile, "<p>");
  run.Run();
  EXPECT_EQ(run.Files(), (std::vector<std::string>{"News.html", "News_1.html"}));
  EXPECT_EQ(run.Read(kQuick + "News_1.html"), "<p>");
}

TEST(SaveJobPageFile, ACopyIsNeverReadOnlyAndACopyCutShortLeavesNoPart) {
  struct Case {
    const char* name;
    std::string method;
    std::optional<std::string> chosen;
    bool diskFills;  // during the copy, after 4 bytes: the page file is kept
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"quick", "quick", std::nullopt, false, {"News.html"}},
      {"quick, the disk fills", "quick", std::nullopt, true, {}},
      {"simple", "simple", "C:\\Saved\\Mine.html", false, {"Mine.html"}},
      {"simple, the disk fills", "simple", "C:\\Saved\\Mine.html", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJobRun run({.name = c.name, .history = false, .format = "phf", .method = c.method, .argument = kPageFile});
    run.world.fs.AddFile(kPageFile, "<html>page</html>", attr::ReadOnly | attr::Archive);
    run.host.chosenPath = c.chosen;
    if (c.diskFills) run.world.fs.FailCopyAfter("C:\\Saved\\", 4);
    EXPECT_EQ(run.Run().end, JobEnd::Done);
    EXPECT_EQ(run.Files(), c.files) << run.world.Describe();
    if (c.diskFills) {
      EXPECT_TRUE(run.world.fs.IsFile(kPageFile));
    }
    for (const std::string& f : c.files) {
      EXPECT_EQ(run.Read(kQuick + f), "<html>page</html>");
      EXPECT_EQ(*run.world.fs.Attributes(kQuick + f) & attr::ReadOnly, 0u) << f;
    }
  }
}

struct SnapshotCase {
  const char* name;
  std::string method = "quick";
  std::string text;
  bool foreground = true;               // the browser is in front at the start
  bool minimized = false;
  std::optional<uint32_t> comesToFront = 0;  // after this many ms; nothing: never
  std::optional<std::string> chosen;
  bool snapshotWorks = true;
  std::vector<std::string> existing;
  Lines before;                          // what happens before the capture
  std::string capture;                   // "page" (the innermost page window) or "browser"
  std::string path;                      // of the capture; "" none
  bool whole = false;
  std::vector<std::string> files;
  std::string history;
};

TEST(SaveJobSnapshot, CapturesThePageOrTheBrowserWindowAndRecordsOnlyAWrittenPicture) {
  const std::string ask = "ask \"Portable Network Graphics (*.png)|*.png\" ";
  const SnapshotCase cases[] = {
      {.name = "quick, browser in front", .capture = "page", .path = kQuick + "News.png", .files = {"News.png", "descript.ion"},
       .history = Day("News")},
      {.name = "quick, the name taken", .existing = {"News.png"}, .capture = "page", .path = kQuick + "News_1.png",
       .files = {"News.png", "News_1.png", "descript.ion"}, .history = Day("News")},
      {.name = "quick with a text", .text = "Shot", .capture = "page", .path = kQuick + "Shot.png",
       .files = {"Shot.png", "descript.ion"}, .history = Day("Shot")},
      {.name = "behind: brought to the front, polled every 200 ms, then 500 ms more", .foreground = false,
       .comesToFront = 300, .before = {"foreground", "sleep 200", "sleep 200", "sleep 500"}, .capture = "page",
       .path = kQuick + "News.png", .files = {"News.png", "descript.ion"}, .history = Day("News")},
      {.name = "minimised: restored first", .foreground = false, .minimized = true,
       .before = {"restore", "foreground", "sleep 500"}, .capture = "page", .path = kQuick + "News.png",
       .files = {"News.png", "descript.ion"}, .history = Day("News")},
      {.name = "minimised but still the foreground window: restored too", .minimized = true,
       .before = {"restore", "foreground", "sleep 500"}, .capture = "page", .path = kQuick + "News.png",
       .files = {"News.png", "descript.ion"}, .history = Day("News")},
      {.name = "never in front: two time-outs of polls", .foreground = false, .comesToFront = std::nullopt,
       .before = Lines{"foreground"} + Sleeps(200, 11) + Sleeps(500, 1), .capture = "page",
       .path = kQuick + "News.png", .files = {"News.png", "descript.ion"}, .history = Day("News")},
      {.name = "the picture is not written: no records", .snapshotWorks = false, .capture = "page",
       .path = kQuick + "News.png"},
      {.name = "simple: the own Save dialog, client mode, no records", .method = "simple",
       .chosen = "C:\\Saved\\Mine.png", .before = {ask + "\"News.png\" -> \"C:\\Saved\\Mine.png\"", "sleep 100"},
       .capture = "page", .path = "C:\\Saved\\Mine.png", .files = {"Mine.png"}},
      {.name = "all: the whole browser window", .method = "all", .chosen = "C:\\Saved\\All.png",
       .before = {ask + "\"News.png\" -> \"C:\\Saved\\All.png\"", "sleep 100"}, .capture = "browser",
       .path = "C:\\Saved\\All.png", .whole = true, .files = {"All.png"}},
      {.name = "simple, cancelled: nothing", .method = "simple", .before = {ask + "\"News.png\" -> cancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJobRun run({.name = c.name, .description = true, .format = "png", .method = c.method, .text = c.text,
                    .minimized = c.minimized, .existing = c.existing});
    MemoryDesktop& desktop = run.world.desktop;
    const WindowId other = desktop.AddWindow({"Notepad", "Notes", 50});
    if (!c.foreground) desktop.MakeForeground(other);
    if (c.comesToFront != std::optional<uint32_t>(0)) desktop.DelayForeground(desktop.Browser(), c.comesToFront);
    run.host.chosenPath = c.chosen;
    run.host.snapshotWorks = c.snapshotWorks;
    EXPECT_EQ(run.Run().end, JobEnd::Done);
    Lines expected = c.before;
    if (!c.path.empty()) {
      std::ostringstream id;
      id << "0x" << std::hex << (c.capture == "browser" ? desktop.Browser() : desktop.InnermostPageWindow());
      expected.push_back("snapshot " + id.str() + " \"" + c.path + "\" " + (c.whole ? "whole" : "client") +
                         (c.snapshotWorks ? "" : " failed"));
    }
    EXPECT_EQ(run.world.transcript.Lines(), expected) << run.world.Describe();
    EXPECT_EQ(run.Files(), c.files);
    EXPECT_EQ(run.History(), c.history);
  }
}

struct FreeSpaceCase {
  const char* name;
  std::string quickSaveFolder;
  std::string root;                 // the volume given little space; "" none
  uint64_t freeBytes = 0;
  bool queryFails = false;
  bool answer = true;               // OK at the warning
  bool warned;
  JobEnd end;
};

TEST(SaveJobFreeSpace, WarnsBelowFourMebibytesOnTheQuickSaveFoldersVolume) {
  const std::string box = "box \"There is not enough free space on the disk!\rAre you sure what want to continue?\" ";
  const FreeSpaceCase cases[] = {
      {"exactly 4 MiB: no warning", "C:\\Saved", "C:\\", 4194304, false, true, false, JobEnd::TimedOut},
      {"one byte less: the warning, OK goes on", "C:\\Saved", "C:\\", 4194303, false, true, true, JobEnd::TimedOut},
      {"Cancel ends the job", "C:\\Saved", "C:\\", 4194303, false, false, true, JobEnd::Cancelled},
      {"a failed query counts as no space", "C:\\Saved", "", 0, true, true, true, JobEnd::TimedOut},
      {"a network folder: its share's root", "\\\\host\\share\\Saved", "\\\\host\\share\\", 10, false, true, true,
       JobEnd::TimedOut},
      {"a network share with room", "\\\\host\\share\\Saved", "\\\\host\\share\\", 1ull << 33, false, true, false,
       JobEnd::TimedOut},
      {"a folder without a root: no volume to ask", "Saved", "", 0, false, true, true, JobEnd::TimedOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJobRun run({.name = c.name, .timeOut = 0});
    run.settings.QuickSaveFolder = c.quickSaveFolder;
    // The job goes on to look for a folder without a root as Windows would, in the current
    // folder: the in-memory file system reports those calls, which this row makes on purpose.
    std::vector<std::string> rootless;
    if (RootLength(c.quickSaveFolder) < 3) {
      run.world.fs.SetFailureHandler([&](const std::string& what) { rootless.push_back(what); });
    }
    if (!c.root.empty()) run.world.fs.AddVolume(c.root, c.freeBytes);
    if (c.root.rfind("\\\\", 0) == 0) run.world.fs.AddFolder(c.quickSaveFolder);
    if (c.queryFails) run.world.fs.FailOnce(MemoryFileSystem::Op::FreeBytes);
    run.host.lowSpaceAnswer = c.answer;
    EXPECT_EQ(run.Run().end, c.end);
    Lines expected;
    if (c.warned) expected.push_back(box + (c.answer ? "ok" : "cancel"));
    if (c.end == JobEnd::TimedOut) expected.push_back("sleep 100");
    EXPECT_EQ(run.world.transcript.Lines(), expected);
    for (const std::string& what : rootless) {
      EXPECT_NE(what.find("(\"" + c.quickSaveFolder), std::string::npos) << what;  // the folder only, no volume asked
    }
  }
}

TEST(SaveJobFreeSpace, LooksAtTheQuickSaveFolderEvenWhenSavingElsewhere) {
  SaveJobRun run({.name = "image folder on D:", .timeOut = 0, .format = "img"});
  run.world.fs.AddVolume("D:\\", 1ull << 33);
  run.settings.ImageFolder = "D:\\Images";
  run.world.fs.AddVolume("C:\\", 100);
  run.Run();
  ASSERT_FALSE(run.world.transcript.Lines().empty());
  EXPECT_EQ(run.world.transcript.Lines()[0].rfind("box ", 0), 0u);
}

}  // namespace
}  // namespace kembro
