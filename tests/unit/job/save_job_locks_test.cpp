// The save job among other runs: every record and every free-name write of the job under the
// lock of its folder, nothing written when a lock is not had, and a Save dialog that another
// run drives left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "job/save_job.h"
#include "job/save_job_fixture.h"
#include "paths/paths.h"
#include "platform/lock_names.h"

namespace kembro {
namespace {

using namespace testing_job;

const std::string kPageFile = "C:\\Temp\\page.tmp";

// Locks that note, at each taking and release, how many changes the file system had made by
// then, so that each change can be told the locks it was made under.
class WitnessLocks : public Locks {
 public:
  WitnessLocks(MemoryLocks& inner, MemoryFileSystem& fs) : inner_(inner), fs_(fs) {}

  HeldLock Acquire(const std::string& name, uint32_t waitMs) override {
    HeldLock held = inner_.Acquire(name, waitMs);
    if (!held) return nullptr;
    events_.push_back({fs_.Log().size(), name, +1});
    return std::make_unique<Witnessed>(*this, name, std::move(held));
  }

  // The file locks and the clock are the inner Locks' own; only the named locks are noted.
  HeldLock AcquireFileLock(const std::string& lockFilePath, uint32_t waitMs) override {
    return inner_.AcquireFileLock(lockFilePath, waitMs);
  }
  uint32_t TickCount() override { return inner_.TickCount(); }

  // The names held while change `index` of the file system's log was made.
  std::map<std::string, int> HeldAt(size_t index) const {
    std::map<std::string, int> held;
    for (const Event& e : events_) {
      if (e.changes <= index) held[e.name] += e.step;
    }
    return held;
  }

 private:
  struct Event {
    size_t changes;
    std::string name;
    int step;
  };
  class Witnessed : public NamedLock {
   public:
    Witnessed(WitnessLocks& owner, std::string name, HeldLock inner)
        : owner_(owner), name_(std::move(name)), inner_(std::move(inner)) {}
    ~Witnessed() override { owner_.events_.push_back({owner_.fs_.Log().size(), name_, -1}); }

   private:
    WitnessLocks& owner_;
    std::string name_;
    HeldLock inner_;
  };

  MemoryLocks& inner_;
  MemoryFileSystem& fs_;
  std::vector<Event> events_;
};

// The file a change of the memory file system's log was made to ("write P", "copy A > P",
// "move A > P", "attrib P 0x2", "delete P", "mkdir P").
std::string ChangedPath(const std::string& entry) {
  std::string path = entry.substr(entry.find(' ') + 1);
  const size_t arrow = path.find(" > ");
  if (arrow != std::string::npos) path = path.substr(arrow + 3);
  if (entry.rfind("attrib ", 0) == 0) path = path.substr(0, path.rfind(" 0x"));
  return path;
}

struct WitnessedKind {
  const char* name;
  Scenario s;
};

TEST(SaveJobLocks, EveryRecordAndEveryFileOfAFreeNameIsWrittenUnderItsFoldersLock) {
  const auto html = [] { return std::vector<DialogPlan>{{Opens::Now, 0, Dialog("News.htm")}}; };
  MemoryDesktop::DialogSetup older = Dialog("");
  older.types = {".htm", ".html", ".txt"};
  const WitnessedKind kinds[] = {
      {"quick html", {.name = "quick html", .description = true, .dialogs = html()}},
      {"into a subfolder", {.name = "sub", .description = true, .path = "Inbox", .dialogs = html()}},
      {"older browser, index page", {.name = "older", .operaVersion = 8, .description = true, .format = "mht",
                                     .dialogs = {{Opens::Now, 0, older}}}},
      {"page file", {.name = "phf", .description = true, .format = "phf", .argument = kPageFile,
                     .existing = {"News.html"}}},
      {"page file into a subfolder", {.name = "phf sub", .description = true, .format = "phf", .path = "Inbox",
                                      .argument = kPageFile}},
      {"snapshot", {.name = "png", .description = true, .format = "png", .existing = {"News.png"}}},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    SaveJobRun run(kind.s);
    run.world.fs.AddFile(kPageFile, "<html>page</html>");
    run.world.fs.AddFile(kQuick + "descript.ion", "old.html x\r\n", attr::Hidden);
    WitnessLocks witness(run.locks, run.world.fs);
    JobWorld world{run.world.fs, run.environment, run.world.desktop, run.world.clock, run.codepage,
                   run.host,     run.converterRun, witness,        run.index};
    ASSERT_EQ(RunSaveJob(run.request, run.settings, "C:\\Kembro\\", world).end, JobEnd::Done)
        << run.world.Describe();
    std::vector<std::string> saves;
    for (const MemoryDesktop::Save& save : run.world.desktop.Saves()) saves.push_back(save.path);
    const std::vector<std::string>& log = run.world.fs.Log();
    size_t guarded = 0;
    for (size_t i = 0; i < log.size(); ++i) {
      const std::string path = ChangedPath(log[i]);
      // Folders made on the way and the page file handed over; the browser's own writes too are
      // made while the run that named them holds their folder, so that no other run can take
      // the name before the file is there.
      if (log[i].rfind("mkdir ", 0) == 0 || path == kPageFile) continue;
      SCOPED_TRACE(log[i]);
      // The older browser's page lies in a "_files" folder that its run has just made, whose
      // name it chose under the lock of the folder that holds it.
      std::string folder = FolderPart(path);
      if (folder.size() > 7 && folder.compare(folder.size() - 7, 7, "_files\\") == 0) {
        folder = FolderPart(folder.substr(0, folder.size() - 1));
      }
      EXPECT_GT(witness.HeldAt(i)[FolderLockName(folder)], 0) << run.world.Describe();
      ++guarded;
    }
    EXPECT_GE(guarded, 3u);  // the saved file or an index page, the list, the history page
    EXPECT_TRUE(run.locks.Log().size() % 2 == 0 && run.locks.Log().size() >= 2) << "every lock taken is released";
    for (const auto& [name, count] : witness.HeldAt(log.size())) EXPECT_EQ(count, 0) << name;
  }
}

struct HeldElsewhereCase {
  const char* name;
  Scenario s;
  std::string heldFolder;
  Lines transcript;                  // what the job did until it ended
  std::vector<std::string> files;    // below C:\Saved afterwards
  bool pageFileKept = false;
};

// A lock is waited for as long as a live run can hold it (FolderLockWaitMs: 65 s with TimeOut
// 1); a run that still has not had it then tells the user, before it has typed a path into the
// browser's dialog or written anything.
TEST(SaveJobLocks, AFolderLockNotHadWhileAnotherRunCanHoldItStopsTheJobWithNothingSavedOrRecorded) {
  const auto html = [] { return std::vector<DialogPlan>{{Opens::Now, 0, Dialog("News.htm")}}; };
  const HeldElsewhereCase cases[] = {
      {"quick html: no path typed, nothing saved", {.name = "quick", .description = true, .dialogs = html()},
       kQuick, Sleeps(100, 1) + Types(1), {}},
      {"into a subfolder, its lock held",
       {.name = "sub", .description = true, .path = "Inbox", .dialogs = html()}, kQuick + "Inbox\\",
       Sleeps(100, 1) + Types(1), {"Inbox\\"}},
      {"into a subfolder, the quick-save folder's lock held",
       {.name = "sub quick", .description = true, .path = "Inbox", .dialogs = html()}, kQuick,
       Sleeps(100, 1) + Types(1), {"Inbox\\"}},
      {"page file: not copied and kept", {.name = "phf", .description = true, .format = "phf", .argument = kPageFile},
       kQuick, {}, {}, true},
      {"page file into a subfolder, the quick-save folder's lock held: not copied and kept",
       {.name = "phf sub", .description = true, .format = "phf", .path = "Inbox", .argument = kPageFile}, kQuick, {},
       {"Inbox\\"}, true},
      {"snapshot: no picture taken", {.name = "png", .description = true, .format = "png"}, kQuick, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJobRun run(c.s);
    if (c.s.format == "phf") run.world.fs.AddFile(kPageFile, "<html>page</html>");
    run.locks.HoldElsewhere(FolderLockName(c.heldFolder));
    const uint32_t start = run.world.clock.TickCount();
    const JobOutcome outcome = run.Run();
    EXPECT_EQ(outcome.end, JobEnd::Stopped);
    EXPECT_EQ(outcome.message, kFolderBusyText);
    EXPECT_EQ(run.world.transcript.Lines(), c.transcript) << run.world.Describe();
    EXPECT_EQ(run.Files(), c.files) << run.world.Describe();
    EXPECT_EQ(run.History(), "");
    EXPECT_EQ(run.world.fs.IsFile(kPageFile), c.pageFileKept);
    EXPECT_TRUE(run.world.desktop.Saves().empty());
    // It waited for the lock as long as another run could hold it, and holds nothing at its end.
    EXPECT_GE(run.world.clock.TickCount() - start, 65000u);
    const std::vector<std::string>& locks = run.locks.Log();
    ASSERT_FALSE(locks.empty());
    EXPECT_NE(std::find(locks.begin(), locks.end(), "busy " + FolderLockName(c.heldFolder) + " 65000"), locks.end())
        << run.world.Describe();
    for (const std::string& entry : locks) {
      if (entry.rfind("acquire ", 0) == 0) {
        EXPECT_EQ(run.locks.HeldCount(entry.substr(8)), 0) << entry;
      }
    }
  }
}

TEST(SaveJobLocks, TheLocksOfOneStepAreTakenInNameOrderWithinOneWait) {
  SaveJobRun run({.name = "two folders", .timeOut = 4, .description = true, .path = "Inbox"});
  const WindowId dialog = run.world.desktop.ScheduleDialog(Opens::Now, Dialog("News.htm"));
  // The first of the two names is had at once, the second is held: its wait gets what is left.
  const std::string quick = FolderLockName(kQuick);
  const std::string inbox = FolderLockName(kQuick + "Inbox");
  ASSERT_LT(quick, inbox);
  run.locks.HoldElsewhere(inbox);
  EXPECT_EQ(run.Run().end, JobEnd::Stopped);
  EXPECT_EQ(run.locks.Log(), (std::vector<std::string>{"acquire " + DialogLockName(dialog), "acquire " + quick,
                                                       "busy " + inbox + " 80000", "release " + quick,
                                                       "release " + DialogLockName(dialog)}));
  EXPECT_EQ(run.Files(), (std::vector<std::string>{"Inbox\\"}));
  EXPECT_EQ(run.History(), "");
}

TEST(SaveJobLocks, ASaveDialogThatAnotherRunDrivesIsLeftAloneAndNothingIsRecorded) {
  struct Case {
    const char* name;
    std::string method;
    JobEnd end;
  };
  const Case cases[] = {
      {"quick: ends as when no dialog came", "quick", JobEnd::TimedOut},
      {"all: passed over until no other dialog comes", "all", JobEnd::TimedOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJobRun run({.name = c.name, .description = true, .method = c.method});
    const WindowId dialog = run.world.desktop.ScheduleDialog(Opens::Now, Dialog("News.htm"));
    run.locks.HoldElsewhere(DialogLockName(dialog));
    EXPECT_EQ(run.Run().end, c.end);
    for (const std::string& line : run.world.transcript.Lines()) {
      EXPECT_EQ(line.rfind("sleep ", 0), 0u) << "sent to the dialog: " << line;
    }
    EXPECT_TRUE(run.world.desktop.Saves().empty());
    EXPECT_EQ(run.Files(), std::vector<std::string>{});
    EXPECT_EQ(run.History(), "");
  }
}

// Two starts while one dialog shows: the run that finds it claimed by the other waits on, within
// its own time-out, and saves the browser's next dialog when that comes to the front.
TEST(SaveJobLocks, ARunThatFindsItsDialogDrivenByAnotherWaitsForTheNextOne) {
  SaveJobRun run({.name = "second dialog", .description = true});
  const WindowId taken = run.world.desktop.ScheduleDialog(Opens::Now, Dialog("News.htm"));
  run.locks.HoldElsewhere(DialogLockName(taken));
  run.world.desktop.ScheduleDialog(Opens::AfterDelay, Dialog("News.htm"), 500);
  EXPECT_EQ(run.Run().end, JobEnd::Done);
  ASSERT_EQ(run.world.desktop.Saves().size(), 1u);
  EXPECT_EQ(run.world.desktop.Saves()[0].path, kQuick + "News.htm");
  EXPECT_TRUE(run.world.desktop.IsOpen(taken)) << "the other run's dialog was touched";
  EXPECT_EQ(run.History(), "Tuesday 22.12.2026: News");
}

TEST(SaveJobLocks, TheDialogIsHeldWhileItIsDrivenAndRecordedAndReleasedAtTheEnd) {
  SaveJobRun run({.name = "quick", .description = true});
  const WindowId dialog = run.world.desktop.ScheduleDialog(Opens::Now, Dialog("News.htm"));
  ASSERT_EQ(run.Run().end, JobEnd::Done);
  const std::string quick = FolderLockName(kQuick);
  EXPECT_EQ(run.locks.Log(), (std::vector<std::string>{"acquire " + DialogLockName(dialog), "acquire " + quick,
                                                       "release " + quick, "release " + DialogLockName(dialog)}));
  EXPECT_EQ(run.History(), "Tuesday 22.12.2026: News");
}

}  // namespace
}  // namespace kembro
