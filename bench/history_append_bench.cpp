// AddHistoryEntry on a history page of 50,000 entries, against one plain copy of that page
// file, on real files (a folder under the system's temporary folder). Ends with
//   ratio history-append-50k <append time / copy time>
//   ratio history-append-reverse-50k <the same with reverseOrder>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "records/history_page.h"
#include "support/disk_file_system.h"

namespace {

using namespace kembro;

std::string ReadTemplate() {
  std::ifstream in(std::string(KEMBRO_SOURCE_DIR) + "/res/kembro_history.html", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr int kEntries = 50000;
constexpr int kEntriesPerDay = 100;
const std::string kQuick = "C:\\Q\\";
const std::string kPage = kQuick + kHistoryFileName;

// A page of 50,000 entries in 500 day sections, laid out exactly as the writer lays it out.
std::string BigPage(const std::string& templateText) {
  const std::string closing = std::string(kHistoryClosingLine) + "\r\n";
  std::string page = templateText.substr(0, templateText.size() - closing.size());
  char text[160];
  for (int day = 0; day < kEntries / kEntriesPerDay; ++day) {
    std::snprintf(text, sizeof text, "<h2>Monday %02d.%02d.%04d</h2>\r\n<table>\r\n", day % 28 + 1,
                  day / 28 % 12 + 1, 2000 + day / 336);
    page += text;
    for (int i = 0; i < kEntriesPerDay; ++i) {
      const int n = day * kEntriesPerDay + i;
      std::snprintf(text, sizeof text, "%02d:%02d:%02d", i / 60 % 24, i % 60, n % 60);
      const std::string time = text;
      std::snprintf(text, sizeof text, "Article number %d about something worth reading again", n);
      const std::string title = text;
      std::snprintf(text, sizeof text, "https://news.example.com/section-%d/2024/article-%d.html", n % 37, n);
      const std::string address = text;
      page += HistoryEntryRow(time, HistoryLink(kQuick + "news.example.com\\" + title + ".html", kQuick),
                              title, address);
      page += "\r\n";
    }
    page += "</table>\r\n";
  }
  return page + closing;
}

// The page on the disk, in a scratch folder that goes with the bench.
struct Bench {
  DiskFileSystem fs;
  HistoryEnvironment env;

  Bench() : env{ReadTemplate(), "Monday 01.01.2000", "12:00:00"} {
    fs.CreateFolder("C:\\Q");
    Reset();
  }
  void Reset() { fs.WriteWhole(kPage, BigPage(env.templateText)); }
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

void BM_PlainCopy(benchmark::State& state) {
  Bench& b = TheBench();
  for (auto _ : state) b.fs.Copy(kPage, kQuick + "copy.html", true);
  state.counters["bytes"] = static_cast<double>(*b.fs.Size(kPage));
}

void BM_AddHistoryEntry(benchmark::State& state) {
  Bench& b = TheBench();
  const bool reverse = state.range(0) != 0;
  b.Reset();
  for (auto _ : state) {
    const HistoryResult r = AddHistoryEntry(
        b.fs, b.env, {"Another article", kQuick + "Another article.html", "https://news.example.com/another"},
        kQuick, reverse);
    if (r != HistoryResult::Recorded) state.SkipWithError("not recorded");
  }
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddHistoryEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median real time of every benchmark, by name.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // No colours: the figure lines that follow must begin their lines.
  MedianReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double copy = reporter.medians["BM_PlainCopy/"];
  if (copy > 0) {
    char line[96];
    std::snprintf(line, sizeof line, "ratio history-append-50k %.2f\n", reporter.medians["BM_AddHistoryEntry/0"] / copy);
    reporter.GetOutputStream() << line;
    std::snprintf(line, sizeof line, "ratio history-append-reverse-50k %.2f\n",
                  reporter.medians["BM_AddHistoryEntry/1"] / copy);
    reporter.GetOutputStream() << line << std::flush;
  }
  benchmark::Shutdown();
  return 0;
}
