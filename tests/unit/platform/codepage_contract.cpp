#include "platform/codepage_contract.h"

#include <optional>
#include <string>

namespace kembro {
namespace {

TEST_P(CodepageContract, UnescapesUpToTheFirstQuestionMarkOrHash) {
  struct Case {
    const char* name;
    std::string text;
    std::string unescaped;
  };
  const Case cases[] = {
      {"blanks", "data:text/kembro;charset=UTF-8,/format=mht%20/method=quick",
       "data:text/kembro;charset=UTF-8,/format=mht /method=quick"},
      {"after ? nothing changes", "/url=''http://h/p%20q?a=%20b''%20", "/url=''http://h/p q?a=%20b''%20"},
      {"after # nothing changes", "/text=a%20#b%20", "/text=a #b%20"},
      {"an escaped ? does not stop it", "a%3Fb%20?c%20", "a?b ?c%20"},
      {"UTF-8 bytes are not converted", "%C3%A9", "\xC3\xA9"},
      {"broken escapes stay", "%zz%2", "%zz%2"},
      {"an escaped NUL ends the text", "ab%00cd", "ab"},
      {"lower-case hex", "%2f%5c", "/\\"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codepage().UnescapeUrl(c.text), c.unescaped);
  }
}

TEST_P(CodepageContract, UnescapesALongTextWhole) {
  const std::string head = "data:text/kembro;charset=UTF-8,/format=mht%20/text=''";
  const std::string body(6000, 'x');
  EXPECT_EQ(codepage().UnescapeUrl(head + body + "%20end''"),
            "data:text/kembro;charset=UTF-8,/format=mht /text=''" + body + " end''");
  EXPECT_EQ(codepage().UnescapeUrl(std::string(4095, 'a') + "%41"), std::string(4095, 'a') + "A");
}

TEST_P(CodepageContract, ConvertsBetweenUtf8AndTheAnsiCodePage) {
  struct Case {
    unsigned ansiCodePage;  // 0: every code page
    std::string utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {0, "", ""},
      {0, "/method=folder", "/method=folder"},
      {1252, "caf\xC3\xA9 \xE2\x80\x9C\xE2\x82\xAC", "caf\xE9 \x93\x80"},  // café “€
      {1251, "\xD0\x9F\xD1\x80\xD0\xB8 \xD1\x91 \xE2\x80\x9C", "\xCF\xF0\xE8 \xB8 \x93"},  // При ё “
  };
  for (const auto& c : cases) {
    if (c.ansiCodePage != 0 && c.ansiCodePage != ansiCodePage()) continue;
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(codepage().Utf8ToAnsi(c.utf8), c.ansi);
    EXPECT_EQ(codepage().AnsiToUtf8(c.ansi), c.utf8);
  }
}

// A run of escapes that is no UTF-8 is what an older browser sends in its ANSI code page.
TEST_P(CodepageContract, ReadsAnEscapeRunThatIsNoUtf8InTheAnsiCodePage) {
  struct Case {
    unsigned ansiCodePage;  // 0: every code page
    std::string text;
    std::string unescaped;
  };
  const Case cases[] = {
      {1252, "Caf%E9%20au%20lait", "Caf\xC3\xA9 au lait"},
      {1251, "%CF%F0%E8%E2%E5%F2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
      {0, "%E4%B8%AD%20%D0%96", "\xE4\xB8\xAD \xD0\x96"},  // UTF-8 runs stay UTF-8
      {1252, "%D0%96%E9", "\xC3\x90\xE2\x80\x93\xC3\xA9"},  // one run, not UTF-8 as a whole
      {0, "\xD0\x96%20x", "\xD0\x96 x"},  // the unescaped letters were UTF-8 already
  };
  for (const auto& c : cases) {
    if (c.ansiCodePage != 0 && c.ansiCodePage != ansiCodePage()) continue;
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(codepage().UnescapeUrl(c.text), c.unescaped);
  }
}

TEST_P(CodepageContract, ConvertsExactlyOnlyWhatTheCodePageHolds) {
  struct Case {
    unsigned ansiCodePage;  // 0: every code page
    std::string utf8;
    std::optional<std::string> ansi;
  };
  const Case cases[] = {
      {0, "", std::string()},
      {0, "plain ? text", std::string("plain ? text")},
      {1252, "caf\xC3\xA9 \xE2\x82\xAC", std::string("caf\xE9 \x80")},
      {1251, "\xD0\x9F\xD1\x80\xD0\xB8", std::string("\xCF\xF0\xE8")},
      {1252, "\xD0\x9F", std::nullopt},                // Cyrillic on a Western system
      {1251, "\xCE\xB1", std::nullopt},                // Greek on a Russian one
      {0, "\xE4\xB8\xAD", std::nullopt},              // Chinese
      {0, "\xF0\x9F\x94\xA5", std::nullopt},          // an emoji
      {0, "\xC5\x82", std::nullopt},                   // a best fit would be "l"
      {0, "a\xFF", std::nullopt},                       // no UTF-8
  };
  for (const auto& c : cases) {
    if (c.ansiCodePage != 0 && c.ansiCodePage != ansiCodePage()) continue;
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(codepage().Utf8ToAnsiExactly(c.utf8), c.ansi);
  }
}

// A character the code page lacks becomes its default character "?", never a look-alike:
// full-width apostrophes, slash and "<" must not turn into option syntax.
TEST_P(CodepageContract, HasNoBestFit) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"full-width apostrophes", "\xEF\xBC\x87\xEF\xBC\x87", "??"},
      {"full-width slash", "\xEF\xBC\x8F" "method=all", "?method=all"},
      {"full-width less-than", "\xEF\xBC\x9C" "b", "?b"},
      {"full-width letter", "\xEF\xBD\x81", "?"},
      {"a letter with a stroke", "\xC5\x82", "?"},  // ł: no form in 1252 or 1251, best fit "l"
      {"infinity", "\xE2\x88\x9E", "?"},            // ∞: best fit "8"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codepage().Utf8ToAnsi(c.utf8), c.ansi);
  }
}

// Whatever the ANSI code page of the system: a saved page says its own.
TEST_P(CodepageContract, ReadsTheBytesOfAnyCodePageItKnows) {
  struct Case {
    unsigned codePage;
    std::string bytes;
    std::optional<std::string> utf8;
  };
  const Case cases[] = {
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", std::string("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")},  // Привет
      {1252, "caf\xE9 \x80", std::string("caf\xC3\xA9 \xE2\x82\xAC")},
      {932, "\x93\xFA\x96\x7B", std::string("\xE6\x97\xA5\xE6\x9C\xAC")},  // 日本
      {932, "\x83\x5C", std::string("\xE3\x82\xBD")},                      // ソ: "\\" as its second byte
      {932, "a\x93", std::nullopt},                                          // a first byte cut off
      {936, "\xD6\xD0", std::string("\xE4\xB8\xAD")},                      // 中
      {949, "\xC7\xD1", std::string("\xED\x95\x9C")},                      // 한
      {950, "\xA4\xA4", std::string("\xE4\xB8\xAD")},                      // 中
      {20866, "\xF0\xD2\xC9", std::string("\xD0\x9F\xD1\x80\xD0\xB8")},  // KOI8-R При
      {28592, "\xB1", std::string("\xC4\x85")},                              // ISO-8859-2 ą
      {20932, "\xC6\xFC", std::string("\xE6\x97\xA5")},                      // EUC-JP 日
      {65001, "\xD0\x96", std::string("\xD0\x96")},
      {65001, "a\xFF", std::nullopt},
      {65001, "\xD0", std::nullopt},
      {932, "", std::string()},
      {12345, "", std::nullopt},  // no such code page
      {12345, "a", std::nullopt},
      {0, "a", std::nullopt},  // CP_ACP names no code page of its own
      {3, "a", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codePage << " " << testing::PrintToString(c.bytes));
    EXPECT_EQ(codepage().CodePageToUtf8(c.codePage, c.bytes), c.utf8);
  }
}

TEST_P(CodepageContract, EveryAnsiByteGoesToUtf8AndBack) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string ansi(1, static_cast<char>(byte));
    const std::string utf8 = codepage().AnsiToUtf8(ansi);
    EXPECT_EQ(codepage().Utf8ToAnsi(utf8), ansi) << "byte " << byte << " as " << testing::PrintToString(utf8);
  }
}

}  // namespace
}  // namespace kembro
