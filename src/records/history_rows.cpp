#include "records/history_rows.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace kembro {
namespace {

constexpr std::string_view kRowOpen = "<tr";
constexpr std::string_view kRowClose = "</tr>";

std::string Content(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<RowSpan> HistoryRows(std::string_view text) {
  std::vector<RowSpan> rows;
  size_t at = text.find(kRowOpen);
  while (at != std::string_view::npos) {
    const size_t close = text.find(kRowClose, at + kRowOpen.size());
    const size_t end = close == std::string_view::npos ? text.size() : close + kRowClose.size();
    rows.push_back(RowSpan{at, end, close == std::string_view::npos});
    at = text.find(kRowOpen, end);
  }
  return rows;
}

bool SplitsARow(std::string_view text, size_t offset) {
  if (offset == 0 || offset >= text.size()) return false;
  // "<tr" and "</tr>" never overlap. A row holds the boundary exactly when the last "<tr"
  // that begins before it stands after the end of the last "</tr>" that ends at or before it:
  // any row begun earlier has ended by then, and the row of that "<tr" (or the one holding it)
  // has not.
  const size_t open = text.rfind(kRowOpen, offset - 1);
  if (open == std::string_view::npos) return false;
  const size_t close = offset >= kRowClose.size() ? text.rfind(kRowClose, offset - kRowClose.size())
                                                   : std::string_view::npos;
  return close == std::string_view::npos || open >= close + kRowClose.size();
}

bool KeepsEveryRow(std::string_view before, std::string_view after) {
  const std::vector<RowSpan> oldRows = HistoryRows(before);
  if (oldRows.empty()) return true;
  std::unordered_map<std::string, long> wanted;
  std::string cut;
  for (const RowSpan& row : oldRows) {
    const std::string content = Content(before.substr(row.begin, row.end - row.begin));
    if (row.cut) {
      cut = content;  // only the last row can be cut short
    } else {
      ++wanted[content];
    }
  }
  for (const RowSpan& row : HistoryRows(after)) {
    auto it = wanted.find(Content(after.substr(row.begin, row.end - row.begin)));
    if (it != wanted.end() && it->second > 0) --it->second;
  }
  for (const auto& [content, missing] : wanted) {
    if (missing > 0) return false;
  }
  return cut.empty() || Content(after).find(cut) != std::string::npos;
}

}  // namespace kembro
