// A damaged history page written anew: the template's outside around every day heading and
// entry row of the old page, found by their content whatever its line breaks. The writer
// (records/history_page.h) falls back on it when the page lacks the lines it finds its places
// by, when its new lines would split a row, and when an upgrade would leave rows behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kembro {

// The page rebuilt from `templateText` (as HistoryEnvironment holds it) around its day
// sections: the template's lines before its closing line; then, from the first day heading or
// row of the page on, each heading "<h2>...</h2>" on a line of its own followed by "<table>",
// each row (records/history_rows.h) whole, every other piece of text that is not the page's
// own structure as a line of its own, with "</table>" before the next heading and after the
// last; then the template's closing line and whatever follows it, every line ended by CR LF.
// A row keeps its line breaks (as CR LF) unless one of its lines is a line the writer finds
// its places by; then it goes on one line, when joined it is still one row. Rows before the
// first heading get a table of their own; a row cut short gets its "</tr>". Every row of the
// page is in the result. Nothing when the template has no closing line.
std::optional<std::string> RebuiltHistoryText(std::string_view page, const std::string& templateText);

}  // namespace kembro
