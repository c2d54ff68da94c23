#include "find/full_width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kembro {
namespace {

struct FoldCase {
  std::string text;
  std::string folded;
};

TEST(FoldFullWidth, FoldsLettersAndDigitsAndNothingElse) {
  const FoldCase cases[] = {
      {"", ""},
      {"kembro 12", "kembro 12"},
      {"ｋｅｍｂｒｏ１２", "kembro12"},
      {"ＫＥＭＢＲＯ", "KEMBRO"},                       // case is left to the tokenizer
      {"０９ＡＺａｚ", "09AZaz"},                        // the ends of each block
      {"／：＠［｀｛", "／：＠［｀｛"},                  // the forms just beside them stay
      {"！＿～", "！＿～"},                              // full-width punctuation stays
      {"ｱｲｳ", "ｱｲｳ"},                                  // half-width Katakana stays
      {"日本ｂ語", "日本b語"},
      {"ａ\x80", "ａ\x80"},                              // not a whole character: stays
      {"\xEF\xBD", "\xEF\xBD"},                          // cut off at the end
      {"\xEF\xBD\x81", "a"},                             // whole at the very end
      {"\x80\xEF\xBD\x81\xE4", "\x80" "a" "\xE4"},       // malformed bytes around it are kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldFullWidth(c.text).text, c.folded) << c.text;
  }
}

struct OffsetCase {
  std::string text;
  std::vector<size_t> originalOffsets;
};

TEST(FoldFullWidth, MapsEveryFoldedByteToWhereItStoodInTheOriginal) {
  const OffsetCase cases[] = {
      {"ａｂ", {0, 3, 6}},
      {"xａy", {0, 1, 4, 5}},
      {"日ａ", {0, 1, 2, 3, 6}},              // the bytes of a copied character map one to one
      {"ａ\xEF\xBC", {0, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    const FoldedText folded = FoldFullWidth(c.text);
    EXPECT_EQ(folded.originalOffsets, c.originalOffsets) << c.text;
    for (size_t i = 0; i < c.originalOffsets.size(); ++i) {
      EXPECT_EQ(folded.OriginalOffset(i), c.originalOffsets[i]) << c.text << " at " << i;
    }
  }
}

TEST(FoldFullWidth, KeepsNoMapWhenNothingWasFolded) {
  for (const std::string text : {"", "plain", "日本語 ＠", "\xEF\xBC\xA1\x80"}) {
    const FoldedText folded = FoldFullWidth(text);
    EXPECT_EQ(folded.text, text);
    EXPECT_TRUE(folded.originalOffsets.empty()) << text;
    EXPECT_EQ(folded.OriginalOffset(text.size()), text.size());
  }
}

}  // namespace
}  // namespace kembro
