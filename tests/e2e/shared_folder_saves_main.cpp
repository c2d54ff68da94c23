// kembro_shared_folder_saves.exe: page-file saves of two machines at one moment into one
// quick-save folder on a network share. The rig runs it twice at once (scripts/wine-rig pair):
// as the first machine, which holds the test and its checks, and with --second as the second
// machine, in a Wine prefix of its own whose wineserver is not the first one's (so the named
// locks of one never meet the other's, as between two computers), with drive S: of both the
// one host folder. Each machine has its own program folder on its own C:, its own stand-in
// browser window and its own page files, and both save into S:\Saved. In each round both
// machines start their Kembro.exe suspended, tell each other through files in S:\talk, and let
// them all go together; afterwards every saved page, every history row and every description
// line must be there once, and nothing else: no page file left, no temporary file, no work or
// backup copy of the history page, no lock file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/saved_pages.h"
#include "lib/standin.h"
#include "platform/win32/file_system_win32.h"

namespace kembro::e2e {
namespace {

constexpr int kRounds = 3;
constexpr int kPerMachine = 10;
constexpr char kTitle[] = "Shared page";
const std::string kSaved = "S:\\Saved\\";
const std::string kTalk = "S:\\talk\\";
// The lock waits of a run are bounded by its time-out; a round stays well inside it.
constexpr char kSettings[] =
    "[Main]\r\nQuickSaveDir=S:\\Saved\r\nTimeOut=30\r\nCheckParent=0\r\nDescription=1\r\n";

// The pages of one machine (1 or 2) in one round (from 1): numbers of their own, the first
// machine's ten, then the second's, round after round.
int FirstPage(int machine, int round) { return (round - 1) * 2 * kPerMachine + (machine - 1) * kPerMachine + 1; }

// Tells the other machine `word` (a file of that name in S:\talk): written under another
// name and then moved there, so that it is never seen half written.
bool Say(const std::string& word, const std::string& text = "") {
  Win32FileSystem fs;
  fs.CreateFolder(kTalk);
  return fs.WriteWhole(kTalk + word + ".part", text) && fs.MoveReplacing(kTalk + word + ".part", kTalk + word);
}

// What the other machine said as `word`, once it said it within the bound; nothing else.
std::optional<std::string> Await(const std::string& word) {
  Win32FileSystem fs;
  for (const DWORD start = GetTickCount(); GetTickCount() - start < kManySavesBoundMs; Sleep(1)) {
    if (fs.IsFile(kTalk + word)) return fs.ReadWhole(kTalk + word);
  }
  return std::nullopt;
}

std::string RoundWord(const char* what, int round) { return std::string(what) + "-" + std::to_string(round); }

// The stand-in browser's window of this machine, shown until it goes, beside which every
// Kembro.exe of the machine runs (each finds it as a browser window of any process).
class BrowserWindow {
 public:
  explicit BrowserWindow(const ProgramFolder& folder) {
    standIn_ = StartStandIn(folder, {{"Title", kTitle}, {"Start", "none"}, {"TimeOutMs", "300000"}});
    if (standIn_) {
      window_ = WaitForWindow(standIn_->id(), "OpWindow", (std::string(kTitle) + " - Opera").c_str(), kBoundMs);
    }
  }
  ~BrowserWindow() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (standIn_) standIn_->WaitExit(kBoundMs);
  }
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  bool shown() const { return window_ != nullptr; }

 private:
  std::optional<Process> standIn_;
  HWND window_ = nullptr;
};

// One machine: its program folder, its browser window, and its Kembro.exe of one round,
// started suspended.
class Machine {
 public:
  explicit Machine(int number)
      : number_(number), folder_("shared-folder-" + std::to_string(number)),
        written_(folder_.Write("Kembro.ini", kSettings)), browser_(folder_) {}

  bool ready() const { return written_ && browser_.shown(); }
  const ProgramFolder& folder() const { return folder_; }

  // Writes the page files of the round, each a page file of its own as the browser hands it
  // over, with its address in its settings comment, and starts a Kembro.exe for each,
  // suspended. The count of those started.
  size_t Prepare(int round) {
    processes_.clear();
    for (int n = FirstPage(number_, round); n < FirstPage(number_, round) + kPerMachine; ++n) {
      const std::string file = "pages\\page" + std::to_string(n) + ".html";
      if (!folder_.Write(file, "<html><!-- Kembro settings /method=quick /url=''" + PageUrl(n) +
                                   "'' --><body>page " + std::to_string(n) + "</body></html>")) {
        continue;
      }
      auto process = Process::StartSuspended("\"" + folder_.exe() + "\" \"" + folder_.path() + file + "\"",
                                             folder_.path());
      if (process) processes_.push_back(std::move(*process));
    }
    return processes_.size();
  }

  // Lets them all go and waits for each to end: the count of those that ended within the bound.
  size_t Run() {
    for (Process& process : processes_) process.Resume();
    size_t ended = 0;
    const DWORD start = GetTickCount();
    for (const Process& process : processes_) {
      const DWORD spent = GetTickCount() - start;
      if (process.WaitExit(spent < kManySavesBoundMs ? kManySavesBoundMs - spent : 0)) ++ended;
    }
    return ended;
  }

  size_t PageFilesLeft() const { return Listing(folder_.path() + "pages\\").size(); }

 private:
  int number_;
  ProgramFolder folder_;
  bool written_;
  BrowserWindow browser_;
  std::vector<Process> processes_;
};

// What a machine reports of its round: how many of its runs ended, and page files left.
std::string RoundReport(size_t ended, size_t pageFilesLeft) {
  return "ended " + std::to_string(ended) + " of " + std::to_string(kPerMachine) + ", page files left " +
         std::to_string(pageFilesLeft);
}

// The second machine: its rounds, each begun when the first machine says so, and each
// reported when done. 0 when every round was had.
int RunSecondMachine() {
  Machine machine(2);
  if (!machine.ready()) {
    std::printf("second machine: no program folder or browser window\n");
    return 1;
  }
  for (int round = 1; round <= kRounds; ++round) {
    const size_t started = machine.Prepare(round);
    if (!Say(RoundWord("ready", round)) || !Await(RoundWord("go", round))) {
      std::printf("second machine: round %d was not begun\n", round);
      return 1;
    }
    const size_t ended = started == kPerMachine ? machine.Run() : 0;
    const std::string report = RoundReport(ended, machine.PageFilesLeft());
    std::printf("second machine, round %d: %s\n", round, report.c_str());
    if (!Say(RoundWord("done", round), report)) return 1;
  }
  return 0;
}

void ExpectEveryPageOnce(int pages) { e2e::ExpectEveryPageOnce(kSaved, kTitle, pages); }

TEST(SharedFolderSaves, PageFileQuickSavesOfTwoMachinesAtOnceKeepEveryPageRowAndLine) {
  Win32FileSystem fs;
  ASSERT_TRUE(fs.IsFolder("S:\\")) << "the rig's share (scripts/wine-rig share)";
  fs.CreateFolder(kSaved);
  Machine machine(1);
  ASSERT_TRUE(machine.ready());
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(machine.Prepare(round), static_cast<size_t>(kPerMachine));
    ASSERT_TRUE(Await(RoundWord("ready", round))) << "the second machine is ready";
    ASSERT_TRUE(Say(RoundWord("go", round)));
    EXPECT_EQ(machine.Run(), static_cast<size_t>(kPerMachine)) << "runs of this machine that ended";
    EXPECT_EQ(machine.PageFilesLeft(), 0u) << "page files left on this machine";
    EXPECT_EQ(Await(RoundWord("done", round)), RoundReport(kPerMachine, 0)) << "the second machine's round";
    ExpectEveryPageOnce(round * 2 * kPerMachine);
  }
}

}  // namespace
}  // namespace kembro::e2e

// With --second first, the second machine's part; else the test, on the first machine.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--second") return kembro::e2e::RunSecondMachine();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
