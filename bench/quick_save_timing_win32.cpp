// kembro_quick_save_timing.exe [runs]: one quick html save, again and again, under Wine: the
// stand-in browser shows its page and its Save dialog, then the real Kembro.exe (of the e2e
// runner's build) is launched with TimeOut 1 and saves it; the time from Kembro's launch to the
// end of its process is read from the system's own process times. The dialog is in the
// foreground before the launch, so that the job's first look finds it and the job sleeps
// exactly the pauses of the in-memory run (quick_save_pauses_bench.cpp); to launch Kembro
// after the dialog, this runner does it, with CheckParent=0. After one run to warm up, prints
//   ms quick-save <median of the runs>
// and ends with 1 when a run did not save exactly as it should.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "lib/e2e.h"
#include "lib/standin.h"
#include "platform/win32/scoped_win32.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kBoundMs = 30000;

double Milliseconds(const FILETIME& from, const FILETIME& to) {
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(to) - ticks(from)) / 10000.0;
}

// The stand-in's Save dialog once it is the foreground window; null at the bound.
HWND WaitForForegroundDialog(DWORD standIn) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < kBoundMs; Sleep(1)) {
    HWND window = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == standIn && IsWindowVisible(window) && ClassName(window) == "#32770") return window;
  }
  return nullptr;
}

// One save: Kembro's lifetime in milliseconds, or nothing when it did not save as it should.
std::optional<double> TimeOneSave() {
  ProgramFolder folder("bench-quick-save");
  if (!folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=Saved\r\nTimeOut=1\r\nCheckParent=0\r\n")) {
    return std::nullopt;
  }
  auto standIn = StartStandIn(folder, {{"Title", "Bench page"}, {"Start", "none"}, {"Dialogs", "1"}, {"DelayMs", "0"},
                                       {"TimeOutMs", "20000"}});
  if (!standIn) return std::nullopt;
  HWND browser = WaitForWindow(standIn->id(), "OpWindow", "Bench page - Opera", kBoundMs);
  if (!browser || !WaitForForegroundDialog(standIn->id())) return std::nullopt;
  auto kembro = Process::Start("\"" + folder.exe() + "\" /format=html /method=quick /url=''http://example.com/page.html''",
                               folder.path());
  if (!kembro || !kembro->WaitExit(kBoundMs)) return std::nullopt;
  FILETIME created, exited, kernel, user;
  const bool timed = GetProcessTimes(kembro->handle(), &created, &exited, &kernel, &user) != FALSE;
  PostMessageA(browser, WM_CLOSE, 0, 0);
  standIn->WaitExit(kBoundMs);
  const std::string saved = "saved " + folder.path() + "Saved\\Bench page.html";
  const std::vector<std::string> log = StandInLog(folder);
  if (!timed || std::find(log.begin(), log.end(), saved) == log.end() || !folder.Exists("Saved\\KembroHistory.html")) {
    std::fprintf(stderr, "quick-save: the run did not save:\n%s", Joined(log).c_str());
    return std::nullopt;
  }
  return Milliseconds(created, exited);
}

}  // namespace
}  // namespace kembro::e2e

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  if (!kembro::e2e::TimeOneSave()) return 1;  // the first start of everything is slower
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto ms = kembro::e2e::TimeOneSave();
    if (!ms) return 1;
    times.push_back(*ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("ms quick-save %.0f\n", times[times.size() / 2]);
  return 0;
}
