// AddHistoryEntry on a history page of 50,000 entries, against one plain copy of that page
// file, on real files (a folder under the system's temporary folder). Ends with
//   ratio history-append-50k <append time / copy time>
//   ratio history-append-reverse-50k <the same with reverseOrder>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "records/history_page.h"

namespace {

using namespace kembro;
namespace stdfs = std::filesystem;

// A file of HostFileSystem::CreateFresh, written through its stdio stream.
class HostWritableFile : public WritableFile {
 public:
  HostWritableFile(FileSystem& fs, std::string path, FILE* file) : fs_(fs), path_(std::move(path)), file_(file) {}
  ~HostWritableFile() override { Discard(); }
  bool Write(const void* data, size_t size) override {
    return file_ && std::fwrite(data, 1, size, file_) == size;
  }
  bool CommitReplacing(const std::string& target) override {
    if (!file_) return false;
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (closed && fs_.MoveReplacing(path_, target)) return true;
    fs_.Delete(path_);
    return false;
  }
  void Discard() override {
    if (!file_) return;
    std::fclose(std::exchange(file_, nullptr));
    fs_.Delete(path_);
  }

 private:
  FileSystem& fs_;
  std::string path_;
  FILE* file_;
};

// The FileSystem seam over POSIX files: "C:\" is a folder of the host, "\" becomes "/".
// Enough of it for the history writer; copies use the host's own file copy.
class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(stdfs::path root) : root_(std::move(root)) {}

  stdfs::path Host(const std::string& path) const {
    std::string rest = path.size() >= 3 && path[1] == ':' ? path.substr(3) : path;
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return root_ / rest;
  }

  bool Exists(const std::string& path) override { return stdfs::exists(Host(path)); }
  bool IsFolder(const std::string& path) override { return stdfs::is_directory(Host(path)); }
  bool IsFile(const std::string& path) override { return stdfs::is_regular_file(Host(path)); }
  bool CreateFolder(const std::string& path) override {
    std::error_code e;
    return stdfs::create_directory(Host(path), e);
  }
  std::optional<std::string> ReadWhole(const std::string& path) override {
    FILE* f = std::fopen(Host(path).c_str(), "rb");
    if (!f) return std::nullopt;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(size), '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got != bytes.size()) return std::nullopt;
    return bytes;
  }
  bool WriteWhole(const std::string& path, const std::string& bytes) override {
    FILE* f = std::fopen(Host(path).c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
  }
  // "wbx": a new file only, as CREATE_NEW.
  std::unique_ptr<WritableFile> CreateFresh(const std::string& path) override {
    FILE* f = std::fopen(Host(path).c_str(), "wbx");
    if (!f) return nullptr;
    return std::make_unique<HostWritableFile>(*this, path, f);
  }
  bool MoveReplacing(const std::string& from, const std::string& to) override {
    std::error_code e;
    stdfs::rename(Host(from), Host(to), e);
    return !e;
  }
  bool Copy(const std::string& from, const std::string& to, bool replace) override {
    std::error_code e;
    return stdfs::copy_file(Host(from), Host(to),
                            replace ? stdfs::copy_options::overwrite_existing : stdfs::copy_options::none, e);
  }
  bool Delete(const std::string& path) override {
    std::error_code e;
    return stdfs::remove(Host(path), e);
  }
  bool RemoveFolder(const std::string& path) override { return Delete(path); }
  std::optional<int64_t> ModifiedTime(const std::string& path) override {
    std::error_code e;
    const auto time = stdfs::last_write_time(Host(path), e);
    if (e || stdfs::is_directory(Host(path), e)) return std::nullopt;
    return static_cast<int64_t>(time.time_since_epoch().count() / 100);
  }
  std::optional<uint64_t> Size(const std::string& path) override {
    std::error_code e;
    const auto size = stdfs::file_size(Host(path), e);
    if (e) return std::nullopt;
    return size;
  }
  std::optional<std::vector<FolderEntry>> List(const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> Attributes(const std::string& path) override {
    if (!Exists(path)) return std::nullopt;
    return IsFolder(path) ? attr::Directory : attr::Archive;
  }
  bool SetAttributes(const std::string& path, uint32_t) override { return Exists(path); }
  std::optional<uint64_t> FreeBytes(const std::string&) override { return uint64_t{1} << 40; }

 private:
  stdfs::path root_;
};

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

struct Bench {
  stdfs::path root;
  HostFileSystem fs;
  HistoryEnvironment env;

  Bench()
      : root(stdfs::temp_directory_path() / ("kembro-history-bench-" + std::to_string(::getpid()))),
        fs(root),
        env{ReadTemplate(), "Monday 01.01.2000", "12:00:00"} {
    stdfs::create_directories(root / "Q");
    Reset();
  }
  ~Bench() {
    std::error_code e;
    stdfs::remove_all(root, e);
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
