// A find end to end: the real Kembro.exe started with "/find=''words''" over a quick-save folder
// whose history records pages in several scripts, one of them gone: it reads the pages into the
// index, writes KembroFind.html beside the history and asks the shell to open it (a recorder
// stands in for the browser), and the test then reads the page's links; Debian's headless
// Chromium follows the first one to the saved file.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "find/results_texts.h"
#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/history_links.h"
#include "lib/page_opener.h"
#include "lib/saved_history.h"
#include "lib/table_rows.h"
#include "lib/window_view.h"

namespace kembro::e2e {
namespace {

const std::vector<SavedPage>& Pages() {
  static const std::vector<SavedPage> pages = {
      {"moon.html", "Apollo report", "http://example.com/apollo",
       "<html><head><title>Apollo</title></head><body><p>The Moon landing of 1969 was watched live.</p></body></html>"},
      {"bulki.html", "Pangram", "http://example.com/ru",
       "<html><head><meta charset=\"utf-8\"></head><body><p>\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C "
       "\xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91 \xD1\x8D\xD1\x82\xD0\xB8\xD1\x85 "
       "\xD0\xBC\xD1\x8F\xD0\xB3\xD0\xBA\xD0\xB8\xD1\x85 \xD0\xB1\xD1\x83\xD0\xBB\xD0\xBE\xD0\xBA</p></body></html>"},
      // 北京大学的图书馆很大
      {"beijing.html", "Library", "http://example.com/zh",
       "<html><head><meta charset=\"utf-8\"></head><body><p>\xE5\x8C\x97\xE4\xBA\xAC\xE5\xA4\xA7\xE5\xAD\xA6\xE7\x9A\x84"
       "\xE5\x9B\xBE\xE4\xB9\xA6\xE9\xA6\x86\xE5\xBE\x88\xE5\xA4\xA7</p></body></html>"},
      {"syntax.txt", "Syntax notes", "",
       "Notes: NEAR(alpha beta) -gamma delta:epsilon \"quoted\" star* (paren) ^caret +plus\r\n"},
      {"gone.html", "Lost moon page", "http://example.com/lost", std::nullopt},
  };
  return pages;
}

// The quick-save folder of the suite, filled once: the pages, their history and a Kembro.ini.
class FindFolder {
 public:
  FindFolder() : folder_("find-words") {
    folder_.Write("Kembro.ini", Ini({"QuickSaveDir=" + folder_.path() + "Saved", "TimeOut=1", "English=1"}));
    made_ = MakeSavedHistory(Quick(), Pages());
  }
  std::string Quick() const { return folder_.path() + "Saved\\"; }
  const ProgramFolder& folder() const { return folder_; }
  bool made() const { return made_; }

 private:
  ProgramFolder folder_;
  bool made_ = false;
};

struct FindRun {
  std::optional<DWORD> exitCode;
  std::string opened;  // what the shell was asked to open
  std::string page;    // KembroFind.html's bytes
};

// Runs "Kembro.exe <arguments>" in the folder to its end; no failure box may come.
FindRun RunFindCommand(const FindFolder& run, const std::string& arguments) {
  FindRun result;
  const std::string record = run.folder().path() + "opened.txt";
  DeleteFileA(record.c_str());
  DeleteFileA((run.Quick() + "KembroFind.html").c_str());
  const PageOpener opener(record);
  std::optional<Process> kembro =
      Process::StartUnicode("\"" + run.folder().exe() + "\" " + arguments, run.folder().path());
  if (!kembro) return result;
  result.exitCode = kembro->WaitExit(kBoundMs);
  EXPECT_EQ(WaitForWindow(kembro->id(), "#32770", "Kembro Error", 0), nullptr) << "a failure box";
  // The shell runs the opener on its own; its record may come a moment after Kembro ends.
  std::optional<std::string> opened;
  WaitFor([&] { return (opened = run.folder().Read("opened.txt")) && !opened->empty(); }, kBoundMs);
  result.opened = opened.value_or("");
  result.page = run.folder().Read("Saved\\KembroFind.html").value_or("");
  return result;
}

// The hrefs of the page's found entries, in page order.
std::vector<std::string> Links(const std::string& page) {
  std::vector<std::string> links;
  const size_t results = page.find("<div id=\"results\">");
  if (results == std::string::npos) return links;
  static const std::regex href("<a href=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin() + static_cast<std::ptrdiff_t>(results), page.end(), href);
       it != std::sregex_iterator(); ++it) {
    links.push_back((*it)[1]);
  }
  return links;
}

FindFolder& Folder() {
  static FindFolder folder;
  return folder;
}

struct WordsCase {
  const char* name;
  std::string arguments;           // after the program
  std::vector<std::string> links;  // the found pages' links, newest save first
  bool noWords = false;            // the page says the query holds no word
};

// The user's text is text: FTS5's own syntax in it finds that text where a page holds it, and
// never fails or does anything else.
std::vector<WordsCase> WordsCases() {
  const std::string q = "''";
  return {
      {"a word, any case", "/find=" + q + "MOON" + q, {"moon.html"}},
      {"Cyrillic words in other case",
       "/find=" + q + "\xD0\x9C\xD0\xAF\xD0\x93\xD0\x9A\xD0\x98\xD0\xA5 \xD0\xB1\xD1\x83\xD0\xBB\xD0\xBE\xD0\xBA" + q,
       {"bulki.html"}},
      {"two Chinese characters inside a run", "/find=" + q + "\xE5\xA4\xA7\xE5\xAD\xA6" + q, {"beijing.html"}},
      {"three Chinese characters", "/find=" + q + "\xE5\x9B\xBE\xE4\xB9\xA6\xE9\xA6\x86" + q, {"beijing.html"}},
      {"one Chinese character is a prefix", "/find=" + q + "\xE5\x8C\x97" + q, {"beijing.html"}},
      {"a phrase", "/find=" + q + "\"moon landing\"" + q, {"moon.html"}},
      {"a phrase in another order", "/find=" + q + "\"landing moon\"" + q, {}},
      {"a prefix", "/find=" + q + "land*" + q, {"moon.html"}},
      {"every word must match", "/find=" + q + "moon gamma" + q, {}},
      {"NEAR and brackets", "/find=" + q + "NEAR(alpha beta)" + q, {"syntax.txt"}},
      {"NEAR as a word of the query", "/find=" + q + "moon NEAR" + q, {}},
      {"a minus", "/find=" + q + "-gamma" + q, {"syntax.txt"}},
      {"a colon", "/find=" + q + "delta:epsilon" + q, {"syntax.txt"}},
      {"a quote left open", "/find=" + q + "\"quoted" + q, {"syntax.txt"}},
      {"brackets", "/find=" + q + "(paren)" + q, {"syntax.txt"}},
      {"a caret and a plus", "/find=" + q + "^caret +plus" + q, {"syntax.txt"}},
      {"the typographic quotes", "/find=\xE2\x80\x98\xE2\x80\x98moon landing\xE2\x80\x99\xE2\x80\x99", {"moon.html"}},
      {"a bare word", "/find=Apollo", {"moon.html"}},
      {"only a star", "/find=" + q + "*" + q, {}, true},
      {"nothing", "/find=", {}, true},
  };
}

TEST(FindSavedPages, TheWordsOfTheCommandLineAreFoundAsTextAndTheResultsPageIsOpened) {
  ASSERT_TRUE(Folder().made());
  RunRows(WordsCases(), [](const WordsCase& row, int) {
    const FindRun run = RunFindCommand(Folder(), row.arguments);
    ASSERT_EQ(run.exitCode, std::optional<DWORD>(0));
    EXPECT_NE(run.opened.find(Folder().Quick() + "KembroFind.html"), std::string::npos) << run.opened;
    ASSERT_FALSE(run.page.empty());
    EXPECT_EQ(Links(run.page), row.links) << run.page;
    EXPECT_EQ(run.page.find(FindResultsTexts(true).noWords) != std::string::npos, row.noWords);
  });
}

// A page whose file is gone is found by its title and listed without a link.
TEST(FindSavedPages, APageWhoseFileIsGoneIsListedWithoutALink) {
  ASSERT_TRUE(Folder().made());
  const FindRun run = RunFindCommand(Folder(), "/find=''moon''");
  ASSERT_EQ(run.exitCode, std::optional<DWORD>(0));
  EXPECT_EQ(Links(run.page), std::vector<std::string>{"moon.html"});
  EXPECT_NE(run.page.find("Lost moon page"), std::string::npos);
  EXPECT_NE(run.page.find(FindResultsTexts(true).fileMissing), std::string::npos);
}

TEST(FindSavedPages, TheResultsPagesFirstLinkOpensTheSavedFileInABrowser) {
  ASSERT_TRUE(Folder().made());
  const FindRun run = RunFindCommand(Folder(), "/find=''\xE5\xA4\xA7\xE5\xAD\xA6''");
  ASSERT_EQ(run.exitCode, std::optional<DWORD>(0));
  const std::vector<LinkResult> results =
      FollowHistoryLinks({{Folder().Quick() + "KembroFind.html", 0, Folder().Quick() + "beijing.html"}}, kBoundMs);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok) << results[0].detail;
}

}  // namespace
}  // namespace kembro::e2e
