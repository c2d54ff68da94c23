// One quick html save, the save job run whole on the in-memory world: the browser's dialog is
// open when the job first looks (as in the Wine run of scripts/bench, whose stand-in browser
// opens its dialog at once), the records written by the real writers. Ends with
//   ms quick-save-pauses <the milliseconds of every pause the job slept>
// which scripts/bench prints beside the Wine run's wall time ("ms quick-save"), so that the
// program's own work per save shows as their difference (and, set against the Wine run's
// trivial program, as "ratio quick-save-overhead").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/request.h"
#include "app/settings.h"
#include "fakes/memory_converter_run.h"
#include "pause_tally.h"
#include "job/save_job.h"
#include "fakes/memory_clock.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_desktop.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_locks.h"
#include "fakes/memory_page_index.h"
#include "fakes/transcript.h"

namespace {

using namespace kembro;

std::string HistoryTemplate() {
  std::ifstream file(KEMBRO_SOURCE_DIR "/res/kembro_history.html", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class PlainHost : public JobHost {
 public:
  PlainHost() : template_(HistoryTemplate()) {}
  bool ConfirmLowFreeSpace(const std::string&) override { return true; }
  std::optional<std::string> AskSavePath(WindowId, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::string LocalTimeStamp() override { return "20261222100000"; }
  HistoryEnvironment HistoryNow() override {
    return {template_, "Tuesday 22.12.2026", "10:00:00"};
  }
  bool SnapshotWindow(WindowId, const std::string&, bool) override { return false; }

 private:
  std::string template_;
};

struct QuickSave {
  JobOutcome outcome;
  uint64_t slept = 0;
  size_t saves = 0;
};

QuickSave RunQuickSave() {
  Transcript transcript;
  MemoryClock clock;
  PauseTally pauses(clock);
  MemoryFileSystem fs;
  fs.AddFolder("C:\\Saved");
  MemoryDesktop desktop(transcript, clock, &fs);
  desktop.SetProcesses(4000, 3000);
  desktop.AddBrowser({"OpWindow", "Bench page"});
  desktop.ScheduleDialog(MemoryDesktop::Opens::Now, MemoryDesktop::DialogSetup{});
  MemoryEnvironment environment;
  MemoryCodepage codepage;  // the texts are ASCII
  PlainHost host;
  MemoryConverterRun converterRun(fs);  // a quick html save runs no converter
  MemoryLocks locks;
  MemoryPageIndex index;
  JobWorld world{fs, environment, desktop, pauses, codepage, host, converterRun, locks, index};

  Settings settings;
  settings.QuickSaveFolder = "C:\\Saved";
  settings.ImageFolder = "C:\\Saved\\_Images";
  settings.TimeOut = 1;
  SaveRequest request;
  request.format = "html";
  request.method = "quick";
  request.url = "http://example.com/page.html";

  QuickSave run;
  run.outcome = RunSaveJob(request, settings, "C:\\Kembro\\", world);
  run.slept = pauses.Slept();
  run.saves = desktop.Saves().size();
  return run;
}

void BM_QuickSaveJobOnFakes(benchmark::State& state) {
  for (auto _ : state) {
    QuickSave run = RunQuickSave();
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_QuickSaveJobOnFakes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const QuickSave run = RunQuickSave();
  if (run.outcome.end != JobEnd::Done || run.saves != 1) {
    std::fprintf(stderr, "the quick save on the in-memory world did not save once\n");
    return 1;
  }
  std::printf("ms quick-save-pauses %llu\n", static_cast<unsigned long long>(run.slept));
  return 0;
}
