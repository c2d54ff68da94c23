/*
 * Checks how a token is cut where CJK characters meet other scripts, and how a CJK run becomes
 * overlapping pairs. Each piece carries two byte ranges: one in the token, which PieceTexts turns
 * back into text, and one in the source the token came from. The two differ when folding changed a
 * character's byte length. The last test checks which characters count as CJK.
 */
#include "find/cjk_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kembro {
namespace {

// The tokens that the pieces of `token` name, each as its bytes.
std::vector<std::string> PieceTexts(const std::string& token, TokenUse use) {
  std::vector<std::string> texts;
  // The token serves as its own source here, so only the token ranges matter.
  for (const WordPiece& piece : SplitCjkRuns(token, token, use)) {
    texts.push_back(token.substr(piece.begin, piece.end - piece.begin));
  }
  return texts;
}

// A document also gets a run's last character alone, which gives a one-character prefix query
// something to match at the run's end: 都 in 東京都 begins no pair. A query leaves it out unless the
// run is that one character.
struct SplitCase {
  std::string token;
  std::vector<std::string> document;
  std::vector<std::string> query;
};

TEST(SplitCjkRuns, SplitsRunsIntoPairsWithTheLastCharacterAloneInDocuments) {
  const SplitCase cases[] = {
      {"kembro", {"kembro"}, {"kembro"}},
      {"запрос", {"запрос"}, {"запрос"}},
      {"東", {"東"}, {"東"}},
      {"東京", {"東京", "京"}, {"東京"}},
      {"東京都", {"東京", "京都", "都"}, {"東京", "京都"}},
      {"검색엔진", {"검색", "색엔", "엔진", "진"}, {"검색", "색엔", "엔진"}},
      {"プログラム", {"プロ", "ログ", "グラ", "ラム", "ム"}, {"プロ", "ログ", "グラ", "ラム"}},
      {"東京タワー", {"東京", "京タ", "タワ", "ワー", "ー"}, {"東京", "京タ", "タワ", "ワー"}},
      {"ｱｲｳ", {"ｱｲ", "ｲｳ", "ｳ"}, {"ｱｲ", "ｲｳ"}},          // half-width Katakana
      {"𠀋𠀌", {"𠀋𠀌", "𠀌"}, {"𠀋𠀌"}},                  // four-byte ideographs
      // Other scripts around a run stay whole, each stretch one token.
      {"abc東京", {"abc", "東京", "京"}, {"abc", "東京"}},
      {"東京2020", {"東京", "京", "2020"}, {"東京", "2020"}},
      {"a東b京c", {"a", "東", "b", "京", "c"}, {"a", "東", "b", "京", "c"}},
      {"x東京y都z", {"x", "東京", "京", "y", "都", "z"}, {"x", "東京", "y", "都", "z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PieceTexts(c.token, TokenUse::kDocument), c.document) << c.token;
    EXPECT_EQ(PieceTexts(c.token, TokenUse::kQuery), c.query) << c.token;
  }
}

TEST(SplitCjkRuns, TakesSourceOffsetsFromTheSourceWhereByteLengthsDiffer) {
  // unicode61 folds "Ⱥ" (two bytes) to "ⱥ" (three bytes).
  const std::string token = "ⱥ東京";
  const std::string source = "Ⱥ東京";
  const std::vector<WordPiece> pieces = SplitCjkRuns(token, source, TokenUse::kDocument);
  ASSERT_EQ(pieces.size(), 3u);
  // Each row is begin, end, sourceBegin, sourceEnd. 東京 starts at byte 3 of the token but at byte 2
  // of the source, and 京 alone at 6 and 5.
  const size_t expected[][4] = {{0, 3, 0, 2}, {3, 9, 2, 8}, {6, 9, 5, 8}};
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].begin, expected[i][0]) << i;
    EXPECT_EQ(pieces[i].end, expected[i][1]) << i;
    EXPECT_EQ(pieces[i].sourceBegin, expected[i][2]) << i;
    EXPECT_EQ(pieces[i].sourceEnd, expected[i][3]) << i;
  }
}

TEST(SplitCjkRuns, KeepsSourceOffsetsInsideAShorterSource) {
  // The token has 9 bytes and the source 3, so offsets carried over unchanged would point past the
  // source's end.
  const std::string source = "東";
  for (const WordPiece& piece : SplitCjkRuns("東京都", source, TokenUse::kDocument)) {
    EXPECT_LE(piece.sourceBegin, piece.sourceEnd);
    EXPECT_LE(piece.sourceEnd, source.size());
  }
}

struct CjkCase {
  char32_t code;
  bool cjk;
};

TEST(IsCjkCharacter, TellsTheCjkLettersFromTheirPunctuationAndOtherScripts) {
  const CjkCase cases[] = {
      {U'中', true},   {U'々', true},   {U'あ', true},    {U'ア', true},   {U'ー', true},
      {U'한', true},   {U'ㄱ', true},   {U'ᄀ', true},    {U'ｱ', true},    {U'ㄅ', true},
      {U'豈', true},   {0x2000B, true}, {0x30000, true},
      {U'a', false},   {U'я', false},   {U'λ', false},    {U'、', false},  {U'。', false},
      {U'「', false},  {U'Ｋ', false},  {U'･', false},    {0x1F600, false}, {0, false},
  };
  for (const auto& c : cases) {
    // The cast makes a failure print the code point as a hexadecimal number.
    EXPECT_EQ(IsCjkCharacter(c.code), c.cjk) << std::hex << static_cast<uint32_t>(c.code);
  }
}

}  // namespace
}  // namespace kembro
