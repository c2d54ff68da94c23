// A save job run on the in-memory world: the browser played by the memory desktop, the files
// on the memory file system under the quick-save folder C:\Saved, the records written by the
// real writers. Expected transcripts are built from the pieces below.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/request.h"
#include "app/settings.h"
#include "fakes/memory_converter_run.h"
#include "job/save_job.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_locks.h"
#include "fakes/memory_page_index.h"
#include "records/records_fixture.h"
#include "support/desktop_world.h"
#include "support/fake_job_host.h"
#include "support/file_tree.h"

namespace kembro::testing_job {

using Lines = std::vector<std::string>;
using Opens = MemoryDesktop::Opens;

inline const std::string kQuick = "C:\\Saved\\";

inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Lines Sleeps(uint32_t ms, int count) { return Lines(count, "sleep " + std::to_string(ms)); }
// The six messages that choose a type: first index 0, then `index`.
inline Lines Types(int index) {
  return {"select 0", "notify selchange", "notify selendok",
          "select " + std::to_string(index), "notify selchange", "notify selendok"};
}
inline Lines Name(const std::string& text) { return {"name \"" + text + "\""}; }
// The full path typed, the pause, the Save press.
inline Lines Press(const std::string& path) { return {"name \"" + path + "\"", "sleep 100", "press Save"}; }
inline const Lines kNudge = {"hotkey", "sleep 100", "disable", "sleep 100", "enable"};
inline const Lines kCtrlS = {"sleep 50", "key ctrl down", "key s down", "sleep 50", "key s up", "key ctrl up"};
inline const Lines kCtrlClick = {"sleep 50", "key ctrl down", "mouse left down", "sleep 50", "mouse left up",
                                 "key ctrl up"};
// The look for a saved file that never comes, with TimeOut 1: every 100 ms until the second
// has passed.
inline const Lines kNoSavedFile = Sleeps(100, 11);
// Re-find of method "all" that finds the dialog at its first look, nudging it.
inline Lines Refound() { return Sleeps(200, 2) + kNudge; }

struct DialogPlan {
  Opens when = Opens::Now;
  uint32_t delayMs = 0;
  MemoryDesktop::DialogSetup setup;
};

struct Scenario {
  const char* name;
  // Settings.
  int32_t operaVersion = 9;
  int32_t timeOut = 1;
  bool description = false;
  bool history = true;
  bool checkParent = true;
  // The request.
  std::string format = "html";
  std::string method = "quick";
  std::string url = "http://www.site.com/page";
  std::string path;
  std::string text;
  RequestSource source = RequestSource::CommandLine;
  std::string argument;
  // The browser.
  bool browser = true;
  std::string title = "News";
  uint32_t browserProcess = 0;  // 0: the process that started this one
  bool minimized = false;
  MemoryDesktop::Hang browserHang = MemoryDesktop::Hang::None;  // Restore or Foreground
  std::vector<DialogPlan> dialogs;
  std::vector<std::string> existing;  // files below C:\Saved before the run
  uint32_t clockStart = 1000;
};

class SaveJobRun {
 public:
  explicit SaveJobRun(const Scenario& s)
      : world(s.clockStart), host(world.transcript, world.fs), converterRun(world.fs, &world.transcript),
        locks(&world.clock),
        jobWorld{world.fs, environment, world.desktop, world.clock, codepage, host, converterRun, locks, index} {
    converterRun.WriteNamedDocuments();
    world.fs.AddFolder("C:\\Saved");
    world.fs.AddFolder("C:\\Temp");
    world.desktop.SetProcesses(4000, 3000);
    settings.QuickSaveFolder = "C:\\Saved";
    settings.ImageFolder = "C:\\Saved\\_Images";
    settings.OperaVersion = s.operaVersion;
    settings.TimeOut = s.timeOut;
    settings.Description = s.description;
    settings.History = s.history;
    settings.CheckParent = s.checkParent;
    request.format = s.format;
    request.method = s.method;
    request.url = s.url;
    request.path = s.path;
    request.text = s.text;
    request.source = s.source;
    request.argument = s.argument;
    request.converter = ConverterFor(s.format);
    if (!request.converter.empty()) request.format = "html";
    if (s.browser) world.desktop.AddBrowser({"OpWindow", s.title, s.browserProcess, true, s.minimized, true, s.browserHang});
    for (const std::string& f : s.existing) world.fs.AddFile(kQuick + f, "there before");
    for (const DialogPlan& d : s.dialogs) world.desktop.ScheduleDialog(d.when, d.setup, d.delayMs);
  }

  JobOutcome Run() { return RunSaveJob(request, settings, "C:\\Kembro\\", jobWorld); }

  // Every file and folder below `folder` but the history page and its copies, as paths
  // relative to it (folders end in "\"), sorted.
  std::vector<std::string> Files(const std::string& folder = kQuick) {
    std::vector<std::string> out = ListTree(world.fs, folder);
    std::erase_if(out, [](const std::string& path) { return path.rfind("KembroHistory", 0) == 0; });
    return out;
  }
  // The history page's day sections and titles; "" when there is no page.
  std::string History() {
    const auto page = world.fs.ReadWhole(kQuick + "KembroHistory.html");
    return page ? testing_records::Summary(*page) : std::string();
  }
  std::string Read(const std::string& path) { return world.fs.ReadWhole(path).value_or("<missing>"); }

  testing_support::DesktopWorld world;
  MemoryEnvironment environment;
  MemoryCodepage codepage;  // Windows-1252
  testing_support::FakeJobHost host;
  Settings settings;
  SaveRequest request;
  MemoryConverterRun converterRun;
  MemoryLocks locks;  // every lock free unless a test holds one elsewhere
  MemoryPageIndex index;  // what the job recorded into the index of saved pages
  JobWorld jobWorld;

};

inline MemoryDesktop::DialogSetup Dialog(const std::string& proposedName,
                                         MemoryDesktop::TypeChange typeChange = MemoryDesktop::TypeChange::Keep) {
  MemoryDesktop::DialogSetup setup;
  setup.proposedName = proposedName;
  setup.typeChange = typeChange;
  return setup;
}

}  // namespace kembro::testing_job
