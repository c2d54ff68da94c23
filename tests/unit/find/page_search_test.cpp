#include "find/page_search.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "fakes/memory_clock.h"
#include "fakes/memory_codepage.h"
#include "find/snippet_function.h"
#include "find/sqlite_handles.h"
#include "records/history_page.h"
#include "records/records_fixture.h"
#include "support/disk_file_system.h"

namespace kembro {
namespace {

const std::string kQuick = "C:\\Q\\";

// A snippet with its marks shown as "[" and "]".
std::string Shown(std::string snippet) {
  for (char& c : snippet) {
    if (c == kMarkBegin) c = '[';
    if (c == kMarkEnd) c = ']';
  }
  return snippet;
}

// The titles of the pages found, in their order.
std::vector<std::string> Titles(const FindResults& results) {
  std::vector<std::string> titles;
  for (const FoundPage& page : results.pages) titles.push_back(page.title);
  return titles;
}

// An index of the quick-save folder on the disk, its pages saved as text files and read in the
// order they are added.
class PageSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs.CreateFolder("C:\\Q"));
    store = Open();
    ASSERT_TRUE(store);
  }

  IndexWorld World() {
    return {fs, codepage, clock, [this](const std::string& path) { return fs.NativePath(path); }};
  }
  std::unique_ptr<IndexStore> Open() { return IndexStore::Open(World(), kQuick); }

  // Saves `text` as `name` in the folder and indexes it under `title`.
  void Add(const std::string& name, const std::string& title, const std::string& text) {
    ASSERT_TRUE(fs.WriteWhole(kQuick + name, "\xEF\xBB\xBF" + text));
    ASSERT_TRUE(
        store->AddPending({kQuick + name, title, "http://example.com/" + name, "Monday 04.03.2024", "12:00:00"}));
    ASSERT_EQ(store->IndexPending(0, kIndexBatchPages), std::optional<int64_t>(0));
  }

  // Puts `body` in the index as the text of the page stored as `stored`, byte for byte, as an
  // index written by another hand may hold it.
  void SetBody(const std::string& stored, const std::string& body) {
    const SqliteStatement update = PrepareSqlite(
        store->Connection(), "UPDATE page_words SET body = ?2 WHERE rowid = (SELECT id FROM pages WHERE path = ?1)");
    ASSERT_TRUE(update);
    sqlite3_bind_text(update.get(), 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
    sqlite3_bind_text(update.get(), 2, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(update.get()), SQLITE_DONE);
  }

  FindResults Search(const std::string& query, FindOrder order = FindOrder::Newest, size_t limit = kFindPageLimit) {
    return SearchPages(*store, query, order, limit);
  }

  DiskFileSystem fs;
  MemoryCodepage codepage;
  MemoryClock clock;
  std::unique_ptr<IndexStore> store;
};

// A small fixture of pages in several scripts, with FTS5's syntax in one of them as words.
class PageSearchFixture : public PageSearchTest {
 protected:
  void SetUp() override {
    PageSearchTest::SetUp();
    Add("ru.txt", "Russian", "Поисковый ЗАПРОС готов");
    Add("el.txt", "Greek", "Ο ΛΌΓΟΣ ΤΟΥ");
    Add("zh.txt", "Chinese", "我们的搜索引擎很快");
    Add("ja.txt", "Japanese", "東京都庁の展望室から富士山");
    Add("todai.txt", "Todai", "東大の入試");
    Add("wide.txt", "Wide", "ｋｅｍｂｒｏ１２ release");
    Add("fox.txt", "Fox", "the quick brown fox jumps");
    Add("syntax.txt", "Syntax",
        "syntax AND OR NOT NEAR(alpha beta) -minus col:word ^caret +plus {title}:x star* \"quoted\"");
  }
};

TEST_F(PageSearchFixture, FindsThePagesThatHoldEveryWordByTheQueryRules) {
  struct Case {
    const char* query;
    std::vector<std::string> titles;  // newest first
  };
  const Case cases[] = {
      {"запрос", {"Russian"}},               // Cyrillic in another case
      {"ПОИСКОВЫЙ", {"Russian"}},
      {"λόγος", {"Greek"}},                  // Greek, small letters for capitals
      {"搜索", {"Chinese"}},                 // two characters inside a longer run
      {"搜索引", {"Chinese"}},               // three
      {"索引擎很", {"Chinese"}},
      {"搜引", {}},
      {"東京都", {"Japanese"}},
      {"東", {"Todai", "Japanese"}},         // one CJK character: a prefix
      {"大", {"Todai"}},
      {"\"brown fox\"", {"Fox"}},            // a phrase
      {"\"fox brown\"", {}},
      {"\"quick brown", {"Fox"}},            // a phrase left open
      {"qui*", {"Fox"}},                     // a prefix
      {"qui", {}},
      {"\"quick bro\"*", {"Fox"}},
      {"kembro12", {"Wide"}},                // full-width Latin as ASCII, both ways
      {"ＫＥＭＢＲＯ１２", {"Wide"}},
      {"quick fox", {"Fox"}},                // every word must match
      {"quick kembro12", {}},
      // FTS5's syntax is text: each word is looked for as it stands.
      {"AND", {"Syntax"}},
      {"or", {"Syntax"}},
      {"NOT", {"Syntax"}},
      {"NEAR", {"Syntax"}},
      {"NEAR(alpha beta)", {"Syntax"}},
      {"NEAR(fox quick)", {}},
      {"syntax NOT nowhere", {}},            // NOT as an operator would find the page
      {"syntax OR nowhere", {}},
      {"-minus", {"Syntax"}},
      {"-quick", {"Fox"}},                   // no exclusion
      {"col:word", {"Syntax"}},
      {"title:fox", {}},                     // no column filter
      {"{title}:x", {"Syntax"}},
      {"^caret", {"Syntax"}},
      {"+plus", {"Syntax"}},
      {"star*", {"Syntax"}},
      {"syntax (", {"Syntax"}},              // a term without a word is dropped
      {"syntax \"", {"Syntax"}},
      {"syntax *", {"Syntax"}},
      {"\"\"quoted\"\"", {"Syntax"}},
      {"sy\"ntax\"", {}},                    // "sy" and "ntax" are two words, neither a page's
  };
  for (const Case& c : cases) {
    const FindResults results = Search(c.query);
    EXPECT_FALSE(results.failed) << c.query;
    EXPECT_FALSE(results.noWords) << c.query;
    EXPECT_EQ(Titles(results), c.titles) << c.query;
    EXPECT_EQ(results.total, static_cast<int64_t>(c.titles.size())) << c.query;
    EXPECT_EQ(results.query, c.query);
  }
}

TEST_F(PageSearchFixture, AQueryWithoutAWordSearchesNothing) {
  for (const char* query : {"", "   ", "*", "\"\"", "\"", "(", ")", "-", "\"*\"*", "!!! ... ---", "\xE3\x80\x80"}) {
    const FindResults results = Search(query);
    EXPECT_TRUE(results.noWords) << query;
    EXPECT_FALSE(results.failed) << query;
    EXPECT_EQ(results.total, 0) << query;
    EXPECT_TRUE(results.pages.empty()) << query;
  }
}

TEST_F(PageSearchFixture, AFoundPageCarriesItsRecordAndASnippetOfItsMatch) {
  const FindResults results = Search("brown");
  ASSERT_EQ(results.pages.size(), 1u);
  const FoundPage& page = results.pages[0];
  EXPECT_EQ(page.savedPath, kQuick + "fox.txt");
  EXPECT_EQ(page.title, "Fox");
  EXPECT_EQ(page.address, "http://example.com/fox.txt");
  EXPECT_EQ(page.day, "Monday 04.03.2024");
  EXPECT_EQ(page.time, "12:00:00");
  EXPECT_FALSE(page.fileMissing);
  EXPECT_EQ(Shown(page.snippet), "the quick [brown] fox jumps");
}

TEST_F(PageSearchFixture, SnippetsMarkEachMatchOnceWhereCjkPairsOverlap) {
  struct Case {
    const char* query;
    const char* snippet;
  };
  const Case cases[] = {
      {"東京都", "[東京都]庁の展望室から富士山"},     // pairs 東京 and 京都, overlapping
      {"東京 京都", "[東京都]庁の展望室から富士山"},  // two words whose pairs overlap
      {"東京 都庁", "[東京都庁]の展望室から富士山"},  // two words that touch
      {"東 富士山", "[東京]都庁の展望室から[富士山]"},
      {"quick fox", "the [quick] brown [fox] jumps"},
      {"\"quick brown\"", "the [quick brown] fox jumps"},
      {"ｋｅｍｂｒｏ１２", "[ｋｅｍｂｒｏ１２] release"},
      // Matched in the title only: the text's beginning, unmarked.
      {"todai", "東大の入試"},
  };
  for (const Case& c : cases) {
    const FindResults results = Search(c.query);
    ASSERT_EQ(results.pages.size(), 1u) << c.query;
    EXPECT_EQ(Shown(results.pages[0].snippet), c.snippet) << c.query;
  }
}

TEST_F(PageSearchTest, ASnippetStandsAroundAMatchDeepInALongText) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "word" + std::to_string(i) + " ";
  text += "needle";
  for (int i = 0; i < 5000; ++i) text += " after" + std::to_string(i);
  Add("long.txt", "Long", text);
  std::string tail;
  for (int i = 0; i < 30; ++i) tail += "tail" + std::to_string(i) + " ";
  Add("end.txt", "End", tail + "last");
  Add("giant.txt", "Giant", "small " + std::string(100000, 'g') + " big");

  const FindResults deep = Search("needle");
  ASSERT_EQ(deep.pages.size(), 1u);
  EXPECT_EQ(Shown(deep.pages[0].snippet),
            "word4996 word4997 word4998 word4999 [needle] after0 after1 after2 after3 after4 after5 after6");
  // At the text's end the snippet takes more of what stands before.
  const FindResults end = Search("last");
  ASSERT_EQ(end.pages.size(), 1u);
  EXPECT_EQ(Shown(end.pages[0].snippet),
            "tail19 tail20 tail21 tail22 tail23 tail24 tail25 tail26 tail27 tail28 tail29 [last]");
  // A word longer than a snippet may be is cut, and its mark closed.
  const FindResults giant = Search("big");
  ASSERT_EQ(giant.pages.size(), 1u);
  EXPECT_EQ(Shown(giant.pages[0].snippet), "[big]");
  const FindResults cut = Search("g*");
  ASSERT_EQ(cut.pages.size(), 1u);
  EXPECT_EQ(Shown(cut.pages[0].snippet), "[" + std::string(kSnippetMaxBytes, 'g') + "]");
}

TEST_F(PageSearchTest, ASnippetBlanksThePagesOwnControlBytesAndCutsNoCharacter) {
  Add("marks.txt", "Marks", "placeholder");
  SetBody("marks.txt", "fake\x01mark\x02 and\ttab\nline found");
  FindResults results = Search("found");
  ASSERT_EQ(results.pages.size(), 1u);
  EXPECT_EQ(results.pages[0].snippet, "fake mark  and tab line \x01" "found\x02");
  // One word longer than a snippet may be, of two-byte letters after an ASCII one: cut between
  // two letters, a byte short of kSnippetMaxBytes.
  std::string word = "x";
  for (int i = 0; i < 200; ++i) word += "\xD0\x96";  // Ж
  SetBody("marks.txt", word);
  results = Search("marks");                          // by its title: the text's beginning
  ASSERT_EQ(results.pages.size(), 1u);
  const std::string& snippet = results.pages[0].snippet;
  EXPECT_EQ(snippet, word.substr(0, kSnippetMaxBytes - 1));
}

TEST_F(PageSearchTest, APageWhoseFileIsGoneIsListedAsMissing) {
  ASSERT_TRUE(store->AddPending({kQuick + "gone.html", "Gone page", "http://gone.example/", "day", "09:00:00"}));
  ASSERT_EQ(store->IndexPending(0, kIndexBatchPages), std::optional<int64_t>(0));
  Add("here.txt", "Gone but here", "still here");
  const FindResults results = Search("gone");
  ASSERT_EQ(results.pages.size(), 2u);
  EXPECT_EQ(results.pages[0].title, "Gone but here");
  EXPECT_FALSE(results.pages[0].fileMissing);
  EXPECT_EQ(results.pages[1].title, "Gone page");
  EXPECT_TRUE(results.pages[1].fileMissing);
  EXPECT_EQ(results.pages[1].savedPath, kQuick + "gone.html");
  EXPECT_EQ(results.pages[1].snippet, "");
}

TEST_F(PageSearchTest, TheTotalCountsEveryMatchWhileTheListStopsAtTheLimit) {
  for (int i = 0; i < 7; ++i) Add("p" + std::to_string(i) + ".txt", "Page " + std::to_string(i), "common words");
  Add("other.txt", "Other", "other words");
  struct Case {
    size_t limit;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {3, {"Page 6", "Page 5", "Page 4"}},
      {7, {"Page 6", "Page 5", "Page 4", "Page 3", "Page 2", "Page 1", "Page 0"}},
      {100, {"Page 6", "Page 5", "Page 4", "Page 3", "Page 2", "Page 1", "Page 0"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    for (FindOrder order : {FindOrder::Newest, FindOrder::BestMatch}) {
      const FindResults results = Search("common", order, c.limit);
      EXPECT_EQ(results.total, 7) << c.limit;
      if (order == FindOrder::Newest) {
        EXPECT_EQ(Titles(results), c.titles) << c.limit;
      }
      EXPECT_EQ(results.pages.size(), c.titles.size()) << c.limit;
      for (const FoundPage& page : results.pages) EXPECT_EQ(Shown(page.snippet), "[common] words") << c.limit;
    }
  }
}

TEST_F(PageSearchTest, NewestListsTheLatestSaveFirstAndBestMatchTheBestRankFirst) {
  Add("dense.txt", "Dense", "kettle kettle kettle");
  std::string sparse = "kettle";
  for (int i = 0; i < 300; ++i) sparse += " filler";
  Add("sparse.txt", "Sparse", sparse);
  Add("middle.txt", "Middle", "kettle and a drum");
  EXPECT_EQ(Titles(Search("kettle", FindOrder::Newest)), (std::vector<std::string>{"Middle", "Sparse", "Dense"}));
  EXPECT_EQ(Titles(Search("kettle", FindOrder::BestMatch)), (std::vector<std::string>{"Dense", "Middle", "Sparse"}));
  EXPECT_EQ(Titles(Search("kettle", FindOrder::BestMatch, 1)), std::vector<std::string>{"Dense"});
  // A page saved again under its name is the newest.
  Add("dense.txt", "Dense again", "kettle");
  EXPECT_EQ(Titles(Search("kettle", FindOrder::Newest)),
            (std::vector<std::string>{"Dense again", "Middle", "Sparse"}));
}

TEST_F(PageSearchTest, AnIndexThatCannotBeReadFailsTheSearch) {
  Add("x.txt", "X", "kettle");
  // Another connection holds the index for a write, and this one waits no longer.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(fs.NativePath(kQuick + kIndexFileName).c_str(), &raw), SQLITE_OK);
  const SqliteConnection writer(raw);
  ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(store->Connection(), 0);
  const FindResults results = Search("kettle");
  EXPECT_TRUE(results.failed);
  EXPECT_FALSE(results.noWords);
  EXPECT_TRUE(results.pages.empty());
  ASSERT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Titles(Search("kettle")), std::vector<std::string>{"X"});
}

// The history written with each setting of its order, then read in by a rebuild: the newest
// first all the same.
TEST_F(PageSearchTest, NewestFollowsTheOrderOfSavingAfterARebuildFromEitherOrderOfHistory) {
  struct Save {
    const char* name;
    const char* day;
    const char* time;
  };
  const Save saves[] = {
      {"a.txt", "Monday 04.03.2024", "09:00:00"},
      {"b.txt", "Monday 04.03.2024", "10:30:00"},
      {"c.txt", "Tuesday 05.03.2024", "08:00:00"},
      {"d.txt", "Tuesday 05.03.2024", "08:00:05"},
  };
  for (bool reverseOrder : {false, true}) {
    SCOPED_TRACE(reverseOrder ? "newest at the top" : "newest at the bottom");
    store.reset();
    ASSERT_TRUE(fs.Delete(kQuick + kIndexFileName));
    fs.Delete(kQuick + kHistoryFileName);
    for (const Save& save : saves) {
      ASSERT_TRUE(fs.WriteWhole(kQuick + save.name, "\xEF\xBB\xBFshared words"));
      const HistoryEnvironment env{testing_records::TemplateText(), save.day, save.time};
      ASSERT_EQ(AddHistoryEntry(fs, env, {.title = save.name, .savedPath = kQuick + save.name}, kQuick, reverseOrder),
                HistoryResult::Recorded);
    }
    store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Rebuild(kIndexBatchPages), std::optional<int64_t>(0));
    const FindResults results = Search("shared");
    EXPECT_EQ(Titles(results), (std::vector<std::string>{"d.txt", "c.txt", "b.txt", "a.txt"}));
    ASSERT_EQ(results.pages.size(), 4u);
    EXPECT_EQ(results.pages[0].time, "08:00:05");
  }
}

}  // namespace
}  // namespace kembro
