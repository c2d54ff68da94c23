/*
 * Checks the fixed texts of the results page in English and Russian, and the functions that format
 * its numbers. The summary line joins a label with a grouped count and a time in seconds, so its
 * rows rest on the two number formats tested further down. English groups digits with commas and
 * uses a decimal point; Russian uses spaces and a decimal comma.
 */
#include "find/results_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace kembro {
namespace {

TEST(FindResultsTexts, HoldsEveryTextInBothLanguages) {
  struct Case {
    const char* name;
    // Names a field rather than a value, so one row can read it from both language tables.
    const char* ResultsTexts::*text;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {"page title", &ResultsTexts::pageTitle, "Kembro: found pages", "Kembro: найденные страницы"},
      {"before the query", &ResultsTexts::findLabel, "Find:", "Поиск:"},
      {"before the count", &ResultsTexts::pagesFound, "Pages found:", "Найдено страниц:"},
      {"seconds", &ResultsTexts::seconds, "s", "с"},
      {"rules", &ResultsTexts::rules,
       "Every word must match; \"two words\" is a phrase; word* finds words that begin so; a single "
       "Chinese, Japanese or Korean character finds the words it begins.",
       "Должны совпасть все слова; \"два слова\" — фраза; слово* находит слова, которые так начинаются; "
       "один китайский, японский или корейский иероглиф находит слова, которые с него начинаются."},
      {"no words", &ResultsTexts::noWords, "The query holds no word to find.", "В запросе нет слов для поиска."},
      {"none found", &ResultsTexts::noneFound, "No saved page holds every word.",
       "Ни на одной сохранённой странице нет всех этих слов."},
      {"file missing", &ResultsTexts::fileMissing, "file missing", "файла нет"},
      {"failed", &ResultsTexts::failed, "The index of saved pages could not be read.",
       "Индекс сохранённых страниц не удалось прочитать."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
    EXPECT_STREQ(FindResultsTexts(true).*c.text, c.english);
    EXPECT_STREQ(FindResultsTexts(false).*c.text, c.russian);
  }
}

TEST(FindResultsTexts, WriteTheSummaryAndTheShownLineAsEachLanguageDoes) {
  struct Case {
    int64_t total;
    uint32_t ms;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {12, 40, "Pages found: 12 (0.04 s)", "Найдено страниц: 12 (0,04 с)"},
      {0, 0, "Pages found: 0 (0.00 s)", "Найдено страниц: 0 (0,00 с)"},
      {12345, 1234, "Pages found: 12,345 (1.23 s)", "Найдено страниц: 12 345 (1,23 с)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoundSummaryText(c.total, c.ms, true), c.english);
    EXPECT_EQ(FoundSummaryText(c.total, c.ms, false), c.russian);
  }
  EXPECT_EQ(ShownFirstText(200, true), "Shown: the first 200.");
  EXPECT_EQ(ShownFirstText(200, false), "Показаны первые 200.");
  // The listed count is grouped as well, which shows only from 1,000 on.
  EXPECT_EQ(ShownFirstText(1000, true), "Shown: the first 1,000.");
}

TEST(GroupedNumber, GroupsTheDigitsInThreesFromTheRight) {
  struct Case {
    int64_t n;
    const char* english;
    const char* russian;
  };
  // The sign stands outside the groups, so -1234 splits into 1 and 234. The lowest int64_t is here
  // because its magnitude is one more than the type can hold: negating it as int64_t would
  // overflow.
  const Case cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1,000", "1 000"},
      {12345, "12,345", "12 345"},
      {123456, "123,456", "123 456"},
      {1234567, "1,234,567", "1 234 567"},
      {-1234, "-1,234", "-1 234"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808", "-9 223 372 036 854 775 808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroupedNumber(c.n, true), c.english) << c.n;
    EXPECT_EQ(GroupedNumber(c.n, false), c.russian) << c.n;
  }
}

TEST(SecondsText, GivesTwoDecimalsRoundedHalfUp) {
  struct Case {
    uint32_t ms;
    const char* english;
    const char* russian;
  };
  // Milliseconds are rounded to hundredths: 4 goes down to 0.00, 5 up to 0.01, and 999 carries
  // over to 1.00. The largest value must not wrap in the rounding: 4294967295 + 5 in 32 bits would
  // be 4 and show 0.00, not 4,294,967.30.
  const Case cases[] = {
      {0, "0.00", "0,00"},
      {4, "0.00", "0,00"},
      {5, "0.01", "0,01"},
      {40, "0.04", "0,04"},
      {999, "1.00", "1,00"},
      {1234, "1.23", "1,23"},
      {1235, "1.24", "1,24"},
      {1234567, "1,234.57", "1 234,57"},
      {std::numeric_limits<uint32_t>::max(), "4,294,967.30", "4 294 967,30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsText(c.ms, true), c.english) << c.ms;
    EXPECT_EQ(SecondsText(c.ms, false), c.russian) << c.ms;
  }
}

}  // namespace
}  // namespace kembro
