// The index of saved pages (KembroIndex.db) on the native disk, over HTML documentation of
// Debian's packages in English, Japanese, Simplified Chinese and Russian (scripts/bench-corpus
// installs them and lists their pages in the file that KEMBRO_INDEX_CORPUS names). Each page is
// saved again and again under fresh names, as hard links in a scratch folder, into a history of
// KEMBRO_INDEX_PAGES entries (100,000 unless set). First the index is rebuilt from that history
// (IndexStore::Rebuild, as the "/index" command does it); then pages of 80 to 150 KiB, each
// under a name of its own, are recorded one at a time as a save records them
// (SqlitePageIndex::Record: the index opened, the page added as pending, pending pages read,
// the index closed) into that full index. Ends with
//   pages/s index-rebuild <pages of the history read per second>
//   ms index-page-median <median time of one save's recording>
//   ms index-page-p95 <95th percentile of it>
//   ratio index-size <KembroIndex.db's bytes / the bytes of the text extracted from its pages>
// and last, in that index, finds as the Find window runs them (newest first): from the query to
// the results page of the first 50 pages found, with their snippets, written beside the history
// (SearchPages, ResultsPageHtml, WriteResultsPage), for words of each language of the corpus, a
// phrase, a prefix and a single Chinese character, each the median of three runs, every one
// printed with its best-match time beside it; the figure is the slowest query's:
//   ms find-100k <the slowest query's median time>
// or, with no corpus, with one line saying the figures are skipped and why.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fakes/memory_codepage.h"
#include "find/index_store.h"
#include "find/page_index.h"
#include "find/page_search.h"
#include "find/page_text.h"
#include "find/results_page.h"
#include "find/sqlite_page_index.h"
#include "platform/record_names.h"
#include "records/history_page.h"
#include "support/disk_file_system.h"

namespace {

using namespace kembro;
namespace stdfs = std::filesystem;

// The host's monotonic clock: the budget of a save's indexing counts real time here.
class SteadyClock : public Clock {
 public:
  uint32_t TickCount() override {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

struct CorpusPage {
  std::string language;
  std::string host;  // the installed file
  std::string copy;  // its copy in the scratch folder, which the saved pages link to
  std::string name;  // its file name without the extension
  uint64_t bytes = 0;
  uint64_t textBytes = 0;  // of ExtractPageText's text
};

constexpr char kFolder[] = "C:\\Q\\";
constexpr int kSaves = 200;
constexpr uint64_t kSaveLeast = 80 * 1024;
constexpr uint64_t kSaveMost = 150 * 1024;
constexpr int kEntriesPerDay = 100;
constexpr int kPagesPerFolder = 1000;

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string NameOf(const std::string& path) {
  std::string name = stdfs::path(path).filename().string();
  return name.substr(0, name.rfind('.'));
}

struct Bench {
  std::vector<CorpusPage> corpus;
  std::vector<size_t> savePages;  // the corpus pages of 80 to 150 KiB
  int pages = 100000;
  DiskFileSystem fs;
  MemoryCodepage codepage;
  SteadyClock clock;
  IndexWorld world{fs, codepage, clock, [this](const std::string& path) { return fs.NativePath(path); }};
  uint64_t indexedText = 0;  // the text of every page in the index
  std::optional<double> rebuildPagesPerSecond;
  std::vector<double> saveMs;
  std::optional<double> findMs;  // the slowest query's
  std::string failure;

  // Each corpus page copied once into the scratch folder: the saved pages are hard links to
  // these copies, never to the installed files, whose permissions the scratch folder's
  // removal would change.
  bool CopyCorpus() {
    std::error_code error;
    stdfs::create_directories(fs.NativePath("C:\\corpus"), error);
    for (size_t i = 0; i < corpus.size(); ++i) {
      corpus[i].copy = fs.NativePath("C:\\corpus\\" + std::to_string(i) + ".html");
      if (!stdfs::copy_file(corpus[i].host, corpus[i].copy, error)) return false;
    }
    return true;
  }

  // The page's file under a fresh name: a hard link to the corpus page's copy, so that the
  // repeated pages take no room of their own.
  std::string Link(const CorpusPage& page, const std::string& folder, const std::string& label) {
    const std::string saved = std::string(kFolder) + folder + "\\" + page.language + " " + page.name + " " + label + ".html";
    std::error_code error;
    stdfs::create_directories(stdfs::path(fs.NativePath(saved)).parent_path(), error);
    stdfs::create_hard_link(page.copy, fs.NativePath(saved), error);
    return error ? std::string() : saved;
  }

  IndexedPage Page(const CorpusPage& page, const std::string& saved, int n) {
    return {saved, page.name + " (" + page.language + ") " + std::to_string(n),
            "https://www.debian.org/doc/" + page.language + "/" + page.name + ".html?copy=" + std::to_string(n),
            "Monday " + std::to_string(n / kEntriesPerDay % 28 + 1) + ".01.2026", "12:00:00"};
  }

  // The history page of `pages` entries, each a corpus page under a fresh name.
  bool WriteHistory() {
    const std::string templateText = ReadHost(std::string(KEMBRO_SOURCE_DIR) + "/res/kembro_history.html");
    const std::string closing = std::string(kHistoryClosingLine) + "\r\n";
    if (templateText.size() < closing.size()) return false;
    std::string history = templateText.substr(0, templateText.size() - closing.size());
    for (int n = 0; n < pages; ++n) {
      const CorpusPage& page = corpus[static_cast<size_t>(n) % corpus.size()];
      const std::string saved = Link(page, "pages\\" + std::to_string(n / kPagesPerFolder), std::to_string(n));
      if (saved.empty()) return false;
      const IndexedPage entry = Page(page, saved, n);
      if (n % kEntriesPerDay == 0) {
        if (n > 0) history += "</table>\r\n";
        history += "<h2>" + entry.day + "</h2>\r\n<table>\r\n";
      }
      history += HistoryEntryRow(entry.time, HistoryLink(saved, kFolder), entry.title, entry.address) + "\r\n";
      indexedText += page.textBytes;
    }
    history += "</table>\r\n" + closing;
    return fs.WriteWhole(std::string(kFolder) + kHistoryFileName, history);
  }
};

Bench* g_bench = nullptr;

void BM_IndexRebuild(benchmark::State& state) {
  Bench& b = *g_bench;
  if (!b.CopyCorpus() || !b.WriteHistory()) {
    b.failure = "the history and its pages could not be written";
    state.SkipWithError(b.failure.c_str());
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<IndexStore> store = IndexStore::Open(b.world, kFolder);
    const std::optional<int64_t> left = store ? store->Rebuild(kIndexBatchPages) : std::nullopt;
    const IndexCounts counts = store ? store->Counts() : IndexCounts{};
    store.reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!left || *left != 0 || counts.pages != b.pages) {
      b.failure = "the rebuild did not read every page";
      state.SkipWithError(b.failure.c_str());
      return;
    }
    b.rebuildPagesPerSecond = b.pages / seconds;
  }
  state.counters["pages"] = b.pages;
}

void BM_IndexPage(benchmark::State& state) {
  Bench& b = *g_bench;
  if (!b.rebuildPagesPerSecond) {
    state.SkipWithError("no full index to record into");
    return;
  }
  SqlitePageIndex index(b.world);
  int n = 0;
  for (auto _ : state) {
    const CorpusPage& page = b.corpus[b.savePages[static_cast<size_t>(n) % b.savePages.size()]];
    // The browser's part, the page's file, is outside the time.
    const std::string saved = b.Link(page, "saves", "save " + std::to_string(n));
    const auto start = std::chrono::steady_clock::now();
    index.Record(kFolder, b.Page(page, saved, b.pages + n), kIndexBudgetMs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    b.saveMs.push_back(seconds * 1000);
    b.indexedText += page.textBytes;
    ++n;
  }
  std::unique_ptr<IndexStore> store = IndexStore::Open(b.world, kFolder);
  const IndexCounts counts = store ? store->Counts() : IndexCounts{};
  if (counts.pending != 0 || counts.pages != b.pages + n) {
    b.failure = "a recorded page is not in the index";
    b.saveMs.clear();
    state.SkipWithError(b.failure.c_str());
  }
}

// Words the corpus's pages hold in each of its languages, a phrase, a prefix, and one Chinese
// character (a prefix by the query rules).
const char* const kFindQueries[] = {
    "debian",
    "the debian package",
    "\"the package\"",
    "deb*",
    "\xD0\xBF\xD0\xB0\xD0\xBA\xD0\xB5\xD1\x82",              // пакет
    "\xE8\xBD\xAF\xE4\xBB\xB6",                                  // 软件
    "\xE3\x83\x91\xE3\x83\x83\xE3\x82\xB1\xE3\x83\xBC\xE3\x82\xB8",  // パッケージ
    "\xE6\x9D\xB1",                                                  // 東
};
constexpr size_t kFindShown = 50;

// One find's milliseconds, from the query to the written results page; nothing when it failed.
std::optional<double> TimeFind(Bench& b, const char* query, FindOrder order) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<IndexStore> store = IndexStore::Open(b.world, kFolder);
  if (!store) return std::nullopt;
  const FindResults results = SearchPages(*store, query, order, kFindShown);
  store.reset();
  const double searchMs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000;
  const std::string html =
      ResultsPageHtml({results, true, static_cast<uint32_t>(searchMs), std::string(kFolder)});
  if (results.failed || results.pages.empty() || !WriteResultsPage(b.fs, kFolder, html)) return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000;
}

void BM_Find(benchmark::State& state) {
  Bench& b = *g_bench;
  if (!b.rebuildPagesPerSecond) {
    state.SkipWithError("no full index to find in");
    return;
  }
  for (auto _ : state) {
    for (const char* query : kFindQueries) {
      std::vector<double> newest, best;
      for (int run = 0; run < 3; ++run) {
        const std::optional<double> n = TimeFind(b, query, FindOrder::Newest);
        const std::optional<double> m = TimeFind(b, query, FindOrder::BestMatch);
        if (!n || !m) {
          b.failure = std::string("the find for ") + query + " wrote no page of pages found";
          state.SkipWithError(b.failure.c_str());
          return;
        }
        newest.push_back(*n);
        best.push_back(*m);
      }
      std::sort(newest.begin(), newest.end());
      std::sort(best.begin(), best.end());
      std::printf("index-bench: find %-24s newest %7.1f ms, best match %7.1f ms\n", query, newest[1], best[1]);
      b.findMs = std::max(b.findMs.value_or(0), newest[1]);
    }
  }
}

std::optional<std::vector<CorpusPage>> ReadCorpus(const char* list, Codepage& codepage, std::string* why) {
  if (list == nullptr || *list == '\0') {
    *why = "KEMBRO_INDEX_CORPUS names no list of pages (scripts/bench-corpus makes one)";
    return std::nullopt;
  }
  std::ifstream in(list);
  std::vector<CorpusPage> corpus;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    CorpusPage page;
    if (!(fields >> page.language >> page.host)) continue;
    const std::string bytes = ReadHost(page.host);
    if (bytes.empty()) continue;
    page.name = NameOf(page.host);
    page.bytes = bytes.size();
    page.textBytes = ExtractPageText("html", bytes, codepage).text.size();
    corpus.push_back(std::move(page));
  }
  if (corpus.empty()) {
    *why = std::string("the list ") + list + " names no page (its packages could not be installed)";
    return std::nullopt;
  }
  return corpus;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MemoryCodepage codepage;
  std::string why;
  std::optional<std::vector<CorpusPage>> corpus = ReadCorpus(std::getenv("KEMBRO_INDEX_CORPUS"), codepage, &why);
  if (!corpus) {
    std::printf("index-bench: skipped, %s\n", why.c_str());
    return 0;
  }
  Bench bench;
  g_bench = &bench;
  bench.corpus = std::move(*corpus);
  if (const char* pages = std::getenv("KEMBRO_INDEX_PAGES")) bench.pages = std::max(1, std::atoi(pages));
  for (size_t i = 0; i < bench.corpus.size(); ++i) {
    if (bench.corpus[i].bytes >= kSaveLeast && bench.corpus[i].bytes <= kSaveMost) bench.savePages.push_back(i);
  }
  if (bench.savePages.empty()) {
    std::printf("index-bench: skipped, no page of the corpus has 80 to 150 KiB\n");
    return 0;
  }
  std::printf("index-bench: corpus of %zu pages (%zu of 80 to 150 KiB), %d pages in the index\n",
              bench.corpus.size(), bench.savePages.size(), bench.pages);
  for (const CorpusPage& page : bench.corpus) {
    std::printf("index-bench: %-5s %7llu bytes, text %7llu bytes  %s\n", page.language.c_str(),
                static_cast<unsigned long long>(page.bytes), static_cast<unsigned long long>(page.textBytes),
                page.host.c_str());
  }
  std::fflush(stdout);

  benchmark::RegisterBenchmark("BM_IndexRebuild", BM_IndexRebuild)
      ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("BM_IndexPage", BM_IndexPage)
      ->Iterations(kSaves)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Find", BM_Find)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);  // no colours
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::ostream& out = reporter.GetOutputStream();
  if (!bench.failure.empty()) {
    out << "index-bench: " << bench.failure << ", no figures\n" << std::flush;
    benchmark::Shutdown();
    return 1;
  }
  char line[96];
  if (bench.rebuildPagesPerSecond) {
    std::snprintf(line, sizeof line, "pages/s index-rebuild %.0f\n", *bench.rebuildPagesPerSecond);
    out << line;
  }
  if (!bench.saveMs.empty()) {
    std::snprintf(line, sizeof line, "ms index-page-median %.2f\n", Percentile(bench.saveMs, 0.5));
    out << line;
    std::snprintf(line, sizeof line, "ms index-page-p95 %.2f\n", Percentile(bench.saveMs, 0.95));
    out << line;
  }
  const std::optional<uint64_t> size = bench.fs.Size(std::string(kFolder) + kIndexFileName);
  if (size && bench.indexedText > 0) {
    std::snprintf(line, sizeof line, "index-bench: KembroIndex.db %.1f MB, text %.1f MB\n", *size / 1e6,
                  bench.indexedText / 1e6);
    out << line;
    std::snprintf(line, sizeof line, "ratio index-size %.2f\n", static_cast<double>(*size) / bench.indexedText);
    out << line;
  }
  if (bench.findMs) {
    std::snprintf(line, sizeof line, "ms find-100k %.1f\n", *bench.findMs);
    out << line;
  }
  out << std::flush;
  benchmark::Shutdown();
  return 0;
}
