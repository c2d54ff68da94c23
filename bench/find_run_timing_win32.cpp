// kembro_find_run_timing.exe [runs]: a find from the command line under Wine, as Opera's
// text-selection item starts it: the real Kembro.exe (of the e2e runner's build) is launched
// with "/find=''lunar landing''" in a folder whose history records 10,000 saved pages, all of
// them read into the index beforehand by "/index" (untimed), a tenth of them holding both
// words. Kembro's time runs from its launch (the system's own process times) until its
// KembroFind.html is written (the page's last-write time); it then asks the shell to open the
// page (a recorder registered for .html files stands in for the browser). In each run, the floor program
// (program_floor_win32.cpp, beside this runner) is launched from the same folder and timed the
// same way, with a window of the browser's class for it to find. After one run to warm up,
// prints
//   ms find-run <median of Kembro's times to the written page>
//   ms find-run-floor <median of the floor program's times>
// and ends with 1, printing none, when the folder could not be made, the index not built, or
// a run did not write a results page that lists the pages found.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/process_times.h"
#include "lib/page_opener.h"
#include "lib/saved_history.h"

namespace kembro::e2e {
namespace {

constexpr int kPages = 10000;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A page of about 2 KiB: its own number's words, and in every tenth page the words searched.
std::string PageText(int n) {
  std::string text = "<html><head><meta charset=\"utf-8\"><title>Page " + std::to_string(n) + "</title></head><body>";
  for (int i = 0; i < 24; ++i) {
    text += "<p>Paragraph " + std::to_string(i) + " of page number" + std::to_string(n) + " about orbits";
    if (n % 10 == 0 && i == 12) text += " and the lunar landing";
    text += ".</p>";
  }
  return text + "</body></html>";
}

// The window the floor program looks for, as the browser's main window would be.
class BrowserWindow {
 public:
  BrowserWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "OpWindow";
    RegisterClassA(&windowClass);
    window_ = CreateWindowA("OpWindow", "Bench - Opera", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                            windowClass.hInstance, nullptr);
  }
  ~BrowserWindow() {
    if (window_) DestroyWindow(window_);
  }
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

 private:
  HWND window_ = nullptr;
};

// The time from Kembro's start to the last write of its results page, for one find; nothing
// when it did not end well or wrote no page that lists the pages found (the newest first).
// The page is written whole under a temporary name and then moved over KembroFind.html, so
// its last-write time is the moment the page was done, on the clock of the process times.
std::optional<double> TimeFind(const ProgramFolder& folder) {
  const std::string page = folder.path() + "Saved\\KembroFind.html";
  DeleteFileA(page.c_str());
  auto kembro = Process::Start("\"" + folder.exe() + "\" /find=''lunar landing''", folder.path());
  const std::optional<DWORD> code = kembro ? kembro->WaitExit(kBoundMs) : std::nullopt;
  const std::optional<std::string> written = folder.Read("Saved\\KembroFind.html");
  if (!code || *code != 0 || !written || written->find("href=\"p9990.html\"") == std::string::npos) {
    std::fprintf(stderr, "find-run: the find wrote no page that lists the pages found\n");
    return std::nullopt;
  }
  FILETIME created, exited, kernel, user;
  WIN32_FILE_ATTRIBUTE_DATA file{};
  if (GetProcessTimes(kembro->handle(), &created, &exited, &kernel, &user) == FALSE ||
      GetFileAttributesExA(page.c_str(), GetFileExInfoStandard, &file) == FALSE) {
    return std::nullopt;
  }
  return Milliseconds(created, file.ftLastWriteTime);
}

bool MakeFolder(const ProgramFolder& folder) {
  if (!folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=Saved\r\nTimeOut=1\r\nHistory=1\r\n")) return false;
  std::vector<SavedPage> pages;
  for (int n = 0; n < kPages; ++n) {
    pages.push_back({"p" + std::to_string(n) + ".html", "Page " + std::to_string(n),
                     "http://example.com/" + std::to_string(n), PageText(n)});
  }
  if (!MakeSavedHistory(folder.path() + "Saved\\", pages)) return false;
  auto index = Process::Start("\"" + folder.exe() + "\" /index", folder.path());
  const std::optional<DWORD> code = index ? index->WaitExit(10 * kManySavesBoundMs) : std::nullopt;
  return code && *code == 0;
}

}  // namespace
}  // namespace kembro::e2e

int main(int argc, char** argv) {
  using namespace kembro::e2e;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  ProgramFolder folder("bench-find-run");
  if (!MakeFolder(folder)) {
    std::fprintf(stderr, "find-run: the folder of %d saved pages and its index could not be made\n", kPages);
    return 1;
  }
  const PageOpener opener(folder.path() + "opened.txt");
  const BrowserWindow browser;
  if (!TimeFind(folder)) return 1;  // the first start of everything is slower
  std::vector<double> findTimes, floorTimes;
  for (int i = 0; i < runs; ++i) {
    const std::optional<double> find = TimeFind(folder);
    const std::optional<double> floor = TimeFloor(folder, "find-run");
    if (!find || !floor) return 1;
    findTimes.push_back(*find);
    floorTimes.push_back(*floor);
  }
  std::printf("ms find-run %.0f\n", Median(findTimes));
  std::printf("ms find-run-floor %.0f\n", Median(floorTimes));
  return 0;
}
