// A browser that misbehaves, end to end: the stand-in's Save dialog stops answering one of the
// messages the real Kembro.exe sends it or the WM_ENABLE of its EnableWindow, its minimised main
// window stops answering before a snapshot restores it, its dialog shows a box of its own about
// a path it refuses, or it saves nothing where it was told. Kembro must end within its time-out
// (measured from the stand-in's log line of the hang or of the save that was not made; twice
// that after a Save press it left unanswered, and for the bring-to-front of a snapshot, which
// has two time-outs) and record nothing: no history page, no descript.ion, no picture. A method
// "all" that hung leaves the next one free to run.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "lib/record_files.h"
#include "lib/standin.h"
#include "lib/system_texts.h"
#include "lib/table_rows.h"

namespace kembro::e2e {
namespace {

struct MisbehavingCase {
  const char* name;
  int timeOut = 1;                     // Kembro's TimeOut setting, in seconds
  std::string arguments = "/format=html /method=quick /url=''http://example.com/bad.html''";
  // Besides Title, Arguments and, where these do not set them, Dialogs=1, DelayMs=100, the bound.
  StandInSettings standIn = {};
  std::vector<std::string> before = {};  // empty files made first
  // The stand-in's log whole ({dir}: the program folder; {any}: any text).
  std::vector<std::string> log;
  // The log line from which Kembro's end is timed: it must end within this many time-outs after
  // it: one, or two after a Save press left unanswered (the press's own bound, then the wait for
  // the file it may still have written).
  std::string from;
  int timeOuts = 1;
  // Every file below the program folder afterwards but Kembro's and the stand-in's own; beside
  // each history page, its index is expected too (WithIndexBesideHistory).
  std::vector<std::string> files = {};
  std::vector<std::string> history = {};  // "title|link" entries; none: no history page
};

bool HasLine(const std::vector<std::string>& log, const std::string& line) {
  for (const std::string& logged : log) {
    if (Matches(line, logged)) return true;
  }
  return false;
}

bool HasKembroExit(const std::vector<std::string>& log) {
  for (const std::string& logged : log) {
    if (logged.rfind("kembro exit ", 0) == 0) return true;
  }
  return false;
}

// One run of the stand-in with Kembro in `folder`, checked against the row.
void RunMisbehaving(const ProgramFolder& folder, const MisbehavingCase& row) {
  const std::string dir = folder.path();
  const std::string ini = "[Main]\r\nQuickSaveDir=Saved\r\nDescription=1\r\nTimeOut=" +
                          std::to_string(row.timeOut) + "\r\n";
  ASSERT_TRUE(folder.Write("Kembro.ini", ini));
  for (const std::string& made : row.before) ASSERT_TRUE(folder.Write(made, ""));

  StandInSettings settings = {{"Title", "Hang page"}, {"Arguments", Replaced(row.arguments, "{dir}", dir)}};
  for (const auto& [key, value] : row.standIn) settings.emplace_back(key, Replaced(value, "{dir}", dir));
  const StandInSettings defaults = {{"Dialogs", "1"}, {"DelayMs", "100"}, {"TimeOutMs", "20000"}};
  for (const auto& [key, value] : defaults) {
    const auto sets = [&key = key](const auto& setting) { return setting.first == key; };
    if (std::none_of(row.standIn.begin(), row.standIn.end(), sets)) settings.emplace_back(key, value);
  }
  auto standIn = StartStandIn(folder, settings);
  ASSERT_TRUE(standIn.has_value());

  // The moment the stand-in logs the line the row times from, then Kembro's end.
  const std::string from = Replaced(row.from, "{dir}", dir);
  const DWORD start = GetTickCount();
  DWORD fromTick = 0;
  bool fromSeen = false;
  std::vector<std::string> logged;
  while (GetTickCount() - start < kBoundMs) {
    logged = StandInLog(folder);
    if (!fromSeen && HasLine(logged, from)) {
      fromSeen = true;
      fromTick = GetTickCount();
    }
    if (HasKembroExit(logged)) break;
    Sleep(kPollMs);
  }
  const DWORD endTick = GetTickCount();
  EXPECT_TRUE(fromSeen) << "no line \"" << from << "\"\n" << Joined(logged);
  EXPECT_TRUE(HasKembroExit(logged)) << "Kembro did not end\n" << Joined(logged);
  if (fromSeen) {
    EXPECT_LE(endTick - fromTick, static_cast<DWORD>(row.timeOuts * row.timeOut) * 1000 + kEndMarginMs)
        << "Kembro did not end within its time-out";
  }
  EXPECT_EQ(standIn->WaitExit(kBoundMs), 0u) << "the stand-in did not end as it should";

  std::vector<std::string> log;
  for (const std::string& line : row.log) log.push_back(Replaced(line, "{dir}", dir));
  logged = StandInLog(folder);
  EXPECT_TRUE(LinesMatch(log, logged)) << "expected:\n" << Joined(log) << "logged:\n" << Joined(logged);

  const std::vector<std::string> files = FilesBelow(dir);
  std::vector<std::string> expectedFiles;
  for (const std::string& file : row.files) expectedFiles.push_back(Replaced(file, "{dir}", dir));
  expectedFiles = WithIndexBesideHistory(expectedFiles);  // sorted, as the listing is
  EXPECT_EQ(files, expectedFiles) << "found:\n" << Joined(files);

  const auto page = folder.Read("Saved\\KembroHistory.html");
  const std::vector<std::string> entries = page ? HistoryEntries(*page) : std::vector<std::string>{};
  EXPECT_TRUE(LinesMatch(row.history, entries)) << "expected:\n" << Joined(row.history) << "found:\n" << Joined(entries);
}

void RunTable(const char* test, const std::vector<MisbehavingCase>& rows) {
  int index = 0;
  for (const MisbehavingCase& row : rows) {
    SCOPED_TRACE(row.name);
    ProgramFolder folder(std::string("hang-") + test + "-" + std::to_string(index++));
    RunMisbehaving(folder, row);
  }
}

std::vector<std::string> Lines(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

const std::string kPage = "{dir}Saved\\Hang page.html";
const std::string kPngQuick = "/format=png /method=quick /url=''http://example.com/bad.html''";
// A browser window that is minimised and stops handling messages right after it started Kembro,
// with no dialog of its own.
const StandInSettings kMinimisedHung = {{"Minimized", "1"}, {"MainHangMs", "0"}, {"Dialogs", "0"}};
// The dialog's log up to the type chosen, for a browser that proposes nothing.
const std::vector<std::string> kTyped = Lines({"dialog \"Save As\"", "name \"Hang page\""}, Selecting(1));

TEST(ABrowserThatStopsAnswering, KembroEndsWithinItsTimeOutAndRecordsNothing) {
  RunTable("answer", {
      {.name = "the name box never answers WM_GETTEXT",
       .standIn = {{"Hang", "name-read"}},
       .log = {"dialog \"Save As\"", "hang read name", "kembro exit 0", "cancelled"},
       .from = "hang read name"},
      {.name = "nor WM_SETTEXT with the page name",
       .standIn = {{"Hang", "name-set"}},
       .log = {"dialog \"Save As\"", "hang name \"Hang page\"", "kembro exit 0", "cancelled"},
       .from = "hang name \"Hang page\""},
      {.name = "the type box never answers CB_SETCURSEL",
       .standIn = {{"Hang", "type-select"}},
       .log = {"dialog \"Save As\"", "name \"Hang page\"", "hang select 0", "kembro exit 0", "cancelled"},
       .from = "hang select 0"},
      {.name = "the name box never answers WM_SETTEXT with the path",
       .standIn = {{"Hang", "name-set"}, {"HangAt", "2"}},
       .log = Lines(kTyped, {"hang name \"" + kPage + "\"", "kembro exit 0", "cancelled"}),
       .from = "hang name \"" + kPage + "\""},
      {.name = "the Save press never returns (TimeOut 2)", .timeOut = 2,
       .standIn = {{"Hang", "press"}},
       .log = Lines(kTyped, {"name \"" + kPage + "\"", "hang " + PressSaveLine(), "kembro exit 0", "cancelled"}),
       .from = "hang " + PressSaveLine(),
       .timeOuts = 2},
      {.name = "the minimised main window never answers the restore for a png snapshot",
       .arguments = kPngQuick,
       .standIn = kMinimisedHung,
       .log = {"hang main window", "kembro exit 0"},
       .from = "hang main window",
       .timeOuts = 2},
      {.name = "the system dialog's own box about a path it refuses holds the Save press",
       .arguments = "/format=html /method=quick /path=''Out/Sub''",
       .log = Lines(kTyped, {"name \"{dir}Saved\\Out/Sub\\Hang page.html\"", PressSaveLine(), "kembro exit 0",
                             "closed box \"{any}\"", "cancelled"}),
       .from = PressSaveLine(),
       .timeOuts = 2},
  });
}

TEST(ABrowserThatSavesNothing, NothingIsRecorded) {
  RunTable("nothing", {
      {.name = "the dialog closes with OK and writes nothing",
       .standIn = {{"WriteSaves", "0"}},
       .log = Lines(kTyped, {"name \"" + kPage + "\"", PressSaveLine(), "wrote nothing " + kPage, "kembro exit 0"}),
       .from = "wrote nothing " + kPage},
      {.name = "a path option naming a file",
       .arguments = "/format=html /method=quick /path=''{dir}blocker''",
       .before = {"blocker"},
       .log = Lines(kTyped, {"name \"{dir}blocker\\Hang page.html\"", PressSaveLine(), "failed {any}", "kembro exit 0"}),
       .from = "failed {any}",
       .files = {"blocker"}},
      {.name = "a share that cannot be reached",
       .arguments = "/format=html /method=quick /path=''\\\\nosuchserver\\share''",
       .log = Lines(kTyped, {"name \"\\\\nosuchserver\\share\\Hang page.html\"", PressSaveLine(), "failed {any}",
                             "kembro exit 0"}),
       .from = "failed {any}"},
      {.name = "the page written after the time-out is there, but not recorded",
       .standIn = {{"WriteAfterMs", "2000"}},
       .log = Lines(kTyped, {"name \"" + kPage + "\"", PressSaveLine(), "saved " + kPage, "kembro exit 0"}),
       .from = PressSaveLine(),
       .files = {"Saved\\Hang page.html", "Saved\\Hang page_files\\page.css"}},
      {.name = "the page written within the time-out is recorded",
       .standIn = {{"WriteAfterMs", "400"}},
       .log = Lines(kTyped, {"name \"" + kPage + "\"", PressSaveLine(), "saved " + kPage, "kembro exit 0"}),
       .from = PressSaveLine(),
       .files = {"Saved\\Hang page.html", "Saved\\Hang page_files\\page.css", "Saved\\KembroHistory.html",
                 "Saved\\descript.ion"},
       .history = {"Hang page|Hang%20page.html"}},
  });
}

TEST(ABrowserThatStopsAnswering, AMethodAllThatHungLeavesTheNextOneFree) {
  const std::vector<std::string> nudge = {"hotkey", "disable", "enable"};
  const std::string all = "/format=html /method=all";
  ProgramFolder hung("hang-all-hung");
  {
    SCOPED_TRACE("the hung run");
    RunMisbehaving(hung, {.name = "hung", .arguments = all, .standIn = {{"Hang", "name-read"}},
                     .log = Lines(Lines({"dialog \"Save As\""}, nudge), {"hang read name", "kembro exit 0", "cancelled"}),
                     .from = "hang read name"});
  }
  ProgramFolder next("hang-all-next");
  {
    SCOPED_TRACE("the next run");
    RunMisbehaving(next, {.name = "next", .arguments = all,
                     .log = Lines(Lines(Lines({"dialog \"Save As\""}, nudge), {"name \"Hang page\""}),
                                  Lines(Selecting(1), {"name \"" + kPage + "\"", PressSaveLine(), "saved " + kPage,
                                                       "kembro exit 0"})),
                     .from = "saved " + kPage,
                     .files = {"Saved\\Hang page.html", "Saved\\Hang page_files\\page.css", "Saved\\KembroHistory.html"},
                     .history = {"Hang page|Hang%20page.html"}});
  }
}

// Method "all" holds the single-instance lock for as long as it runs: a browser that hangs
// outside its dialog's messages (at the WM_ENABLE of the nudge's EnableWindow, disabling or
// enabling; at the restore of its minimised window for a snapshot) must not keep Kembro, and
// with it that lock, past its time-out. The next method "all" then saves as usual.
TEST(ABrowserThatStopsAnswering, AMethodAllHungOutsideTheDialogsMessagesLeavesTheNextOneFree) {
  const std::string all = "/format=html /method=all";
  const std::vector<MisbehavingCase> hungRuns = {
      {.name = "the dialog never answers the WM_ENABLE that disables it", .arguments = all,
       .standIn = {{"Hang", "enable"}},
       .log = {"dialog \"Save As\"", "hotkey", "hang disable", "kembro exit 0", "cancelled"},
       .from = "hang disable"},
      {.name = "nor the one that enables it again", .arguments = all,
       .standIn = {{"Hang", "enable"}, {"HangAt", "2"}},
       .log = {"dialog \"Save As\"", "hotkey", "disable", "hang enable", "kembro exit 0", "cancelled"},
       .from = "hang enable"},
      {.name = "the minimised main window never answers the restore for a png snapshot",
       .arguments = "/format=png /method=all /url=''http://example.com/bad.html''",
       .standIn = kMinimisedHung,
       .log = {"hang main window", "kembro exit 0"},
       .from = "hang main window",
       .timeOuts = 2},
  };
  const MisbehavingCase next = {
      .name = "next", .arguments = all,
      .log = Lines(Lines(Lines({"dialog \"Save As\""}, {"hotkey", "disable", "enable"}), {"name \"Hang page\""}),
                   Lines(Selecting(1), {"name \"" + kPage + "\"", PressSaveLine(), "saved " + kPage, "kembro exit 0"})),
      .from = "saved " + kPage,
      .files = {"Saved\\Hang page.html", "Saved\\Hang page_files\\page.css", "Saved\\KembroHistory.html"},
      .history = {"Hang page|Hang%20page.html"}};
  int index = 0;
  for (const MisbehavingCase& hung : hungRuns) {
    SCOPED_TRACE(hung.name);
    ProgramFolder hungFolder("hang-all-outside-" + std::to_string(index));
    {
      SCOPED_TRACE("the hung run");
      RunMisbehaving(hungFolder, hung);
    }
    ProgramFolder nextFolder("hang-all-outside-next-" + std::to_string(index++));
    {
      SCOPED_TRACE("the next run");
      RunMisbehaving(nextFolder, next);
    }
  }
}

}  // namespace
}  // namespace kembro::e2e
