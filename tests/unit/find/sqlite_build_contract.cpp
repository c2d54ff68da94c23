/*
 * Runs the SQL of the saved-pages index on real database files and compares the rows as text, so a
 * build of SQLite that lacks a needed feature fails here. Both tests take their folder, and the
 * path SQLite opens, from the implementation a suite is instantiated with. The first gives each
 * case a new database, registers the tokenizer, creates the sample tables, applies the case's
 * change and compares the query's rows through RowsOf. The second watches which journal files
 * stand beside a database during and after a transaction.
 */
#include "find/sqlite_build_contract.h"

#include <sqlite3.h>

#include <string>

#include "find/sqlite_handles.h"
#include "find/word_tokenizer.h"

namespace kembro {
namespace {

// The index's tables (find/index_store.cpp) with four pages: two pending (state 0), one read
// (1), one whose file is missing (3); and the words of four more that only make the ranking's
// words rare enough to weigh (in two pages of eight), with no row in pages.
constexpr char kPages[] =
    "CREATE TABLE pages(id INTEGER PRIMARY KEY, path TEXT NOT NULL, fold TEXT NOT NULL UNIQUE,"
    " title TEXT NOT NULL, address TEXT NOT NULL, day TEXT NOT NULL, time TEXT NOT NULL,"
    " size INTEGER, state INTEGER NOT NULL);"
    "CREATE INDEX pending_pages ON pages(id) WHERE state = 0;"
    "CREATE VIRTUAL TABLE page_words USING fts5(title, address, body, tokenize = 'kembro');"
    "CREATE TABLE about(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT INTO about VALUES('tokenizer', 1), ('history read', 0);"
    "INSERT INTO pages VALUES(1, 'a.html', 'a.html', 'Kembro notes', 'http://example.com/a', 'Monday', '12:00', NULL, 0);"
    "INSERT INTO pages VALUES(2, 'b.html', 'b.html', 'Beds', 'http://example.com/b', 'Monday', '12:01', 40, 1);"
    "INSERT INTO pages VALUES(3, 'c.html', 'c.html', 'Things', 'http://example.com/c', 'Monday', '12:02', NULL, 0);"
    "INSERT INTO pages VALUES(4, 'd.html', 'd.html', 'Garden tools', 'http://example.com/d', 'Monday', '12:03', 9, 3);"
    "INSERT INTO page_words(rowid, title, address, body) SELECT id, title, address, '' FROM pages;"
    "UPDATE page_words SET body = 'the index of saved pages, an index that keeps pages' WHERE rowid = 1;"
    "UPDATE page_words SET body = 'tomatoes and beans grow in the garden behind the house' WHERE rowid = 2;"
    "UPDATE page_words SET body = 'a long page about many other things than what one looks for here,"
    " with one index word somewhere in the middle of all these other words' WHERE rowid = 3;"
    "UPDATE page_words SET body = 'a shed' WHERE rowid = 4;"
    "INSERT INTO page_words(rowid, title, address, body) VALUES"
    " (5, 'Recipes', 'http://example.org/', 'bread and soup'), (6, 'Maps', 'http://example.org/', 'roads'),"
    " (7, 'Trains', 'http://example.org/', 'timetables'), (8, 'Music', 'http://example.org/', 'songs');";

// The rows of `sql`, one line each, their columns between "|", NULL as "NULL"; an error as
// "error: " and SQLite's message.
std::string RowsOf(sqlite3* db, const char* sql) {
  const SqliteStatement statement = PrepareSqlite(db, sql);
  if (!statement) return std::string("error: ") + sqlite3_errmsg(db);
  std::string rows;
  int rc;
  // rc outlives the loop because it tells the end of the rows (SQLITE_DONE) from a step that
  // failed.
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!rows.empty()) rows += "\n";
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i) {
      if (i > 0) rows += "|";
      // sqlite3_column_text turns numbers into text, so the floating-point result of total() comes
      // out as "2.0", and it gives a null pointer for an SQL NULL. The pointer holds only until
      // the next step, so the text is copied into rows at once.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), i));
      rows += text ? text : "NULL";
    }
  }
  // A failure part way gives up the rows already gathered, so a broken query can't pass with a
  // partial result.
  if (rc != SQLITE_DONE) return std::string("error: ") + sqlite3_errmsg(db);
  return rows;
}

// One case's work on its own database: change goes through sqlite3_exec, which runs each statement
// in the string in turn, while query is rendered by RowsOf, so rows must be written in that
// format.
struct StatementCase {
  const char* what;
  const char* change;  // run first (several statements); may be empty
  const char* query;
  const char* rows;
};

TEST_P(SqliteBuildContract, TheIndexsStatementsAndTheFindsQueriesGiveTheirRows) {
  // Expected rows follow from the sample pages. INSERT OR REPLACE with the fold 'a.html' collides
  // with page 1 on the UNIQUE column, so row 1 goes and the new row takes id 5, one above the
  // largest. bm25 gives better matches lower numbers, so ascending order puts the best first: for
  // garden, the weights 10.0, 1.0, 0.1 put page 4 (word in the title) before page 2 (word in the
  // body), and 0.1, 1.0, 10.0 turn them round.
  const StatementCase cases[] = {
      // What the store runs.
      {"pending pages through the partial index", "", "SELECT id FROM pages WHERE state = 0 ORDER BY id LIMIT 5",
       "1\n3"},
      {"a page read leaves the pending ones", "UPDATE pages SET state = 1, size = 10 WHERE id = 1",
       "SELECT id, size FROM pages WHERE state = 0 ORDER BY id", "3|NULL"},
      {"the counts", "", "SELECT count(*), total(state = 0), total(state = 3) FROM pages", "4|2.0|1.0"},
      {"a page saved again under its name replaces its row",
       "INSERT OR REPLACE INTO pages(path, fold, title, address, day, time, size, state)"
       " VALUES('A.html', 'a.html', 'New', '', '', '', NULL, 0)",
       "SELECT id, path, title FROM pages ORDER BY id", "2|b.html|Beds\n3|c.html|Things\n4|d.html|Garden tools\n5|A.html|New"},
      {"an about value replaced", "INSERT OR REPLACE INTO about(name, value) VALUES('history read', 7)",
       "SELECT name, value FROM about ORDER BY name", "history read|7\ntokenizer|1"},
      {"a page's words dropped through a subquery",
       "DELETE FROM page_words WHERE rowid IN (SELECT id FROM pages WHERE fold = 'a.html')",
       "SELECT rowid FROM page_words WHERE page_words MATCH 'index' ORDER BY rowid", "3"},
      {"everything dropped for a rebuild", "DELETE FROM page_words; DELETE FROM pages",
       "SELECT (SELECT count(*) FROM pages), (SELECT count(*) FROM page_words)", "0|0"},
      {"a rolled back transaction leaves nothing", "BEGIN IMMEDIATE; DELETE FROM pages; ROLLBACK",
       "SELECT count(*) FROM pages", "4"},
      {"the schema version", "PRAGMA user_version = 3", "PRAGMA user_version", "3"},
      {"FTS5 merged into one segment, then checked",
       "INSERT INTO page_words(page_words) VALUES('optimize');"
       "INSERT INTO page_words(page_words) VALUES('integrity-check')",
       "SELECT rowid FROM page_words WHERE page_words MATCH 'garden' ORDER BY rowid", "2\n4"},
      // What the find asks: FTS5's query syntax, ranking, snippets and highlights.
      {"a phrase", "", "SELECT rowid FROM page_words WHERE page_words MATCH '\"saved pages\"'", "1"},
      {"NOT", "", "SELECT rowid FROM page_words WHERE page_words MATCH 'index NOT saved'", "3"},
      {"OR and a prefix", "", "SELECT rowid FROM page_words WHERE page_words MATCH 'tomat* OR shed' ORDER BY rowid",
       "2\n4"},
      {"NEAR", "", "SELECT rowid FROM page_words WHERE page_words MATCH 'NEAR(beans garden, 3)'", "2"},
      {"a column", "", "SELECT rowid FROM page_words WHERE page_words MATCH 'title:garden'", "4"},
      {"the best page first by bm25", "",
       "SELECT rowid FROM page_words WHERE page_words MATCH 'index' ORDER BY bm25(page_words)", "1\n3"},
      {"bm25 weighing the title most", "",
       "SELECT rowid FROM page_words WHERE page_words MATCH 'garden' ORDER BY bm25(page_words, 10.0, 1.0, 0.1)",
       "4\n2"},
      {"bm25 weighing the body most", "",
       "SELECT rowid FROM page_words WHERE page_words MATCH 'garden' ORDER BY bm25(page_words, 0.1, 1.0, 10.0)",
       "2\n4"},
      {"rank with weights of its own, and a limit", "",
       "SELECT rowid FROM page_words WHERE page_words MATCH 'garden' AND rank MATCH 'bm25(0.1, 1.0, 10.0)'"
       " ORDER BY rank LIMIT 1",
       "2"},
      {"the found pages with their rows, the missing left out", "",
       "SELECT pages.path FROM page_words JOIN pages ON pages.id = page_words.rowid"
       " WHERE page_words MATCH 'index OR garden' AND pages.state <> 3 ORDER BY bm25(page_words) LIMIT 10",
       "a.html\nb.html\nc.html"},
      {"a snippet", "",
       "SELECT snippet(page_words, 2, '[', ']', '...', 4) FROM page_words WHERE page_words MATCH 'beans'",
       "tomatoes and [beans] grow..."},
      {"a highlight", "", "SELECT highlight(page_words, 0, '<', '>') FROM page_words WHERE page_words MATCH 'garden'"
       " AND rowid = 4", "<Garden> tools"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file for each case (statements1.db, statements2.db and so on) keeps one case's change from
    // reaching the next.
    const std::string path = folder().folder() + "statements" + std::to_string(++n) + ".db";
    const SqliteConnection db =
        OpenSqlite(folder().SqlitePath(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(db);
    // FTS5 tokenizers belong to a connection, so each new one needs this before kPages, whose
    // CREATE VIRTUAL TABLE fails on an unknown tokenizer name.
    ASSERT_TRUE(RegisterWordTokenizer(db.get()));
    ASSERT_EQ(sqlite3_exec(db.get(), kPages, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
    if (*c.change) {
      ASSERT_EQ(sqlite3_exec(db.get(), c.change, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
    }
    // EXPECT lets the remaining cases run after a mismatch, whereas a failed ASSERT above ends the
    // whole test. An SQL error shows up here as the "error: " text from RowsOf.
    EXPECT_EQ(RowsOf(db.get(), c.query), c.rows);
  }
}

// A write-ahead log does not work on a network folder, where quick-save folders often are: the
// index stays on the rollback journal, which a transaction makes beside the database and takes
// away at its end, whatever a pragma asks.
TEST_P(SqliteBuildContract, TheIndexKeepsItsRollbackJournalWhateverAPragmaAsks) {
  const std::string path = folder().folder() + "journal.db";
  FileSystem& fs = folder().fs();
  const SqliteConnection db = OpenSqlite(folder().SqlitePath(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  ASSERT_TRUE(db);
  EXPECT_EQ(RowsOf(db.get(), "PRAGMA journal_mode = WAL"), "delete");
  // The transaction is still open when exec returns. Its INSERT changes a database page, for which
  // SQLite first needs a journal, so the file can be seen before COMMIT.
  ASSERT_EQ(sqlite3_exec(db.get(), "CREATE TABLE t(x); BEGIN IMMEDIATE; INSERT INTO t VALUES(1)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  EXPECT_TRUE(fs.IsFile(path + "-journal"));
  ASSERT_EQ(sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // Deleting the journal is what completes a commit in this mode, so it must be gone once COMMIT
  // has returned.
  EXPECT_FALSE(fs.Exists(path + "-journal"));
  EXPECT_FALSE(fs.Exists(path + "-wal"));
  EXPECT_EQ(RowsOf(db.get(), "SELECT x FROM t"), "1");
}

}  // namespace
}  // namespace kembro
