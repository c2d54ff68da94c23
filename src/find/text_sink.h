// The text of a page as the index keeps it: UTF-8, every run of blanks one space, no space at
// either end, at most a fixed number of bytes, cut only between two characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kembro {

inline constexpr size_t kMaxPageTextBytes = 256 * 1024;

class TextSink {
 public:
  explicit TextSink(size_t maxBytes = kMaxPageTextBytes) : maxBytes_(maxBytes) {}

  // Adds `text` (UTF-8; a byte that starts no well-formed sequence counts as U+FFFD). ASCII
  // blanks, the other C0 controls and DEL, and the Unicode spaces (U+00A0 among them) are word
  // breaks. Once a character does not fit whole the sink is full and takes nothing more.
  void Append(std::string_view text);
  void Append(char32_t code);
  // A word break: one space before the next character, unless nothing has been added yet.
  void Break() { pendingSpace_ = !text_.empty(); }
  bool Full() const { return full_; }
  // The text so far; the sink is left empty.
  std::string Take();

 private:
  void AppendEncoded(std::string_view character);
  // Characters of printable ASCII, none a word break, as AppendEncoded of each in turn.
  void AppendAscii(std::string_view run);

  size_t maxBytes_;
  std::string text_;
  bool pendingSpace_ = false;
  bool full_ = false;
};

}  // namespace kembro
