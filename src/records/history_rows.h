// The entry rows of a history page found by their content, whatever its line breaks: what the
// writer must never lose when it adds an entry, upgrades or rebuilds a page.
//
// A row runs from a "<tr" to the end of the first "</tr>" after it; a row that no "</tr>"
// follows (a page cut short) runs to the end of the text. The next row is looked for after the
// end of the previous one. A row's content is its bytes less every CR and LF, so a row keeps
// its identity when its line breaks change from LF or CR to CR LF.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kembro {

struct RowSpan {
  size_t begin = 0;  // 0-based offset of its "<tr"
  size_t end = 0;    // one past its "</tr>", or the text's size when it is cut short
  bool cut = false;  // no "</tr>" follows it
};

// Every row of `text`, in order.
std::vector<RowSpan> HistoryRows(std::string_view text);

// True when the byte boundary `offset` of `text` (between offset - 1 and offset) falls inside
// one of its HistoryRows, so that text inserted there would split it. Looks back from the
// boundary only as far as the nearest "<tr" and "</tr>".
bool SplitsARow(std::string_view text, size_t offset);

// True when every row of `before` is in `after` by content, as many times as in `before`: each
// complete row as a complete row of `after`, a row cut short as a run of content in `after`.
bool KeepsEveryRow(std::string_view before, std::string_view after);

}  // namespace kembro
