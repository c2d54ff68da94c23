#include "platform/name_case.h"

#include <gtest/gtest.h>

#include <string>

namespace kembro {
namespace {

TEST(FoldNameCase, GivesTheCasesThatNtfsTakesForOneNameOneText) {
  struct Case {
    const char* name;
    std::string text;
    std::string folded;
  };
  const Case cases[] = {
      {"ASCII letters only", "C:\\Saved Pages\\A-Z@[`{", "c:\\saved pages\\a-z@[`{"},
      {"Latin-1", "\xC3\x80\xC3\x89\xC3\x96\xC3\x98\xC3\x9E", "\xC3\xA0\xC3\xA9\xC3\xB6\xC3\xB8\xC3\xBE"},  // ÀÉÖØÞ
      {"the multiplication sign has no case", "\xC3\x97", "\xC3\x97"},                                  // ×
      {"Greek with its accents and final sigma", "\xCE\x86\xCE\x88\xCE\xA3\xCE\xA9\xCF\x82",
       "\xCE\xAC\xCE\xAD\xCF\x83\xCF\x89\xCF\x83"},  // ΆΈΣΩς: άέσωσ
      {"Cyrillic", "\xD0\x81\xD0\x90\xD0\xAF\xD1\xA0\xD3\x80",
       "\xD1\x91\xD0\xB0\xD1\x8F\xD1\xA1\xD3\x8F"},  // ЁАЯѠӀ: ёаяѡӏ
      {"lower case stays", "\xD0\xB0\xCE\xB1\xC3\xA0", "\xD0\xB0\xCE\xB1\xC3\xA0"},
      {"scripts without case stay", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x94\xA5", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x94\xA5"},
      {"bytes of no character stay", "A\xCF\xE0\xC0", "a\xCF\xE0\xC0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FoldNameCase(c.text), c.folded);
  }
}

}  // namespace
}  // namespace kembro
