#include "records/line_list.h"

#include <cstring>

namespace kembro {
namespace {

// Calls `take(line)` for every line of `text`, split at carriage returns.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  size_t start = 0;
  while (start < text.size()) {
    const void* found = std::memchr(text.data() + start, '\r', text.size() - start);
    if (found == nullptr) {
      take(text.substr(start));
      return;
    }
    const size_t cr = static_cast<size_t>(static_cast<const char*>(found) - text.data());
    take(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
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
