// The save job with a browser that hangs outside its Save dialog's messages: at the nudge of
// method "all"'s re-find, and at the restore or the raise of its window before a snapshot. The
// job ends as a wait that runs out, records nothing of the save it was on, and holds no lock
// afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/save_dialog_driver.h"
#include "job/save_job.h"
#include "job/save_job_fixture.h"

namespace kembro {
namespace {

using namespace testing_job;
using Hang = MemoryDesktop::Hang;

std::string Day(const std::string& titles) { return "Tuesday 22.12.2026: " + titles; }

MemoryDesktop::DialogSetup Hanging(Hang hang, int at, const std::string& proposed = "") {
  MemoryDesktop::DialogSetup setup = Dialog(proposed);
  setup.hang = hang;
  setup.hangAt = at;
  return setup;
}

struct HangCase {
  Scenario s;
  bool behind = false;  // another window is in front of the browser at the start
  Lines transcript;
  std::optional<uint32_t> endsAt;  // the clock when the job has ended (it starts at 1000)
  std::vector<std::string> files;  // below C:\Saved
  std::string history = "";
};

void RunHangCases(const std::vector<HangCase>& cases) {
  for (const HangCase& c : cases) {
    SCOPED_TRACE(c.s.name);
    Scenario s = c.s;
    s.description = true;
    SaveJobRun run(s);
    if (c.behind) run.world.desktop.MakeForeground(run.world.desktop.AddWindow({"Notepad", "Notes", 50}));
    const JobOutcome outcome = run.Run();
    EXPECT_EQ(outcome.end, JobEnd::TimedOut) << outcome.message;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(run.world.transcript.Lines(), c.transcript) << run.world.Describe();
    if (c.endsAt) {
      EXPECT_EQ(run.world.clock.TickCount(), *c.endsAt);
    }
    EXPECT_EQ(run.Files(), c.files);
    EXPECT_EQ(run.History(), c.history);
    for (const std::string& entry : run.locks.Log()) {
      if (entry.rfind("acquire ", 0) != 0) continue;
      const std::string name = entry.substr(8, entry.find(' ', 8) - 8);
      EXPECT_EQ(run.locks.HeldCount(name), 0) << name << " is still held";
    }
  }
}

// The bring-to-front of a snapshot has 2 x TimeOut in all (from 1000, with TimeOut 1: until
// 3000); an act left unanswered ends the job at once, before a picture or a Save dialog.
TEST(SaveJobHangs, ABrowserThatLeavesItsRestoreOrRaiseUnansweredIsNotCaptured) {
  RunHangCases({
      {{.name = "minimised, the restore unanswered", .format = "png", .minimized = true, .browserHang = Hang::Restore},
       false, {"hang restore"}, 3000, {}},
      {{.name = "behind another window, the raise unanswered", .format = "png", .browserHang = Hang::Foreground},
       true, {"hang foreground"}, 3000, {}},
      {{.name = "minimised and restored, the raise unanswered", .format = "png", .minimized = true,
        .browserHang = Hang::Foreground},
       false, {"restore", "hang foreground"}, 3000, {}},
      {{.name = "method all: its own Save dialog is not shown", .format = "png", .method = "all", .minimized = true,
        .browserHang = Hang::Restore},
       false, {"hang restore"}, 3000, {}},
      {{.name = "method simple: nor here", .format = "png", .method = "simple", .minimized = true,
        .browserHang = Hang::Restore},
       false, {"hang restore"}, 3000, {}},
      {{.name = "TimeOut 0: the restore still has the least answer", .timeOut = 0, .format = "png", .minimized = true,
        .browserHang = Hang::Restore},
       false, {"hang restore"}, 1000 + kLeastAnswerMs, {}},
  });
}

// The dialog is found at the first look of the re-find (at 1900 for the first, its deadline at
// 2700); the EnableWindow it leaves unanswered takes what is left of that.
TEST(SaveJobHangs, ADialogThatLeavesTheNudgeUnansweredEndsMethodAllWithTheSavesBeforeItRecorded) {
  const Lines firstWait = Sleeps(100, 1) + Sleeps(400, 1);
  RunHangCases({
      {{.name = "the first dialog at its disable", .method = "all",
        .dialogs = {{Opens::Now, 0, Hanging(Hang::Enable, 1)}}},
       false, firstWait + Sleeps(200, 2) + Lines{"hotkey", "sleep 100", "hang disable"}, 2700, {}},
      {{.name = "the first dialog at its enable", .method = "all",
        .dialogs = {{Opens::Now, 0, Hanging(Hang::Enable, 2)}}},
       false, firstWait + Sleeps(200, 2) + Lines{"hotkey", "sleep 100", "disable", "sleep 100", "hang enable"}, 2700,
       {}},
      {{.name = "the second dialog at its enable: the first save stays recorded", .method = "all",
        .dialogs = {{Opens::Now, 0, Dialog("a.html")}, {Opens::AfterSavePress, 0, Hanging(Hang::Enable, 2, "b.html")}}},
       false,
       firstWait + Refound() + Types(1) + Press(kQuick + "a.html") + Sleeps(200, 2) +
           Lines{"hotkey", "sleep 100", "disable", "sleep 100", "hang enable"},
       std::nullopt, {"a.html"}, Day("a")},
  });
}

}  // namespace
}  // namespace kembro
