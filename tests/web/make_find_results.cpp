// Writes results pages of a find from fixed results, for the browser tests:
// make_find_results <output folder>
// The output folder stands for the quick-save folder C:\Web\ and gets
//   KembroFind.html          English, four pages found of 250 (one outside the folder, one
//                            whose file is missing), written by WriteResultsPage;
//   KembroFind_ru.html       the same in Russian;
//   KembroFind_hostile.html  the hostile saves (hostile_saves.h), with a hostile query, day and
//                            snippets;
//   KembroFind_nowords.html, KembroFind_none_ru.html, KembroFind_failed.html  the pages that
//                            list nothing;
// and the saved files that the pages' links inside the folder point at, each holding its own
// name (a path below the folder with "/").
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fakes/memory_file_system.h"
#include "find/results_page.h"
#include "hostile_saves.h"
#include "page_maker.h"

namespace {

using namespace kembro;
using web::kQuick;

FoundPage Found(const char* savedPath, const char* title, const char* address, const char* day,
                const char* time, const char* snippet, bool fileMissing = false) {
  FoundPage page;
  page.savedPath = savedPath;
  page.title = title;
  page.address = address;
  page.day = day;
  page.time = time;
  page.snippet = snippet;
  page.fileMissing = fileMissing;
  return page;
}

FindResults Listed(const char* day, const char* otherDay) {
  FindResults results;
  results.query = "\"saved page\" word*";
  results.total = 250;
  results.pages = {
      Found("C:\\Web\\Sub\\Каталог #1 100% & co.html", "Каталог & цены", "http://example.com/?a=1&b=2", day,
            "14:05:09", "Before the \x01saved page\x02 comes a \x01wordy\x02 line of text."),
      Found("C:\\Web\\news.html", "News of the day", "http://example.com/news", day, "09:00:00",
            "\x01Words\x02 on a \x01saved page\x02."),
      Found("D:\\Elsewhere\\far.html", "", "ftp://example.com/far", otherDay, "23:59:59", "Far \x01word\x02."),
      Found("C:\\Web\\gone.html", "Gone", "http://example.com/gone", otherDay, "08:30:00", "A \x01word\x02 gone.",
            true),
  };
  return results;
}

FindResults Hostile() {
  FindResults results;
  results.query = "\"<script>window.kembroRan=11</script>";
  for (const web::HostileSave& save : web::kHostileSaves) {
    results.pages.push_back(Found(save.savedPath, save.title, save.address,
                                  "<script>window.kembroRan=6</script> 20.03.2024", "12:00:00",
                                  "<img src=x onerror=window.kembroRan=9> \x01</b><script>window.kembroRan=10"
                                  "</script>\x02 &copy; \"quoted\""));
  }
  results.total = static_cast<int64_t>(results.pages.size());
  return results;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_find_results <output folder>\n");
    return 2;
  }
  const std::string out = std::string(argv[1]) + "/";
  std::error_code error;
  std::filesystem::create_directories(out + "Sub", error);

  const FindResults english = Listed("Wednesday 20.03.2024", "Tuesday 19.03.2024");
  const FindResults russian = Listed("среда 20.03.2024", "вторник 19.03.2024");
  const FindResults hostile = Hostile();
  FindResults noWords;
  noWords.query = "*?!";
  noWords.noWords = true;
  FindResults none;
  none.query = "nowhere";
  FindResults failed;
  failed.query = "word";
  failed.failed = true;

  // The English page goes through the writer, as a run writes it.
  MemoryFileSystem fs;
  fs.AddFolder("C:\\Web");
  const std::optional<std::string> written =
      WriteResultsPage(fs, kQuick, ResultsPageHtml({english, true, 42, kQuick}));
  if (!written) {
    std::fprintf(stderr, "make_find_results: the page was not written\n");
    return 1;
  }

  std::vector<std::pair<std::string, std::string>> files = {
      {out + "KembroFind.html", fs.ReadWhole(*written).value_or("")},
      {out + "KembroFind_ru.html", ResultsPageHtml({russian, false, 42, kQuick})},
      {out + "KembroFind_hostile.html", ResultsPageHtml({hostile, true, 3, kQuick})},
      {out + "KembroFind_nowords.html", ResultsPageHtml({noWords, true, 0, kQuick})},
      {out + "KembroFind_none_ru.html", ResultsPageHtml({none, false, 7, kQuick})},
      {out + "KembroFind_failed.html", ResultsPageHtml({failed, true, 0, kQuick})},
  };
  std::vector<std::string> saved;
  for (const FoundPage& page : english.pages) {
    if (!page.fileMissing) saved.push_back(page.savedPath);
  }
  for (const web::HostileSave& save : web::kHostileSaves) saved.push_back(save.savedPath);
  for (const std::string& path : saved) {
    if (path.rfind(kQuick, 0) != 0) continue;
    std::string name = path.substr(sizeof kQuick - 1);
    for (char& c : name) c = c == '\\' ? '/' : c;
    files.push_back({out + name, name});
  }
  for (const auto& [path, bytes] : files) {
    if (bytes.empty() || !web::WriteFileBytes(path, bytes)) {
      std::fprintf(stderr, "make_find_results: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
