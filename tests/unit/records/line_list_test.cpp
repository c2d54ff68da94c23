/*
 * Tests a list of lines that is loaded from text, edited by index, searched and written back.
 * Loading accepts mixed line breaks while Text writes CR LF, so a round trip normalizes the text
 * instead of preserving its bytes. An inserted item stays one item, even with breaks inside it,
 * until the text is loaded again.
 */
#include "records/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kembro {
namespace {

// Copies each item into its own string, so the result stays valid after a temporary list is gone.
std::vector<std::string> Items(const LineList& list) {
  std::vector<std::string> items;
  for (size_t i = 0; i < list.size(); ++i) items.emplace_back(list[i]);
  return items;
}

struct SplitCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST(LineList, LoadSplitsAtEveryKindOfLineBreak) {
  // A break ends a line rather than separating two, so a final break adds no empty item. In
  // "a\r\r\nb" the first CR ends "a" and the CR LF pair ends an empty line. The text with a NUL is
  // built with its length, 6, or it would stop after "x".
  const SplitCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},                      // a bare CR breaks
      {"a\nb\n", {"a", "b"}},                      // and so does a bare LF
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},       // mixed in one text
      {"a\n", {"a"}},
      {"\n\r\n", {"", ""}},
      {"a\r\n\r\n", {"a", ""}},                    // only the very last break makes no line
      {"\r\n", {""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},                   // LF CR is two breaks
      {"a\r\n\nb\r\n", {"a", "", "b"}},            // one LF belongs to the CR, the next is a break
      {std::string("x\0y\r\nz", 6), {std::string("x\0y", 3), "z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Items(LineList(c.text)), c.lines);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

TEST(LineList, TextEndsEveryItemWithCrLf) {
  EXPECT_EQ(LineList("").Text(), "");
  // The last line gains a CR LF here even when the loaded text ends without one.
  EXPECT_EQ(LineList("a\rb\n").Text(), "a\r\nb\r\n");
  EXPECT_EQ(LineList("a\r\n\r\n").Text(), "a\r\n\r\n");
}

TEST(LineList, AnInsertedItemWithLineBreaksComesBackAsLinesOnTheNextLoad) {
  LineList list("top\r\nbottom\r\n");
  list.Insert(1, "one\r\ntwo\r\nthree");
  list.Insert(0, "first");
  list.Insert(list.size(), "last");
  // Two loaded lines plus three insertions make 5, as the three-line item counts once; reloading
  // the text gives 7.
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list[2], "one\r\ntwo\r\nthree");
  const std::string text = list.Text();
  EXPECT_EQ(text, "first\r\ntop\r\none\r\ntwo\r\nthree\r\nbottom\r\nlast\r\n");
  EXPECT_EQ(Items(LineList(text)),
            (std::vector<std::string>{"first", "top", "one", "two", "three", "bottom", "last"}));
}

TEST(LineList, ManyInsertionsKeepEarlierItemsIntact) {
  // Inserted items must stay where the list's views point, however many follow.
  LineList list("end\r\n");
  // Each insertion at 0 shifts the rest by one, so "item i" ends up at index 999 - i and "end" at
  // 1000.
  for (int i = 0; i < 1000; ++i) list.Insert(0, "item " + std::to_string(i));
  EXPECT_EQ(list[999], "item 0");
  EXPECT_EQ(list[0], "item 999");
  EXPECT_EQ(list[1000], "end");
}

TEST(LineList, FindMatchesWholeLinesExactlyAndTakesTheFirst) {
  const LineList list("<table>\r\n<TABLE>\r\n <table>\r\n<table>\r\n<table> \r\n");
  EXPECT_EQ(list.Find("<table>"), 0u);
  // The second argument is the index where the search starts, so the match at 0 is passed over. A
  // start beyond the last item gives npos.
  EXPECT_EQ(list.Find("<table>", 1), 3u);
  EXPECT_EQ(list.Find("<TABLE>"), 1u);
  EXPECT_EQ(list.Find("<tab"), LineList::npos);
  EXPECT_EQ(list.Find("<table>", 4), LineList::npos);
  EXPECT_EQ(list.Find("<table>", 99), LineList::npos);
}

TEST(LineList, LoadReplacesEverything) {
  LineList list("a\r\nb\r\n");
  list.Insert(1, "x");
  list.Load("c\r\n");
  EXPECT_EQ(Items(list), std::vector<std::string>{"c"});
}

}  // namespace
}  // namespace kembro
