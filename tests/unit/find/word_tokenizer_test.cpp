#include "find/word_tokenizer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "find/sqlite_handles.h"

namespace kembro {
namespace {

// Pages' texts in a real FTS5 table that uses the tokenizer; rowid 1 is the first text.
class WordTokenizerTable : public testing::Test {
 protected:
  void SetUp() override {
    connection_ = OpenSqlite(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(connection_);
    ASSERT_TRUE(RegisterWordTokenizer(connection_.get()));
    ASSERT_TRUE(Execute("CREATE VIRTUAL TABLE pages USING fts5(body, tokenize = 'kembro')"));
    for (const char* text : kTexts) {
      const SqliteStatement insert = PrepareSqlite(connection_.get(), "INSERT INTO pages(body) VALUES (?1)");
      ASSERT_TRUE(insert);
      sqlite3_bind_text(insert.get(), 1, text, -1, SQLITE_STATIC);
      ASSERT_EQ(sqlite3_step(insert.get()), SQLITE_DONE) << sqlite3_errmsg(connection_.get());
    }
  }

  bool Execute(const char* sql) {
    return sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // The rowids that `query` (FTS5 query syntax) finds, in rowid order.
  std::vector<int64_t> Find(const std::string& query) {
    std::vector<int64_t> rowids;
    const SqliteStatement select =
        PrepareSqlite(connection_.get(), "SELECT rowid FROM pages WHERE pages MATCH ?1 ORDER BY rowid");
    EXPECT_TRUE(select);
    if (!select) return rowids;
    sqlite3_bind_text(select.get(), 1, query.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(select.get(), 0));
    EXPECT_EQ(rc, SQLITE_DONE) << query << ": " << sqlite3_errmsg(connection_.get());
    return rowids;
  }

  // The text of `rowid` with what `query` matched put between "[" and "]" by highlight().
  std::string Highlight(int64_t rowid, const std::string& query) {
    const SqliteStatement select = PrepareSqlite(
        connection_.get(), "SELECT highlight(pages, 0, '[', ']') FROM pages WHERE pages MATCH ?1 AND rowid = ?2");
    EXPECT_TRUE(select);
    if (!select) return {};
    sqlite3_bind_text(select.get(), 1, query.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(select.get(), 2, rowid);
    if (sqlite3_step(select.get()) != SQLITE_ROW) return "(not found)";
    return reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
  }

  static constexpr const char* kTexts[] = {
      "東京都庁の展望室から富士山",            // 1: Japanese, kanji and kana in one run
      "我们的搜索引擎很快",                    // 2: Chinese
      "한국어검색엔진입니다",                  // 3: Korean Hangul
      "Поисковый ЗАПРОС готов",                // 4: Cyrillic
      "Ο ΛΌΓΟΣ ΤΟΥ",                           // 5: Greek, capitals
      "ｋｅｍｂｒｏ１２ release",               // 6: full-width Latin and digits
      "プログラミング言語 version2東京タワー",  // 7: Katakana, and a run right after Latin
      "ο λόγος του",                           // 8: Greek, small letters with a final sigma
  };

  SqliteConnection connection_;
};

struct FindCase {
  std::string query;
  std::vector<int64_t> rowids;
};

TEST_F(WordTokenizerTable, FindsWordsInsideCjkRunsAndAcrossCaseAndWidth) {
  const FindCase cases[] = {
      // Two- and three-character words inside longer runs.
      {"東京", {1, 7}}, {"京都", {1}}, {"展望室", {1}}, {"都庁の", {1}}, {"富士山", {1}},
      {"搜索", {2}}, {"引擎很", {2}}, {"我们的搜索引擎很快", {2}},
      {"검색", {3}}, {"엔진입", {3}}, {"한국어", {3}},
      {"プロ", {7}}, {"グラミング", {7}}, {"言語", {7}}, {"タワー", {7}},
      // One character as a prefix; a run that ends in it finds it alone too.
      {"東*", {1, 7}}, {"士*", {1}}, {"山", {1}}, {"ー", {7}},
      // Case folded for Cyrillic and Greek (accents kept).
      {"запрос", {4}}, {"ЗАПРОС", {4}}, {"Запрос", {4}}, {"поисковый", {4}},
      {"λόγος", {5, 8}}, {"ΛΌΓΟΣ", {5, 8}}, {"Λόγος", {5, 8}},
      // Full-width Latin and digits, from either side.
      {"kembro12", {6}}, {"KEMBRO12", {6}}, {"ｋｅｍｂｒｏ１２", {6}}, {"kembro*", {6}},
      // Latin and a CJK run in one word.
      {"version2東京", {7}}, {"version2", {7}},
      // What is not there is not found.
      {"大阪", {}}, {"京東", {}}, {"都庁展望", {}}, {"검색기", {}}, {"запросы", {}}, {"λογος", {}},
      {"kembro13", {}}, {"kembro", {}}, {"西*", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.query), c.rowids) << c.query;
  }
}

struct HighlightCase {
  int64_t rowid;
  std::string query;
  std::string highlighted;
};

TEST_F(WordTokenizerTable, ReportsOffsetsIntoTheOriginalText) {
  const HighlightCase cases[] = {
      {1, "京都", "東[京都]庁の展望室から富士山"},
      {1, "展望室", "東京都庁の[展望室]から富士山"},
      {1, "山", "東京都庁の展望室から富士[山]"},
      {1, "東*", "[東京]都庁の展望室から富士山"},
      {3, "검색", "한국어[검색]엔진입니다"},
      {4, "запрос", "Поисковый [ЗАПРОС] готов"},
      {5, "λόγος", "Ο [ΛΌΓΟΣ] ΤΟΥ"},
      {8, "ΛΌΓΟΣ", "ο [λόγος] του"},
      {6, "kembro12", "[ｋｅｍｂｒｏ１２] release"},
      {6, "release", "ｋｅｍｂｒｏ１２ [release]"},
      {7, "version2東京", "プログラミング言語 [version2東京]タワー"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Highlight(c.rowid, c.query), c.highlighted) << c.query;
  }
}

TEST_F(WordTokenizerTable, TakesNoTokenizerOptions) {
  EXPECT_FALSE(Execute("CREATE VIRTUAL TABLE other USING fts5(body, tokenize = 'kembro remove_diacritics 2')"));
  EXPECT_TRUE(Execute("CREATE VIRTUAL TABLE other USING fts5(body, tokenize = 'kembro')"));
}

}  // namespace
}  // namespace kembro
