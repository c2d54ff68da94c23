// Full-width Latin letters and digits (U+FF10..U+FF19, U+FF21..U+FF3A, U+FF41..U+FF5A) as the
// ASCII ones they stand for, so that "ｋｅｍｂｒｏ１２" is indexed and found as "kembro12".
// Case is left alone (the tokenizer folds it afterwards). Works on bytes: nothing else of the
// text changes, malformed UTF-8 included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kembro {

// A text with its full-width forms folded, and where each of its bytes came from.
struct FoldedText {
  std::string text;
  // Empty when nothing was folded (text is the original); otherwise text.size() + 1 entries:
  // originalOffsets[i] is where byte i of `text` stands in the original (the same byte where
  // it was copied, the first byte of the full-width form where it was folded), and the last
  // entry is the original's size.
  std::vector<size_t> originalOffsets;

  // The original offset of `offset` (0 <= offset <= text.size()), which starts a character
  // of `text` or is its end.
  size_t OriginalOffset(size_t offset) const {
    return originalOffsets.empty() ? offset : originalOffsets[offset];
  }
};

// `text` with every full-width Latin letter and digit replaced by its ASCII form. A three-byte
// form counts only as a whole character: followed by a further continuation byte it is left
// as it is.
FoldedText FoldFullWidth(std::string_view text);

}  // namespace kembro
