/*
 * Tests how a history text is cut into table rows and how those rows then guard an edit. Rows come
 * back as half-open offset spans into the text, which the tests turn into strings, use as the
 * yardstick for SplitsARow, and compare before and after an edit through KeepsEveryRow.
 */
#include "records/history_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kembro {
namespace {

std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  for (const RowSpan& row : HistoryRows(text)) rows.push_back(text.substr(row.begin, row.end - row.begin));
  return rows;
}

// A "<tr" inside an open row starts nothing: in "x<tr>a<tr>b</tr>c</tr>" the row is [1, 16), and
// the second "</tr>" belongs to no row. A row without a closing tag runs to the end of the text.
TEST(HistoryRows, RunFromATrToTheFirstClosingTrAfterIt) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"", {}},
      {"<h2>d</h2><table></table>", {}},
      {"<tr><td>1</td>\r\n<td>a</td>\r\n</td></tr>\r\n<tr><td>2</td></tr>",
       {"<tr><td>1</td>\r\n<td>a</td>\r\n</td></tr>", "<tr><td>2</td></tr>"}},
      {"x<tr>a<tr>b</tr>c</tr>", {"<tr>a<tr>b</tr>"}},  // the next row starts after the end
      {"<tr>a</tr><tr>cut short", {"<tr>a</tr>", "<tr>cut short"}},
      {"<tr</tr>", {"<tr</tr>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Rows(c.text), c.rows);
  }
}

TEST(HistoryRows, ABoundaryInsideARowSplitsIt) {
  // Every boundary of each text, checked against the rows HistoryRows finds.
  const std::string texts[] = {"ab<tr>cd</tr>ef<tr>g", "<tr>a<tr>b</tr>c</tr>d<tr", "</tr><tr></tr></tr>x",
                               "<tr</tr>", "no rows", "<tr><tr><tr>"};
  for (const std::string& text : texts) {
    const std::vector<RowSpan> rows = HistoryRows(text);
    for (size_t offset = 0; offset <= text.size(); ++offset) {
      bool inside = false;
      // Strict on both sides, because a cut at begin or end leaves the row whole. For the row [2,
      // 13) in the first text, offsets 3 to 12 split it.
      for (const RowSpan& row : rows) inside = inside || (row.begin < offset && offset < row.end);
      EXPECT_EQ(SplitsARow(text, offset), inside) << text << " at " << offset;
    }
  }
}

// Rows are matched by count, so two equal rows before need two after, while order and extra rows
// don't matter. An unclosed row still counts as kept when its text continues into a closed one.
TEST(KeepsEveryRow, ComparesRowsByContentWhateverTheirLineBreaks) {
  const std::string a = "<tr><td>1</td>\r\n<td>a</td>\r\n</td></tr>";
  const std::string b = "<tr><td>2</td></tr>";
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    bool kept;
  };
  const Case cases[] = {
      {"no rows", "<h2>x</h2>", "", true},
      {"same rows, LF for CR LF", a + b, "<h2>d</h2>\n<tr><td>1</td>\n<td>a</td>\n</td></tr>\n" + b, true},
      {"rows in another order and one more", a + b, b + "<tr>new</tr>" + a, true},
      {"one row lost", a + b, a, false},
      {"a twice is not a once", a + "\r\n" + a, a, false},
      {"a row changed", a, "<tr><td>1</td><td>b</td></td></tr>", false},
      {"a row cut short is kept as a run", a + "<tr><td>3</td><td>x", a + "<tr><td>3</td><td>x</td></tr>", true},
      {"a row cut short lost", a + "<tr><td>3</td><td>x", a, false},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepsEveryRow(c.before, c.after), c.kept) << c.name;
}

}  // namespace
}  // namespace kembro
