#include "paths/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kembro {
namespace {

struct LengthCase {
  const char* what;
  std::string text;
  size_t units;
};

TEST(Utf16Length, CountsWhatWindowsCounts) {
  const LengthCase cases[] = {
      {"ASCII", "abc", 3},
      {"empty", "", 0},
      {"two-byte Cyrillic", "\xD0\x96\xD0\x96", 2},
      {"three-byte CJK", "\xE4\xB8\xAD\xE6\x96\x87", 2},
      {"an emoji is a surrogate pair", "a\xF0\x9F\x94\xA5" "b", 4},
      {"a combining mark is a character of its own", "e\xCC\x81", 2},
      {"stray continuation byte", "a\x80" "b", 3},
      {"a cut-off sequence: one unit per byte", "\xE4\xB8", 2},
      {"overlong slash", "\xC0\xAF", 2},
      {"encoded surrogate", "\xED\xA0\x80", 3},
      {"ANSI bytes", "Caf\xE9", 4},
  };
  for (const LengthCase& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.what;
}

struct CutCase {
  const char* what;
  std::string text;
  size_t units;
  std::string head;
};

TEST(CutToUtf16Units, NeverSplitsACharacterOrAPair) {
  const CutCase cases[] = {
      {"short text stays", "abc", 5, "abc"},
      {"ASCII cut", "abcdef", 4, "abcd"},
      {"cut before a two-byte letter", "ab\xD0\x96", 3, "ab\xD0\x96"},
      {"a letter that does not fit is left out whole", "abc\xD0\x96", 3, "abc"},
      {"cut inside a pair keeps the pair out", "a\xF0\x9F\x94\xA5", 2, "a"},
      {"a pair that fits", "a\xF0\x9F\x94\xA5", 3, "a\xF0\x9F\x94\xA5"},
      {"zero units", "abc", 0, ""},
      {"malformed bytes count one each", "\xFF\xFE\xFD", 2, "\xFF\xFE"},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(CutToUtf16Units(c.text, c.units), c.head) << c.what;
    EXPECT_LE(Utf16Length(CutToUtf16Units(c.text, c.units)), c.units) << c.what;
  }
}

TEST(Utf8Validity, ReplacesOnlyWhatIsMalformed) {
  EXPECT_TRUE(IsValidUtf8("abc \xD0\x96 \xF0\x9F\x94\xA5"));
  EXPECT_FALSE(IsValidUtf8("Caf\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_EQ(ValidUtf8("a\xC3\x28\xFF" "b\xD0\x96"), "a\xEF\xBF\xBD(\xEF\xBF\xBD" "b\xD0\x96");
  EXPECT_EQ(ValidUtf8("a\xFF", "?"), "a?");
}

TEST(Utf8Characters, DecodeAndEncodeRoundTrip) {
  for (char32_t code : {U'\x41', U'\x416', U'\x4E2D', U'\x1F525', U'\x10FFFF', U'\xFFFD'}) {
    std::string text;
    AppendUtf8(text, code);
    size_t at = 0;
    EXPECT_EQ(NextUtf8Character(text, at), code);
    EXPECT_EQ(at, text.size());
  }
}

TEST(Utf16Bytes, BothByteOrdersAndTheWayBack) {
  const std::string text = "a\xD0\x96\xF0\x9F\x94\xA5";  // a, Zhe, a surrogate pair
  EXPECT_EQ(Utf16Bytes(text), std::string("a\0\x16\x04\x3D\xD8\x25\xDD", 8));
  EXPECT_EQ(Utf16Bytes(text, true), std::string("\0a\x04\x16\xD8\x3D\xDD\x25", 8));
  EXPECT_EQ(Utf8FromUtf16LeBytes(Utf16Bytes(text)), text);
  EXPECT_EQ(Utf16Bytes("\xFF"), "\xFD\xFF") << "a malformed byte is U+FFFD";
  EXPECT_EQ(Utf8FromUtf16LeBytes(std::string("\x3D\xD8" "b\0", 4)), "\xEF\xBF\xBD" "b") << "an unpaired surrogate";
  EXPECT_EQ(Utf8FromUtf16LeBytes(std::string("b\0c", 3)), "b") << "an odd last byte";
}

}  // namespace
}  // namespace kembro
