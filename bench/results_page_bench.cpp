// The results page of a find for kFindPageLimit pages found, each with a long title, an
// address and a snippet of marked words: built (ResultsPageHtml) and written (WriteResultsPage,
// on the in-memory file system, so that the figure is the page's own work). Ends with
//   ms find-results-page <mean time of one page built and written>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "fakes/memory_file_system.h"
#include "find/results_page.h"

namespace {

using namespace kembro;

const std::string kQuick = "C:\\Web\\";

FindResults ManyResults() {
  FindResults results;
  results.query = "saved \"page of words\" find*";
  results.total = 12345;
  for (size_t i = 0; i < kFindPageLimit; ++i) {
    FoundPage page;
    page.savedPath = kQuick + "Folder " + std::to_string(i % 7) + "\\Страница № " + std::to_string(i) + " & #100%.html";
    page.title = "Страница № " + std::to_string(i) + ": a title of a saved page, long as titles are <b>";
    page.address = "http://example.com/articles/" + std::to_string(i) + "?a=1&b=2";
    page.day = "среда 20.03.2024";
    page.time = "14:05:09";
    page.fileMissing = i % 50 == 0;
    page.snippet = "about a dozen words of the \x01page of words\x02 text, with a \x01" "finding\x02 or two "
                   "& a < b in them, as the index gives them";
    results.pages.push_back(page);
  }
  return results;
}

double meanMs = 0;

void BM_ResultsPage(benchmark::State& state) {
  const FindResults results = ManyResults();
  MemoryFileSystem fs;
  fs.AddFolder("C:\\Web");
  for (auto _ : state) {
    const std::string html = ResultsPageHtml({results, false, 42, kQuick});
    benchmark::DoNotOptimize(WriteResultsPage(fs, kQuick, html));
  }
  state.SetLabel(std::to_string(ResultsPageHtml({results, false, 42, kQuick}).size()) + " bytes");
}
BENCHMARK(BM_ResultsPage)->Unit(benchmark::kMillisecond);

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) meanMs = run.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("ms find-results-page %.3f\n", meanMs);
  return 0;
}
