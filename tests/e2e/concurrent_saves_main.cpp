// kembro_concurrent_saves.exe: saves that run at one moment, as a double click on the
// browser's Kembro button or two windows saving together make them. Every Kembro.exe (and
// every history writer) of a round is started suspended and then all are let go together; the
// round is over when each has ended. Afterwards every saved page, every history row and every
// description line must be there once, and nothing else: no page file left, no temporary file,
// no work or backup copy of the history page.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/dialogs.h"
#include "lib/e2e.h"
#include "lib/record_files.h"
#include "lib/saved_pages.h"
#include "lib/standin.h"
#include "lib/system_texts.h"
#include "platform/win32/file_system_win32.h"

namespace kembro::e2e {
namespace {

constexpr char kTitle[] = "Concurrent page";
// The lock waits of a run are bounded by its time-out; a round of thirty on a busy machine
// stays well inside it.
constexpr char kSettings[] =
    "[Main]\r\nQuickSaveDir=Saved\r\nTimeOut=30\r\nCheckParent=0\r\nDescription=1\r\n";

// Starts every command line suspended, lets them all go, and waits for each to end. The
// count of processes that ended within the bound.
size_t RunAtOnce(const std::vector<std::string>& commandLines, const std::string& folder) {
  std::vector<Process> processes;
  for (const std::string& line : commandLines) {
    auto process = Process::StartSuspended(line, folder);
    EXPECT_TRUE(process.has_value()) << line;
    if (process) processes.push_back(std::move(*process));
  }
  for (Process& process : processes) process.Resume();
  size_t ended = 0;
  const DWORD start = GetTickCount();
  for (const Process& process : processes) {
    const DWORD spent = GetTickCount() - start;
    if (process.WaitExit(spent < kManySavesBoundMs ? kManySavesBoundMs - spent : 0)) ++ended;
  }
  return ended;
}

// The stand-in browser's window, shown until the test closes it, beside which every Kembro.exe
// of the test runs (each finds it as a browser window of any process, CheckParent=0).
class BrowserWindow {
 public:
  BrowserWindow(const ProgramFolder& folder, StandInSettings settings) {
    settings.insert(settings.begin(), {{"Title", kTitle}, {"Start", "none"}, {"TimeOutMs", "120000"}});
    standIn_ = StartStandIn(folder, settings);
    if (standIn_) {
      window_ = WaitForWindow(standIn_->id(), "OpWindow", (std::string(kTitle) + " - Opera").c_str(), kBoundMs);
    }
  }
  ~BrowserWindow() { Close(); }
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  bool shown() const { return window_ != nullptr; }
  DWORD process() const { return standIn_ ? standIn_->id() : 0; }
  void Close() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (standIn_) standIn_->WaitExit(kBoundMs);
    window_ = nullptr;
  }

 private:
  std::optional<Process> standIn_;
  HWND window_ = nullptr;
};

// One round of page-file quick saves into the folder's quick-save folder, pages first to
// first + count - 1, each a page file of its own as the browser hands it over, with its
// address in its settings comment.
void PageFileRound(const ProgramFolder& folder, int first, int count) {
  std::vector<std::string> lines;
  for (int n = first; n < first + count; ++n) {
    const std::string file = "pages\\page" + std::to_string(n) + ".html";
    ASSERT_TRUE(folder.Write(file, "<html><!-- Kembro settings /method=quick /url=''" + PageUrl(n) +
                                       "'' --><body>page " + std::to_string(n) + "</body></html>"));
    lines.push_back("\"" + folder.exe() + "\" \"" + folder.path() + file + "\"");
  }
  EXPECT_EQ(RunAtOnce(lines, folder.path()), lines.size());
}

// Every page of 1 .. pages saved once, and no page file left.
void ExpectEveryPageOnce(const ProgramFolder& folder, int pages) {
  e2e::ExpectEveryPageOnce(folder.path() + "Saved\\", kTitle, pages);
  EXPECT_EQ(Listing(folder.path() + "pages\\"), std::vector<std::string>{}) << "page files left";
}

TEST(ConcurrentSaves, PageFileQuickSavesOfTenThenThirtyAtOnceKeepEveryPageRowAndLine) {
  ProgramFolder folder("concurrent-page-files");
  ASSERT_TRUE(folder.Write("Kembro.ini", kSettings));
  BrowserWindow browser(folder, {});
  ASSERT_TRUE(browser.shown());
  PageFileRound(folder, 1, 10);
  ExpectEveryPageOnce(folder, 10);
  PageFileRound(folder, 11, 30);
  ExpectEveryPageOnce(folder, 40);
}

// A busy folder: ten page-file saves at once onto a history of about 50 MB with TimeOut=1, where
// each history write takes longer than the time-out. Each run waits for the folder as long as
// another run can hold it, and every page is saved and recorded; no page file is left.
TEST(ConcurrentSaves, TenPageFilesAtOnceOntoALargeHistoryEachWaitTheirTurn) {
  ProgramFolder folder("concurrent-large-history");
  ASSERT_TRUE(folder.Write("Kembro.ini",
                           "[Main]\r\nQuickSaveDir=Saved\r\nTimeOut=1\r\nCheckParent=0\r\nDescription=1\r\n"));
  BrowserWindow browser(folder, {});
  ASSERT_TRUE(browser.shown());
  // One save makes the history; its row, copied, makes it large.
  PageFileRound(folder, 0, 1);
  Win32FileSystem fs;
  const std::string historyPath = folder.path() + "Saved\\KembroHistory.html";
  std::string history = fs.ReadWhole(historyPath).value_or("");
  const size_t rowAt = history.find("<tr><td>");
  const size_t rowEnd = history.find("</td></tr>\r\n", rowAt);
  ASSERT_TRUE(rowAt != std::string::npos && rowEnd != std::string::npos) << history;
  const std::string row = history.substr(rowAt, rowEnd + 12 - rowAt);
  std::string rows;
  while (rows.size() < 50u * 1024 * 1024) rows += row;
  history.insert(rowAt, rows);
  ASSERT_TRUE(fs.WriteWhole(historyPath, history));

  PageFileRound(folder, 1, 10);
  const std::string saved = folder.path() + "Saved\\";
  const std::string after = fs.ReadWhole(historyPath).value_or("");
  const std::string list = fs.ReadWhole(saved + "descript.ion").value_or("");
  EXPECT_EQ(Listing(folder.path() + "pages\\"), std::vector<std::string>{}) << "page files left";
  std::vector<std::string> names = Listing(saved);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& name) { return name.rfind(kTitle, 0) == 0; }),
              names.end());
  EXPECT_EQ(names, WithIndexBesideHistory({"KembroHistory.html", "descript.ion"})) << "no copy left behind";
  EXPECT_EQ(Occurrences(list, "\r\n"), 11u) << "description lines";
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(PageUrl(n));
    EXPECT_EQ(Occurrences(after, PageUrl(n) + "</a>"), 1u) << "its history row";
    EXPECT_EQ(Occurrences(list, " " + PageUrl(n) + "\r\n"), 1u) << "its description line";
  }
}

TEST(ConcurrentSaves, ThirtyHistoryWritersAtOnceKeepEveryRow) {
  ProgramFolder folder("concurrent-history");
  std::vector<std::string> lines;
  for (int n = 1; n <= 30; ++n) {
    const std::string name = "page" + std::to_string(n) + ".html";
    ASSERT_TRUE(folder.Write("Q\\" + name, PageBody(n)));
    lines.push_back("\"" + HistoryWriterPath() + "\" \"" + folder.path() + "Q\" \"Title " + std::to_string(n) + "\" \"" +
                    folder.path() + "Q\\" + name + "\" \"" + PageUrl(n) + "\"");
  }
  EXPECT_EQ(RunAtOnce(lines, folder.path()), lines.size());
  const std::string history = folder.Read("Q\\KembroHistory.html").value_or("");
  std::printf("30 history writers: %zu history rows\n", Occurrences(history, "<tr><td>"));
  EXPECT_EQ(Occurrences(history, "<tr><td>"), 30u) << "history rows";
  for (int n = 1; n <= 30; ++n) {
    EXPECT_EQ(Occurrences(history, Href("page" + std::to_string(n) + ".html")), 1u) << "row of page " << n;
  }
  // The history writer records in the page alone: the index beside it is the save job's.
  std::vector<std::string> expected = {"KembroHistory.html"};
  for (int n = 1; n <= 30; ++n) expected.push_back("page" + std::to_string(n) + ".html");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(folder.path() + "Q\\"), expected);
}

TEST(ConcurrentSaves, TwoRunsForOneSaveDialogSaveAndRecordItOnce) {
  ProgramFolder folder("concurrent-one-dialog");
  ASSERT_TRUE(folder.Write("Kembro.ini", kSettings));
  BrowserWindow browser(folder, {{"Dialogs", "1"}, {"DelayMs", "0"}});
  ASSERT_TRUE(browser.shown());
  ASSERT_NE(WaitForForegroundDialog(browser.process(), /*pollMs=*/10), nullptr);
  const std::string line = "\"" + folder.exe() + "\" /format=html /method=quick /url=''" + PageUrl(1) + "''";
  EXPECT_EQ(RunAtOnce({line, line}, folder.path()), 2u);
  browser.Close();
  const std::vector<std::string> log = StandInLog(folder);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("saved ", 0) == 0; }), 1)
      << Joined(log);
  EXPECT_EQ(std::count(log.begin(), log.end(), PressSaveLine()), 1) << Joined(log);
  const std::string history = folder.Read("Saved\\KembroHistory.html").value_or("");
  const std::string list = folder.Read("Saved\\descript.ion").value_or("");
  std::printf("one dialog, two runs: %zu saved, %zu history rows, %zu description lines\n",
              static_cast<size_t>(std::count_if(log.begin(), log.end(),
                                                [](const std::string& l) { return l.rfind("saved ", 0) == 0; })),
              Occurrences(history, "<tr><td>"), Occurrences(list, "\r\n"));
  EXPECT_EQ(Occurrences(history, "<tr><td>"), 1u) << "history rows";
  EXPECT_EQ(folder.Read("Saved\\descript.ion"), "\"" + std::string(kTitle) + ".html\" " + PageUrl(1) + "\r\n");
}

// Two browsers saving one page into one folder at once, each writing its page 1.5 s after its
// Save press: the run that names its save second waits until the first one's file is there and
// recorded, then takes the next free name; both pages are saved, each recorded once. The second
// browser's dialog comes at several moments of the first save (around its press, and while its
// page is not written yet).
TEST(ConcurrentSaves, TwoBrowsersSavingOnePageIntoOneFolderKeepBothPages) {
  const std::string page = "Same page";
  for (int secondAfterMs : {500, 900, 1300}) {
    SCOPED_TRACE("the second dialog after " + std::to_string(secondAfterMs) + " ms");
    ProgramFolder folder("concurrent-two-browsers-" + std::to_string(secondAfterMs));
    ASSERT_TRUE(folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=Saved\r\nTimeOut=4\r\nDescription=1\r\n"));
    const auto browser = [&](const std::string& name, int delayMs) {
      return StartStandIn(folder,
                          {{"Title", page}, {"Arguments", "/format=html /method=quick /url=''http://example.com/" +
                                                              name + "''"},
                           {"Dialogs", "1"}, {"DelayMs", std::to_string(delayMs)}, {"WriteAfterMs", "1500"},
                           {"TimeOutMs", "60000"}},
                          name);
    };
    auto first = browser("first", 100);
    auto second = browser("second", secondAfterMs);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->WaitExit(kManySavesBoundMs), std::optional<DWORD>(0));
    EXPECT_EQ(second->WaitExit(kManySavesBoundMs), std::optional<DWORD>(0));

    std::set<std::string> saved;
    for (const char* name : {"first", "second"}) {
      const std::vector<std::string> log = StandInLog(folder, name);
      const auto line = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("saved ", 0) == 0; });
      ASSERT_NE(line, log.end()) << name << " saved nothing\n" << Joined(log);
      saved.insert(line->substr(6));
    }
    const std::string quick = folder.path() + "Saved\\";
    EXPECT_EQ(saved, (std::set<std::string>{quick + page + ".html", quick + page + "_1.html"}));
    const std::string history = folder.Read("Saved\\KembroHistory.html").value_or("");
    EXPECT_EQ(Occurrences(history, "<tr><td>"), 2u) << "history rows";
    EXPECT_EQ(Occurrences(history, Href(page + ".html")), 1u);
    EXPECT_EQ(Occurrences(history, Href(page + "_1.html")), 1u);
    const std::string list = folder.Read("Saved\\descript.ion").value_or("");
    EXPECT_EQ(Occurrences(list, "\r\n"), 2u) << list;
    EXPECT_EQ(Occurrences(list, "\"" + page + ".html\" "), 1u) << list;
    EXPECT_EQ(Occurrences(list, "\"" + page + "_1.html\" "), 1u) << list;
  }
}

}  // namespace
}  // namespace kembro::e2e
