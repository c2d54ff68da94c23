/*
 * Checks the line that reports indexing progress, and its Cancel text, in English and Russian.
 * English groups digits with commas, Russian with a no-break space, C2 A0 in UTF-8.
 */
#include "ui/index_progress.h"

#include <gtest/gtest.h>

namespace kembro {
namespace {

TEST(IndexProgress, TheLineCountsInTheChosenLanguageInGroupsOfThree) {
  struct Case {
    bool english;
    int64_t done, total;
    const char* line;
  };
  // The Russian literal is split before each "000" because a hex escape takes in all hex digits
  // after it, so \xA0 would swallow the zeros.
  const Case cases[] = {
      {true, 0, 0, "Indexed 0 of 0 saved pages"},
      {true, 500, 1200, "Indexed 500 of 1,200 saved pages"},
      {true, 123456, 1234567, "Indexed 123,456 of 1,234,567 saved pages"},
      {false, 1000, 100000,
       "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB8\xD0\xBD\xD0\xB4\xD0\xB5\xD0\xBA\xD1\x81\xD0\xB8\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0"
       "\xD0\xBD\xD0\xBE 1\xC2\xA0" "000 \xD0\xB8\xD0\xB7 100\xC2\xA0" "000 \xD1\x81\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD"
       "\xD1\x91\xD0\xBD\xD0\xBD\xD1\x8B\xD1\x85 \xD1\x81\xD1\x82\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x86"},
  };
  for (const Case& c : cases) EXPECT_EQ(IndexProgressLine(c.english, c.done, c.total), c.line);
  EXPECT_EQ(IndexProgressTextsFor(true).cancel, "Cancel");
  EXPECT_EQ(IndexProgressTextsFor(false).cancel, "\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0");
}

}  // namespace
}  // namespace kembro
