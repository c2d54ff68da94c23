// kembro_quick_save_timing.exe [runs]: one quick html save, again and again, under Wine: the
// stand-in browser shows its page and its Save dialog, then the real Kembro.exe (of the e2e
// runner's build) is launched with TimeOut 1 and saves it. The page the stand-in writes is one
// of 100 KiB of text in four scripts (BenchPage), and the history is on, so that each save also
// goes into the folder's index of saved pages (a new one in each run's folder, as the first
// save into a folder makes it); the time from Kembro's launch to the
// end of its process is read from the system's own process times. The dialog is in the
// foreground before the launch, so that the job's first look finds it and the job sleeps
// exactly the pauses of the in-memory run (quick_save_pauses_bench.cpp); to launch Kembro
// after the dialog, this runner does it, with CheckParent=0. In each run, once Kembro has
// ended and while the browser's window is still there, the floor program
// (program_floor_win32.cpp, beside this runner) is launched from the same folder and timed the
// same way. The stand-in also tells how long its dialog took to answer Kembro's messages
// (TimeAnswers=1): Kembro waits that long for the browser, as it would for a real one. After
// one run to warm up, prints
//   ms quick-save <median of Kembro's times>
//   ms quick-save-browser <median of the dialog's answering times>
//   ms quick-save-later <median of Kembro's times, saving into a folder that holds an earlier
//                        save's page, history page and index, as every save after a folder's
//                        first (under a name of its own, beside the earlier page)>
//   ms quick-save-later-browser <the answering times of those>
//   ms program-floor <median of the floor program's times>
// and ends with 1, printing none, when a run did not save exactly as it should (the page
// recorded in the history and in the index), the stand-in
// gave no answering time or the floor program did not find the browser's window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/dialogs.h"
#include "lib/e2e.h"
#include "lib/process_times.h"
#include "lib/standin.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"

namespace kembro::e2e {
namespace {

constexpr size_t kPageBytes = 100 * 1024;

// A page of kPageBytes of UTF-8 text in English, Russian, Japanese and Chinese, numbered
// paragraph by paragraph, with the head a browser saves.
std::string BenchPage() {
  static const char* const kSentences[] = {
      "The quick-save folder keeps every page the browser saved, with its history beside it.",
      "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xD0\xB1\xD1\x8B\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB3\xD0"
      "\xBE \xD1\x81\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xB8\xD1\x8F \xD1\x85\xD1"
      "\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82 \xD0\xBA\xD0\xB0\xD0\xB6\xD0\xB4\xD1\x83\xD1\x8E \xD1\x81\xD1"
      "\x82\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x86\xD1\x83.",
      "\xE4\xBF\x9D\xE5\xAD\x98\xE3\x81\x97\xE3\x81\x9F\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8\xE3\x82\x92"
      "\xE6\xA4\x9C\xE7\xB4\xA2\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82",
      "\xE4\xBF\x9D\xE5\xAD\x98\xE7\x9A\x84\xE7\xBD\x91\xE9\xA1\xB5\xE5\x8F\xAF\xE4\xBB\xA5\xE6\x8C\x89"
      "\xE5\x85\xB6\xE4\xB8\xAD\xE7\x9A\x84\xE8\xAF\x8D\xE6\x9F\xA5\xE6\x89\xBE\xE3\x80\x82",
  };
  std::string page =
      "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Bench page</title></head><body>\r\n";
  const std::string end = "</body></html>\r\n";
  for (int n = 0; page.size() + end.size() < kPageBytes; ++n) {
    std::string paragraph = "<p>" + std::to_string(n) + ". ";
    for (int i = 0; i < 4; ++i) paragraph += std::string(kSentences[(n + i) % 4]) + " ";
    paragraph += "</p>\r\n";
    page += paragraph;
  }
  return page + end;
}

struct Times {
  double kembro = 0;
  double browser = 0;
  double floor = 0;
};

// The milliseconds of the log's one "answered <ms> ms in <n> messages" line, or nothing.
std::optional<double> AnsweringTime(const std::vector<std::string>& log) {
  std::optional<double> found;
  for (const std::string& line : log) {
    double ms = 0;
    int messages = 0;
    if (std::sscanf(line.c_str(), "answered %lf ms in %d messages", &ms, &messages) != 2) continue;
    if (found) return std::nullopt;  // one dialog, one line
    found = ms;
  }
  return found;
}

// What an earlier save left in the quick-save folder: its page, its history page and its index.
struct EarlierSave {
  std::string page;
  std::string history;
  std::string index;
};

// One save: Kembro's lifetime, the stand-in's answering time and the floor program's lifetime
// in milliseconds, or nothing when Kembro did not save as it should, the answering time is
// missing or longer than Kembro's life, or the floor program failed. With `earlier`, the
// quick-save folder holds that save's page and records first, as on every save after a folder's first;
// `left`, when given, receives the records this save leaves.
std::optional<Times> TimeOneSave(const EarlierSave* earlier = nullptr, EarlierSave* left = nullptr) {
  ProgramFolder folder("bench-quick-save");
  if (!folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=Saved\r\nTimeOut=1\r\nCheckParent=0\r\nHistory=1\r\n") ||
      !folder.Write("bench-page.html", BenchPage())) {
    return std::nullopt;
  }
  // The earlier page keeps its name, so this save takes a name of its own, as each save after a
  // folder's first does.
  if (earlier && (!folder.Write("Saved\\Bench page.html", earlier->page) ||
                  !folder.Write("Saved\\KembroHistory.html", earlier->history) ||
                  !folder.Write("Saved\\KembroIndex.db", earlier->index))) {
    return std::nullopt;
  }
  auto standIn = StartStandIn(folder, {{"Title", "Bench page"}, {"Start", "none"}, {"Dialogs", "1"}, {"DelayMs", "0"},
                                       {"TimeOutMs", "20000"}, {"TimeAnswers", "1"},
                                       {"SavedPage", folder.path() + "bench-page.html"}});
  if (!standIn) return std::nullopt;
  HWND browser = WaitForWindow(standIn->id(), "OpWindow", "Bench page - Opera", kBoundMs);
  if (!browser || !WaitForForegroundDialog(standIn->id(), /*pollMs=*/1)) return std::nullopt;
  auto kembro = Process::Start("\"" + folder.exe() + "\" /format=html /method=quick /url=''http://example.com/page.html''",
                               folder.path());
  if (!kembro || !kembro->WaitExit(kBoundMs)) return std::nullopt;
  const std::optional<double> kembroTime = Lifetime(*kembro);
  const std::optional<double> floorTime = TimeFloor(folder, "program-floor");
  PostMessageA(browser, WM_CLOSE, 0, 0);
  standIn->WaitExit(kBoundMs);
  // The first save's name is the page's title; a later one's, beside the earlier page, one of
  // its own.
  const std::string first = "saved " + folder.path() + "Saved\\Bench page.html";
  const std::vector<std::string> log = StandInLog(folder);
  const bool savedAsItShould = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return earlier ? line != first && line.starts_with(first.substr(0, first.size() - 5)) && line.ends_with(".html")
                   : line == first;
  });
  if (!kembroTime || !savedAsItShould || !folder.Exists("Saved\\KembroHistory.html") ||
      !folder.Exists("Saved\\KembroIndex.db")) {
    std::fprintf(stderr, "quick-save: the run did not save:\n%s", Joined(log).c_str());
    return std::nullopt;
  }
  const std::optional<double> browserTime = AnsweringTime(log);
  if (!browserTime || *browserTime > *kembroTime) {
    std::fprintf(stderr, "quick-save: the stand-in gave no answering time within Kembro's:\n%s", Joined(log).c_str());
    return std::nullopt;
  }
  if (!floorTime) return std::nullopt;
  if (left) {
    Win32FileSystem fs;
    left->page = fs.ReadWhole(folder.path() + "Saved\\Bench page.html").value_or("");
    left->history = fs.ReadWhole(folder.path() + "Saved\\KembroHistory.html").value_or("");
    left->index = fs.ReadWhole(folder.path() + "Saved\\KembroIndex.db").value_or("");
  }
  return Times{*kembroTime, *browserTime, *floorTime};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace
}  // namespace kembro::e2e

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  kembro::e2e::EarlierSave earlier;
  // The first start of everything is slower; its records are the earlier save of the later runs.
  if (!kembro::e2e::TimeOneSave(nullptr, &earlier)) return 1;
  std::vector<double> kembroTimes, browserTimes, floorTimes, laterTimes, laterBrowserTimes;
  for (int i = 0; i < runs; ++i) {
    const auto times = kembro::e2e::TimeOneSave();
    const auto later = kembro::e2e::TimeOneSave(&earlier);
    if (!times || !later) return 1;
    kembroTimes.push_back(times->kembro);
    browserTimes.push_back(times->browser);
    floorTimes.push_back(times->floor);
    floorTimes.push_back(later->floor);
    laterTimes.push_back(later->kembro);
    laterBrowserTimes.push_back(later->browser);
  }
  std::printf("ms quick-save %.0f\n", kembro::e2e::Median(kembroTimes));
  std::printf("ms quick-save-browser %.1f\n", kembro::e2e::Median(browserTimes));
  std::printf("ms quick-save-later %.0f\n", kembro::e2e::Median(laterTimes));
  std::printf("ms quick-save-later-browser %.1f\n", kembro::e2e::Median(laterBrowserTimes));
  std::printf("ms program-floor %.0f\n", kembro::e2e::Median(floorTimes));
  return 0;
}
