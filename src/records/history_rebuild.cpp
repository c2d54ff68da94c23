#include "records/history_rebuild.h"

#include <algorithm>
#include <vector>

#include "records/history_page.h"
#include "records/line_list.h"

namespace kembro {
namespace {

// A piece of the old page outside its rows and headings, less what belongs to its end of
// document: nothing for the structure the rebuild writes itself ("<table>", "</table>", the
// content line, a possibly cut closing line), the part before "</body>" or "</html>" (and a
// "</table>" ending it) when the piece holds one.
std::string_view KeptPiece(std::string_view piece) {
  const std::string_view closing = kHistoryClosingLine;
  if (piece.find_first_not_of(" \t") == std::string_view::npos) return {};
  if (piece == kHistoryTableOpenLine || piece == kHistoryTableCloseLine || piece == kHistoryContentLine) {
    return {};
  }
  if (closing.starts_with(piece)) return {};
  const size_t cut = std::min({piece.find("</div></body>"), piece.find("</body>"), piece.find("</html>")});
  if (cut != std::string_view::npos) piece = piece.substr(0, cut);
  if (piece.ends_with(kHistoryTableCloseLine)) piece.remove_suffix(kHistoryTableCloseLine.size());
  if (piece.find_first_not_of(" \t") == std::string_view::npos) return {};
  return piece;
}

// The bytes with every line break (CR LF, LF or CR) written as CR LF.
void AppendWithCrLf(std::string& out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      out.append("\r\n");
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out.push_back(bytes[i]);
    }
  }
}

// True when a line of `row` is one the writer finds its places by (a day heading, "<table>",
// "</table>", the content line or the closing line), so that the row cannot keep its line
// breaks in a rebuilt page without misleading the writer.
bool HoldsWriterLine(std::string_view row) {
  for (const std::string& line : SplitLines(row)) {
    if (line.starts_with(kHistoryHeadingOpen) || line == kHistoryTableOpenLine ||
        line == kHistoryTableCloseLine || line == kHistoryContentLine || line == kHistoryClosingLine) {
      return true;
    }
  }
  return false;
}

// The row less its line breaks, when that is still one row: a break inside "</tr>" (as in
// "</tr" LF ">") would join into an end that cuts the row short. Nothing when it would.
std::optional<std::string> RowOnOneLine(std::string_view row, bool cut) {
  std::string joined;
  joined.reserve(row.size());
  for (char c : row) {
    if (c != '\r' && c != '\n') joined.push_back(c);
  }
  const size_t close = joined.find("</tr>", 3);
  const size_t end = cut ? std::string::npos : joined.size() - 5;
  if (close != end) return std::nullopt;
  return joined;
}

// The next occurrence of a text at or after a position, for a scan that only moves forward:
// each search runs once per occurrence passed, so a whole scan stays linear.
class ForwardFinder {
 public:
  ForwardFinder(std::string_view text, std::string_view what) : text_(text), what_(what) {}
  // The position of the first occurrence at or after `from`; the text's size when none.
  size_t From(size_t from) {
    if (found_ != kNotYet && found_ >= from) return found_;
    const size_t at = text_.find(what_, from);
    found_ = at == std::string_view::npos ? text_.size() : at;
    return found_;
  }

 private:
  static constexpr size_t kNotYet = static_cast<size_t>(-1);
  std::string_view text_;
  std::string_view what_;
  size_t found_ = kNotYet;
};

}  // namespace

std::optional<std::string> RebuiltHistoryText(std::string_view page, const std::string& templateText) {
  const LineList skeleton(templateText);
  const size_t closing = skeleton.Find(kHistoryClosingLine);
  if (closing == LineList::npos) return std::nullopt;
  std::string text;
  text.reserve(templateText.size() + page.size());
  for (size_t i = 0; i < closing; ++i) text.append(skeleton[i]).append("\r\n");

  ForwardFinder rowOpen(page, "<tr");
  ForwardFinder rowClose(page, "</tr>");
  ForwardFinder headingOpen(page, kHistoryHeadingOpen);
  ForwardFinder headingClose(page, "</h2>");
  ForwardFinder cr(page, "\r");
  ForwardFinder lf(page, "\n");
  const auto nextBreak = [&](size_t from) { return std::min(cr.From(from), lf.From(from)); };
  bool open = false;
  size_t at = std::min(rowOpen.From(0), headingOpen.From(0));
  while (at < page.size()) {
    const std::string_view rest = page.substr(at);
    if (rest.starts_with("<tr")) {
      const size_t close = rowClose.From(at + 3);
      const bool cut = close == page.size();
      const size_t end = cut ? page.size() : close + 5;
      if (!open) text.append(kHistoryTableOpenLine).append("\r\n");
      open = true;
      const std::string_view row = page.substr(at, end - at);
      const std::optional<std::string> oneLine = HoldsWriterLine(row) ? RowOnOneLine(row, cut) : std::nullopt;
      if (oneLine) {
        text.append(*oneLine);
      } else {
        // Its line breaks stay; should a line of it then mislead the writer, the places
        // checked before any insertion show it and nothing is written.
        AppendWithCrLf(text, row);
      }
      // A row cut short is closed, so that it does not run on into what follows it.
      if (cut) text.append("</tr>");
      text.append("\r\n");
      at = end;
    } else if (rest.starts_with(kHistoryHeadingOpen)) {
      const size_t headingEnd = headingClose.From(at) + 5;
      size_t end = std::min(nextBreak(at), rowOpen.From(at));
      if (headingEnd <= end) end = headingEnd;
      if (open) text.append(kHistoryTableCloseLine).append("\r\n");
      text.append(page.substr(at, end - at)).append("\r\n").append(kHistoryTableOpenLine).append("\r\n");
      open = true;
      at = end;
    } else {
      const size_t end = std::min({nextBreak(at), rowOpen.From(at), headingOpen.From(at + 1)});
      const std::string_view kept = KeptPiece(page.substr(at, end - at));
      if (!kept.empty()) text.append(kept).append("\r\n");
      at = end;
    }
    // One line break after a piece belongs to it.
    if (at < page.size() && page[at] == '\r') {
      ++at;
      if (at < page.size() && page[at] == '\n') ++at;
    } else if (at < page.size() && page[at] == '\n') {
      ++at;
    }
  }
  if (open) text.append(kHistoryTableCloseLine).append("\r\n");
  for (size_t i = closing; i < skeleton.size(); ++i) text.append(skeleton[i]).append("\r\n");
  return text;
}

}  // namespace kembro
