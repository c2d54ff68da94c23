// The conversion home on the system's own tables: code pages named outright, so that every
// row holds whatever the ANSI code page of the run is.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

constexpr unsigned kCyrillic = 1251;
constexpr unsigned kJapanese = 932;
constexpr unsigned kWestern = 1252;

// Bytes that a code page reads as `wide` and writes back as they are.
TEST(WideTextCodepages, GoToUtf16AndBackByteForByte) {
  struct Case {
    const char* name;
    unsigned codePage;
    std::string bytes;
    std::wstring wide;
  };
  const Case cases[] = {
      {"Cyrillic", kCyrillic, "\xCA\xE8\xF0\xE8\xEB\xEB\xE8\xF6\xE0 \xB8", L"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430 \u0451"},
      {"double-byte kanji", kJapanese, "\x93\xFA\x96\x7B\x8C\xEA", L"\u65E5\u672C\u8A9E"},  // 日本語
      {"a second byte that is a backslash", kJapanese, "\x95\x5C\x8E\xA6", L"\u8868\u793A"},  // 表示
      {"a second byte that is a bar", kJapanese, "\x83\x7C", L"\u30DD"},                     // ポ
      {"single-byte katakana beside ASCII", kJapanese, "a\xB1\xB2", L"a\uFF71\uFF72"},
      {"Cyrillic has forms of its own in 932", kJapanese, "\x84\x40\x84\x47", L"\u0410\u0416"},
      {"Western", kWestern, "caf\xE9 \x80", L"caf\u00E9 \u20AC"},
      {"UTF-8 with a surrogate pair", CP_UTF8, "\xD0\x96\xF0\x9F\x94\xA5", L"\u0416\U0001F525"},
      {"NULs are taken whole", kJapanese, std::string("\x93\xFA\0a", 4), std::wstring(L"\u65E5\0a", 3)},
      {"empty", kJapanese, "", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodepageToWide(c.codePage, c.bytes), c.wide);
    bool lossy = true;
    EXPECT_EQ(WideToCodepage(c.codePage, c.wide, &lossy), c.bytes);
    EXPECT_FALSE(lossy);
  }
}

// A character without a form of its own becomes the default character and is reported; a
// look-alike ("best fit") is never taken for it.
TEST(WideTextCodepages, ReportWhatTheCodePageCannotHold) {
  struct Case {
    const char* name;
    unsigned codePage;
    std::wstring wide;
    std::string bytes;
    bool lossy;
  };
  const Case cases[] = {
      {"kanji in 1251", kCyrillic, L"a\u65E5b", "a?b", true},
      {"Greek in 1251", kCyrillic, L"\u03B1", "?", true},
      {"full-width less-than in 1252 is no \"<\"", kWestern, L"\uFF1Cb", "?b", true},
      {"a letter with a stroke in 1252 is no \"l\"", kWestern, L"\u0142", "?", true},
      {"full-width less-than has a form of its own in 932", kJapanese, L"\uFF1C", "\x81\x83", false},
      {"UTF-8 takes no report and holds everything", CP_UTF8, L"\u65E5\U0001F525", "\xE6\x97\xA5\xF0\x9F\x94\xA5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool lossy = !c.lossy;
    EXPECT_EQ(WideToCodepage(c.codePage, c.wide, &lossy), c.bytes);
    EXPECT_EQ(lossy, c.lossy);
    EXPECT_EQ(WideToCodepage(c.codePage, c.wide), c.bytes) << "without a report asked for";
  }
}

// A text cut inside a double-byte character keeps every character before the cut, and its
// lead byte never reads as the character it began.
TEST(WideTextCodepages, ACutInsideADoubleByteCharacterKeepsWhatCameBefore) {
  const std::wstring wide = CodepageToWide(kJapanese, "\x93\xFA\x96");  // 日 and half of 本
  ASSERT_FALSE(wide.empty());
  EXPECT_EQ(wide.substr(0, 1), L"\u65E5");
  EXPECT_LE(wide.size(), 2u);
  EXPECT_EQ(wide.find(L'\u672C'), std::wstring::npos);
}

TEST(WideTextCodepages, ACodePageTheSystemLacksGivesNothing) {
  constexpr unsigned kNoCodePage = 12345;
  EXPECT_EQ(CodepageToWide(kNoCodePage, "abc"), L"");
  bool lossy = true;
  EXPECT_EQ(WideToCodepage(kNoCodePage, L"abc", &lossy), "");
  EXPECT_FALSE(lossy);
}

TEST(WideTextUtf8, MalformedBytesAndHalfPairsBecomeTheReplacementCharacter) {
  EXPECT_EQ(Utf8ToWide(std::string("a\xFF" "b\0c", 5)), std::wstring(L"a\uFFFDb\0c", 5));
  EXPECT_EQ(WideToUtf8(std::wstring_view(L"\xD83D" L"a", 2)), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(WideToUtf8(static_cast<const wchar_t*>(nullptr)), "");
}

// What a read into a buffer of `capacity` units leaves of the text in it: a cut the buffer
// made loses a whole character, never half of one.
TEST(WideTextBuffers, AreCutAtAWholeCharacter) {
  struct Case {
    const char* name;
    std::wstring buffer;  // the buffer's units up to its capacity
    size_t reported;
    std::string utf8;
  };
  const Case cases[] = {
      {"a cut inside a pair leaves the pair out", L"abc\xD83D", 4, "abc"},
      {"a pair in the last two places stays", L"ab\U0001F525", 4, "ab\xF0\x9F\x94\xA5"},
      {"letters of two and three bytes at the cut stay whole", L"ab\u0436\u4E2D", 4, "ab\xD0\xB6\xE4\xB8\xAD"},
      {"a count past the buffer reads the buffer", L"abcd", 9, "abcd"},
      {"a text shorter than the buffer was not cut", L"ab\xD83D" L"d", 3, "ab\xEF\xBF\xBD"},
      {"nothing reported", L"abcd", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.buffer.size(), 4u);
    EXPECT_EQ(WideBufferToUtf8(c.buffer.data(), c.reported, c.buffer.size()), c.utf8);
  }
}

}  // namespace
}  // namespace kembro
