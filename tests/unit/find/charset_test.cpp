/*
 * Checks the lookup that turns a charset label into a Windows code page number. A label has to
 * match as a whole, in any of the spellings listed, and one without a fitting code page gives
 * nullopt and no default.
 */
#include "find/charset.h"

#include <gtest/gtest.h>

#include <optional>

namespace kembro {
namespace {

TEST(CodePageOfCharset, MapsTheLabelsPagesUseToWindowsCodePages) {
  struct Case {
    const char* label;
    std::optional<unsigned> codePage;
  };
  // ISO-8859-1, ISO-8859-9 and ISO-8859-11 give the Windows supersets 1252, 1254 and 874, while
  // ISO-8859-2 keeps its own 28592. A plain "utf-16" counts as little-endian, 1200.
  const Case cases[] = {
      {"utf-8", 65001}, {"UTF8", 65001}, {"windows-1251", 1251}, {"CP1251", 1251}, {"koi8-r", 20866},
      {"KOI8-U", 21866}, {"iso-8859-1", 1252}, {"latin1", 1252}, {"us-ascii", 1252}, {"iso-8859-2", 28592},
      {"iso-8859-5", 28595}, {"iso-8859-9", 1254}, {"iso-8859-11", 874}, {"iso-8859-13", 28603},
      {"iso-8859-15", 28605}, {"windows-1250", 1250}, {"windows-1258", 1258}, {"Shift_JIS", 932},
      {"sjis", 932}, {"x-sjis", 932}, {"euc-jp", 20932}, {"iso-2022-jp", 50220}, {"gb2312", 936},
      {"GBK", 936}, {"gb18030", 54936}, {"big5", 950}, {"euc-kr", 949}, {"ks_c_5601-1987", 949},
      {"utf-16le", 1200}, {"utf-16", 1200}, {"utf-16be", 1201}, {"cp932", 932},
      {"  \"windows-1251\" ", 1251},  // blanks and quotes a page leaves around it
      {"iso-8859-10", std::nullopt},  // no Windows code page
      {"iso-8859-16", std::nullopt},
      {"iso-2022-kr", std::nullopt},  // read as the standard's replacement encoding
      {"windows-1251x", std::nullopt}, {"utf", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageOfCharset(c.label), c.codePage) << c.label;
  }
}

}  // namespace
}  // namespace kembro
