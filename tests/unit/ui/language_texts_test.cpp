#include "ui/language_texts.h"

#include <gtest/gtest.h>

#include "fakes/memory_profile.h"

namespace kembro {
namespace {

// The built-in Russian texts, in UTF-8.
const std::string kWriteHistoryRu =
    "Вести историю сохранений";
const std::string kForPagesRu =
    "Папка для быстрого сохранения страниц";
const std::string kForImagesRu =
    "Папка для быстрого сохранения изображений";
const std::string kCancelRu = "Отмена";

struct Shown {
  const char* text;
  bool cyrillic;
};

struct Case {
  const char* name;
  std::optional<std::string> ini;  // nothing: no settings file
  bool english;
  std::array<Shown, kLanguageKeyCount> expected;  // in table order
  MemoryCodepage::Table fileCodePage = MemoryCodepage::Table::Windows1252;  // of an ANSI file
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

const std::string kEnglishSectionOnly = "[English]\r\nWriteHistory=From the English section\r\n";

class LanguageTexts : public testing::TestWithParam<Case> {};

TEST_P(LanguageTexts, ShowEachKeyWithItsAppendedText) {
  const Case& c = GetParam();
  MemoryProfile profile = c.ini ? MemoryProfile(*c.ini, c.fileCodePage) : MemoryProfile(c.fileCodePage);
  const auto texts = ReadLanguageTexts(profile, c.english);
  for (size_t i = 0; i < kLanguageKeyCount; ++i) {
    SCOPED_TRACE(LanguageTable()[i].key);
    EXPECT_EQ(texts[i].control, LanguageTable()[i].control);
    EXPECT_EQ(texts[i].text, c.expected[i].text);
    EXPECT_EQ(texts[i].cyrillic, c.expected[i].cyrillic);
  }
  EXPECT_EQ(profile.Text(), c.ini);  // reading writes nothing
}

const std::string kWriteHistoryRuDot = kWriteHistoryRu + ".";
const std::string kForPagesRuColon = kForPagesRu + ":";
const std::string kForImagesRuColon = kForImagesRu + ":";
const char* const kWriteDescriptionRu =
    "Записывать адрес страницы в файл descript.ion";
const char* const kNewestRu =
    "Добавлять новые записи в начало истории";
const char* const kOpenHistoryRu = "Открыть историю";

const std::array<Shown, kLanguageKeyCount> kEnglishBuiltIn = {{
    {"Write down history of saving.", false},
    {"Write address of page in descript.ion file", false},
    {"Reverse order in KembroHistory (newest at the top)", false},
    {"Cancel", false},
    {"Folder for quick saving of pages:", false},
    {"Folder for quick saving of images:", false},
    {"Open KembroHistory", false},
}};
const std::array<Shown, kLanguageKeyCount> kRussianBuiltIn = {{
    {kWriteHistoryRuDot.c_str(), true},
    {kWriteDescriptionRu, true},
    {kNewestRu, true},
    {kCancelRu.c_str(), true},
    {kForPagesRuColon.c_str(), true},
    {kForImagesRuColon.c_str(), true},
    {kOpenHistoryRu, true},
}};

std::array<Shown, kLanguageKeyCount> With(std::array<Shown, kLanguageKeyCount> texts, size_t index, Shown shown) {
  texts[index] = shown;
  return texts;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, LanguageTexts,
    testing::Values(
        Case{"NoFileEnglish", std::nullopt, true, kEnglishBuiltIn},
        Case{"NoFileRussian", std::nullopt, false, kRussianBuiltIn},
        Case{"EnglishSectionReplacesOneKey", "[English]\r\nWriteHistory=Keep a history\r\n", true,
             With(kEnglishBuiltIn, 0, {"Keep a history.", false})},
        Case{"LanguageSectionReplacesOneKeyInTheFilesCodePage",
             "[Language]\r\nWriteHistory=Historie f\xfchren\r\n[English]\r\nCancel=Not this one\r\n", false,
             With(kRussianBuiltIn, 0, {"Historie f\xc3\xbchren.", false})},
        Case{"TheOtherLanguagesSectionIsNotConsulted", "[Language]\r\nCancel=Abbrechen\r\n", true, kEnglishBuiltIn},
        Case{"EnglishSectionIsNotConsultedForRussian", kEnglishSectionOnly, false, kRussianBuiltIn},
        Case{"EmptyForPagesShowsTheColonAlone", "[English]\r\nForPages=\r\n", true,
             With(kEnglishBuiltIn, 4, {":", false})},
        Case{"EmptyWriteHistoryShowsTheDotAlone", "[Language]\r\nWriteHistory=\r\n", false,
             With(kRussianBuiltIn, 0, {".", false})},
        Case{"EmptyTextWithNothingAppendedStaysEmpty", "[Language]\r\nOpenHistory=\r\nForImages=Bilder\r\n", false,
             With(With(kRussianBuiltIn, 6, {"", false}), 5, {"Bilder:", false})},
        Case{"ALineWithoutEqualsIsNoKey", "[English]\r\nCancel\r\n", true, kEnglishBuiltIn},
        Case{"ARussianTextFromTheFileHasCyrillicLetters",
             "[Language]\r\nCancel=\xc7\xe0\xea\xf0\xfb\xf2\xfc\r\nForPages=Pages\r\n", false,
             With(With(kRussianBuiltIn, 3, {"Закрыть", true}), 4, {"Pages:", false}),
             MemoryCodepage::Table::Windows1251},
        Case{"TheBuiltInRussianBytesInTheFileCountAsBuiltIn", "[Language]\r\nCancel=\xce\xf2\xec\xe5\xed\xe0\r\n", false,
             kRussianBuiltIn, MemoryCodepage::Table::Windows1251}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(LanguageTexts, AreReadAnewAtEveryCall) {
  MemoryProfile profile;
  EXPECT_EQ(ReadLanguageTexts(profile, true)[3].text, "Cancel");
  profile.WriteText(kEnglishSection, "Cancel", "Close");
  EXPECT_EQ(ReadLanguageTexts(profile, true)[3].text, "Close");
}

TEST(LanguageTexts, ALongTextIsCutAtTheProfileLimitBeforeItsDot) {
  MemoryProfile profile("[English]\r\nWriteHistory=" + std::string(5000, 'h') + "\r\n");
  EXPECT_EQ(ReadLanguageTexts(profile, true)[0].text, std::string(kProfileTextLimit, 'h') + ".");
}

}  // namespace
}  // namespace kembro
