#include "records/line_list.h"

#include <cstring>


namespace kembro {
namespace {

// Calls `take(line)` for every line of `text`. A line ends at CR LF, at a bare LF or at a bare
// CR, so a page keeps its lines whichever convention an editor or a sync tool left it in.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // The next CR and the next LF at or after `from`, each found by one memchr and looked for
  // again only once passed.
  const auto next = [end](const char* from, char c) {
    const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
  };
  const char* start = begin;
  const char* cr = next(begin, '\r');
  const char* lf = next(begin, '\n');
  while (start < end) {
    if (cr < start) cr = next(start, '\r');
    if (lf < start) lf = next(start, '\n');
    const char* stop = cr < lf ? cr : lf;
    take(std::string_view(start, static_cast<size_t>(stop - start)));
    if (stop == end) return;
    start = stop + 1;
    if (*stop == '\r' && start < end && *start == '\n') ++start;
  }
}

}  // namespace

void LineList::Load(std::string text) {
  lines_.clear();
  added_.clear();
  text_ = std::move(text);
  // Lines of a history page average well over 20 bytes; reserving by that saves regrowth.
  lines_.reserve(text_.size() / 24 + 1);
  ForEachLine(text_, [this](std::string_view line) { lines_.push_back(line); });
}

std::string LineList::Text() const {
  size_t total = 0;
  for (std::string_view line : lines_) total += line.size() + 2;
  std::string out;
  out.reserve(total);
  for (std::string_view line : lines_) {
    out.append(line);
    out.append("\r\n", 2);
  }
  return out;
}

size_t LineList::Find(std::string_view line, size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i) {
    if (lines_[i] == line) return i;
  }
  return npos;
}

size_t LineList::OffsetOf(size_t index) const {
  if (index >= lines_.size()) return text_.size();
  return static_cast<size_t>(lines_[index].data() - text_.data());
}

void LineList::Insert(size_t index, std::string item) {
  added_.push_back(std::move(item));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::string_view(added_.back()));
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace kembro
