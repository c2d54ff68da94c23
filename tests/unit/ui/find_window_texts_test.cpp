/*
 * Checks the Find window's key table, the reading of its texts from a settings file and the
 * wording of its counts line. The built-in texts are spelled out a second time here, in table
 * order, so that a settings row can start from a full expected set and swap in the one text its
 * file changes. Those rows share one test body, which builds an in-memory profile, reads the texts
 * and compares them slot by slot.
 */
#include "ui/find_window_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "fakes/memory_profile.h"
#include "ui/language_texts.h"

namespace kembro {
namespace {

// The Cyrillic flag follows the text that is shown, not the language asked for: a German text read
// for the Russian set expects false.
struct Shown {
  const char* text;
  bool cyrillic;
};
using Texts = std::array<Shown, kFindLanguageKeyCount>;

// In table order: FindWords, NewestFirst, BestMatch, FindButton, RebuildButton, Cancel.
const Texts kEnglish = {{{"Find saved pages with the words:", false},
                         {"Newest first", false},
                         {"Best match first", false},
                         {"Find", false},
                         {"Rebuild index", false},
                         {"Cancel", false}}};
const Texts kRussian = {{{"Найти сохранённые страницы со словами:", true},
                         {"Сначала новые", true},
                         {"Сначала лучшие совпадения", true},
                         {"Найти", true},
                         {"Перестроить индекс", true},
                         {"Отмена", true}}};

// Pins key spelling and slot order together, because the expected sets, With() and the fixed
// indexes in these tests address texts by position.
TEST(FindWindowTexts, TheKeysAndControlsAreTheOnesTheGuidesName) {
  const struct {
    const char* key;
    FindControl control;
  } expected[] = {{"FindWords", FindControl::QueryLabel},      {"NewestFirst", FindControl::NewestFirstButton},
                  {"BestMatch", FindControl::BestMatchButton}, {"FindButton", FindControl::FindButton},
                  {"RebuildButton", FindControl::RebuildButton}, {"Cancel", FindControl::CancelButton}};
  for (size_t i = 0; i < kFindLanguageKeyCount; ++i) {
    EXPECT_STREQ(FindLanguageTable()[i].key, expected[i].key);
    EXPECT_EQ(FindLanguageTable()[i].control, expected[i].control) << expected[i].key;
  }
}

// Both windows look up the same key, so their built-in texts must agree, or the button's wording
// would differ between them when no file overrides it.
TEST(FindWindowTexts, CancelIsTheSettingsWindowsOwnKeyAndText) {
  const FindLanguageEntry& cancel = FindLanguageTable()[5];
  bool found = false;
  for (const LanguageEntry& entry : LanguageTable()) {
    // The std::string makes this a comparison of characters; two const char* would be compared by
    // address.
    if (std::string(entry.key) != cancel.key) continue;
    found = true;
    EXPECT_STREQ(entry.english, cancel.english);
    EXPECT_STREQ(entry.russian, cancel.russian);
  }
  // Without this flag the loop would pass even if no key had matched.
  EXPECT_TRUE(found) << "the settings window has no key " << cancel.key;
  // One file line names both windows' button.
  MemoryProfile profile("[English]\r\nCancel=Close\r\n");
  // Cancel is slot 5 in this table and slot 3 in the settings window's.
  EXPECT_EQ(ReadFindWindowTexts(profile, true)[5].text, "Close");
  EXPECT_EQ(ReadLanguageTexts(profile, true)[3].text, "Close");
}

// Works on a copy, so the shared constants stay as they are for the other rows.
Texts With(Texts texts, size_t index, Shown shown) {
  texts[index] = shown;
  return texts;
}

struct Case {
  const char* name;
  std::optional<std::string> ini;  // nothing: no settings file
  bool english;
  Texts expected;
  // Decides what the file's bytes mean: \xfc is ü under the default 1252, and
  // \xcb\xf3\xf7\xf8\xe8\xe5 is "Лучшие" under 1251.
  MemoryCodepage::Table fileCodePage = MemoryCodepage::Table::Windows1252;
};

// Lets gtest print a failing row by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class FindWindowLanguage : public testing::TestWithParam<Case> {};

TEST_P(FindWindowLanguage, ShowsTheActiveSectionsTexts) {
  const Case& c = GetParam();
  // A profile made without text stands for a missing file, and its Text() must still be empty of a
  // value at the end.
  MemoryProfile profile = c.ini ? MemoryProfile(*c.ini, c.fileCodePage) : MemoryProfile(c.fileCodePage);
  const auto texts = ReadFindWindowTexts(profile, c.english);
  for (size_t i = 0; i < kFindLanguageKeyCount; ++i) {
    SCOPED_TRACE(FindLanguageTable()[i].key);
    EXPECT_EQ(texts[i].control, FindLanguageTable()[i].control);
    EXPECT_EQ(texts[i].text, c.expected[i].text);
    EXPECT_EQ(texts[i].cyrillic, c.expected[i].cyrillic);
  }
  EXPECT_EQ(profile.Text(), c.ini);  // reading writes nothing
}

// [English] is the active section when `english` is true, [Language] otherwise, and some rows put
// a decoy text in the other one. A key present with no value gives an empty text, while a missing
// key, even beside near names such as NewestFirstX, keeps the built-in one. Row names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sections, FindWindowLanguage,
    testing::Values(
        Case{"NoFileEnglish", std::nullopt, true, kEnglish},
        Case{"NoFileRussian", std::nullopt, false, kRussian},
        Case{"EnglishSectionReplacesOneKey", "[English]\r\nFindButton=Search\r\n[Language]\r\nFindButton=No\r\n", true,
             With(kEnglish, 3, {"Search", false})},
        Case{"LanguageSectionReplacesOneKeyInTheFilesCodePage",
             "[Language]\r\nRebuildButton=Index neu aufbauen \xfc\r\n[English]\r\nRebuildButton=Not this one\r\n",
             false, With(kRussian, 4, {"Index neu aufbauen ü", false})},
        Case{"ARussianTextFromTheFile", "[Language]\r\nBestMatch=\xcb\xf3\xf7\xf8\xe8\xe5\r\n", false,
             With(kRussian, 2, {"Лучшие", true}), MemoryCodepage::Table::Windows1251},
        Case{"AnEmptyKeyGivesAnEmptyText", "[English]\r\nFindWords=\r\n", true, With(kEnglish, 0, {"", false})},
        Case{"AMissingKeyKeepsTheBuiltInText", "[English]\r\nNewestFirstX=Latest\r\nNewest=Latest\r\n", true, kEnglish},
        Case{"TheOtherLanguagesSectionIsNotConsulted", "[English]\r\nNewestFirst=Latest first\r\n", false, kRussian}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// English groups digits with commas and Russian with U+00A0, which does not break across lines.
// Grouping starts at four digits: 999 stays as it is and 1234 becomes 1,234. A negative count is
// shown as 0, so {-1, 12, -7} reads 0, 12, 0.
TEST(FindWindowCounts, TellThePagesThePendingAndTheMissingGroupedInThrees) {
  const struct {
    bool english;
    IndexCounts counts;
    const char* expected;
  } cases[] = {
      {true, {0, 0, 0}, "Pages in the index: 0; pending: 0; missing: 0"},
      {true, {1234, 5, 2}, "Pages in the index: 1,234; pending: 5; missing: 2"},
      {true, {1234567, 100000, 999}, "Pages in the index: 1,234,567; pending: 100,000; missing: 999"},
      {true, {-1, 12, -7}, "Pages in the index: 0; pending: 12; missing: 0"},
      {false, {0, 0, 0}, "Страниц в индексе: 0; ожидают: 0; нет файла: 0"},
      {false, {1234, 5, 2}, "Страниц в индексе: 1\u00A0234; ожидают: 5; нет файла: 2"},
      {false, {1234567, 1000, 100}, "Страниц в индексе: 1\u00A0234\u00A0567; ожидают: 1\u00A0000; нет файла: 100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindCountsLine(c.english, c.counts), c.expected);
  }
}

}  // namespace
}  // namespace kembro
