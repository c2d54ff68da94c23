// A text file handled as a list of lines, as the history page is read and written.
//
// Loading splits at every line break, whichever form it takes: CR LF, a bare LF or a bare CR
// (a line feed right after a carriage return belongs to that break); a break at the very end
// makes no empty last line. Saving writes every item followed by CR LF. An inserted item may
// itself hold CR LF: it is written unchanged and comes back as separate lines on the next load.
//
// Loaded lines are views into one buffer that the list owns, so a page of many thousand lines
// costs one copy of its text and one array of views; the list can therefore be neither copied
// nor moved.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kembro {

class LineList {
 public:
  static constexpr size_t npos = std::string::npos;

  LineList() = default;
  explicit LineList(std::string text) { Load(std::move(text)); }
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;

  // Replaces every item by the lines of `text`.
  void Load(std::string text);
  // Every item followed by CR LF, the last one included.
  std::string Text() const;

  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::string_view operator[](size_t index) const { return lines_[index]; }

  // The 0-based index of the first item at or after `from` that equals `line` exactly
  // (case-sensitive, whole item); npos when there is none.
  size_t Find(std::string_view line, size_t from = 0) const;
  // The byte offset in the loaded text at which item `index` begins; the text's size for
  // index == size(). Meaningful only until the first Insert after a Load.
  size_t OffsetOf(size_t index) const;
  // The text last loaded, byte for byte.
  std::string_view LoadedText() const { return text_; }
  // Inserts `item` so that it becomes item `index` (0 <= index <= size()).
  void Insert(size_t index, std::string item);

 private:
  std::string text_;                // the loaded bytes, which the views point into
  std::deque<std::string> added_;   // inserted items; a deque keeps them in place as it grows
  std::vector<std::string_view> lines_;
};

// The lines of `text`, split as LineList loads them.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace kembro
