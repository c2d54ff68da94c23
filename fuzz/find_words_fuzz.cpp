// The word tokenizer's own parts keep their promises on any bytes. Folding full-width forms
// changes only whole full-width letters and digits, each into one ASCII byte, maps every byte
// back to where it stood (in order, ending at the original's size), and leaves nothing to fold
// a second time. Splitting a token covers every byte of it with pieces in order, a CJK piece
// being one or two characters and any other piece a whole stretch without a CJK character;
// a query's pieces are the document's less the lone last characters; source offsets never
// leave the source.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_text.h"

#include "find/cjk_runs.h"
#include "find/full_width.h"

using kembro::fuzz::Check;

namespace kembro {
namespace {

// The codes of `text`'s characters as unicode61 reads them.
std::vector<char32_t> Codes(std::string_view text) {
  std::vector<char32_t> codes;
  for (const ReadCharacter& character : Unicode61Characters(text)) codes.push_back(character.code);
  return codes;
}

// Pieces that the tokenizer's parts single out: full-width forms and their neighbours, CJK
// letters of each kind and the punctuation between them, letters whose case form differs in
// length, and bytes that start no well-formed sequence.
constexpr std::string_view kWordPieces[] = {
    "ａ", "ｚ", "Ａ", "Ｚ", "０", "９", "＠", "｀", "［", "｛", "／", "ｱ", "\xEF\xBC", "\xEF\xBD", "\xEF",
    "東", "京", "あ", "ー", "한", "ㄱ", "𠀋", "、", "。", "Ⱥ", "ⱥ", "a", "Z", "5", " ", "я",
    "\x80", "\xBF", "\xC0", "\xE4\xB8", "\xF0\x9F",
};

// Text made of those pieces, at most `maxBytes` bytes.
std::string ConsumeWordText(FuzzedDataProvider& provider, size_t maxBytes) {
  std::string text;
  while (provider.remaining_bytes() > 0) {
    const std::string_view piece = provider.PickValueInArray(kWordPieces);
    if (text.size() + piece.size() > maxBytes) break;
    text += piece;
  }
  return text;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void CheckFolding(const std::string& text) {
  const FoldedText folded = FoldFullWidth(text);
  if (folded.originalOffsets.empty()) {
    Check(folded.text == text);
    return;
  }
  const std::vector<size_t>& offsets = folded.originalOffsets;
  Check(offsets.size() == folded.text.size() + 1);
  Check(offsets.front() == 0 && offsets.back() == text.size());
  bool foldedOne = false;
  for (size_t i = 0; i < folded.text.size(); ++i) {
    const size_t width = offsets[i + 1] - offsets[i];
    Check(width == 1 || width == 3);
    if (width == 1) {
      Check(folded.text[i] == text[offsets[i]]);
    } else {
      foldedOne = true;
      Check(IsAsciiLetterOrDigit(folded.text[i]) && text[offsets[i]] == '\xEF');
      const std::vector<char32_t> codes = Codes(text.substr(offsets[i], 3));
      Check(codes.size() == 1 && codes[0] == static_cast<char32_t>(folded.text[i]) - 0x20 + 0xFF00);
      Check(offsets[i + 1] == text.size() || (static_cast<unsigned char>(text[offsets[i + 1]]) & 0xC0) != 0x80);
    }
  }
  Check(foldedOne);
  Check(FoldFullWidth(folded.text).originalOffsets.empty());
}

void CheckSplit(const std::string& token, const std::string& source) {
  const std::vector<WordPiece> document = SplitCjkRuns(token, token, TokenUse::kDocument);
  const std::vector<WordPiece> query = SplitCjkRuns(token, token, TokenUse::kQuery);
  Check(!document.empty() && !query.empty());
  if (token.empty()) Check(document.size() == 1 && document[0].begin == 0 && document[0].end == 0);
  size_t covered = 0;  // every byte before it lies in some piece
  size_t lastBegin = 0;
  for (const WordPiece& piece : document) {
    Check(piece.begin <= piece.end && piece.end <= token.size());
    Check(piece.sourceBegin == piece.begin && piece.sourceEnd == piece.end);
    Check(piece.begin >= lastBegin && piece.begin <= covered);
    lastBegin = piece.begin;
    covered = std::max(covered, piece.end);
    const std::vector<char32_t> codes = Codes(std::string_view(token).substr(piece.begin, piece.end - piece.begin));
    const bool cjk = !codes.empty() && IsCjkCharacter(codes[0]);
    for (char32_t code : codes) Check(IsCjkCharacter(code) == cjk);
    if (cjk) Check(codes.size() <= 2);
  }
  Check(covered == token.size());
  for (const WordPiece& piece : query) {
    Check(std::any_of(document.begin(), document.end(),
                      [&](const WordPiece& d) { return d.begin == piece.begin && d.end == piece.end; }));
  }
  for (const WordPiece& piece : SplitCjkRuns(token, source, TokenUse::kDocument)) {
    Check(piece.sourceBegin <= piece.sourceEnd && piece.sourceEnd <= source.size());
  }
}

}  // namespace
}  // namespace kembro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  FuzzedDataProvider provider(data, size);
  const bool pieces = provider.ConsumeBool();
  const std::string source = fuzz::ConsumeText(provider, 256);
  const std::string text = pieces ? ConsumeWordText(provider, 512) : fuzz::ConsumeText(provider, 512);
  CheckFolding(text);
  CheckFolding(source);
  CheckSplit(text, source);
  CheckSplit(FoldFullWidth(text).text, text);
  return 0;
}
