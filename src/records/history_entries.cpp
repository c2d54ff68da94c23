/*
 * Reads the rows of a history page back into entries, and turns an entry's link into the path of a
 * saved file. Each row is cut out by its span, its fields are found in written order with a cursor
 * that moves forward, and their escapes are undone. Day headings stand outside the rows, so a
 * second cursor follows them through the page. Links keep their percent escapes until the path is
 * made, where they are decoded before the checks on the path's parts.
 */
#include "records/history_entries.h"

#include <algorithm>

#include "paths/hex_digit.h"
#include "paths/utf8.h"
#include "records/history_rows.h"

namespace kembro {
namespace {

// The text between the first `open` at or after `from` and the next `close`, within `row`;
// `from` moves past `close`. Nothing when either is missing.
std::optional<std::string_view> Between(std::string_view row, std::string_view open, std::string_view close,
                                        size_t& from) {
  // `from` changes only on success, so a missing field leaves the search for the next one where it
  // was.
  const size_t start = row.find(open, from);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = row.find(close, start + open.size());
  if (end == std::string_view::npos) return std::nullopt;
  from = end + close.size();
  return row.substr(start + open.size(), end - start - open.size());
}

// EscapeHtmlText undone, and numeric references; line breaks inside the row's markup dropped.
std::string UnescapeText(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    // Only literal breaks are dropped; a "&#13;" further down still gives a real carriage return.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '&') {
      out.push_back(c);
      ++i;
      continue;
    }
    bool named = false;
    for (const auto& [name, value] : kNamed) {
      if (text.substr(i, name.size()) == name) {
        out.push_back(value);
        // What a name gives is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
        i += name.size();
        named = true;
        break;
      }
    }
    if (named) continue;
    // "&#13;", "&#x4E2D;"
    size_t at = i + 1;
    if (at < text.size() && text[at] == '#') {
      ++at;
      const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
      if (hex) ++at;
      const size_t digitsFrom = at;
      uint32_t code = 0;
      // Eight digits at most keep `code` within 32 bits, FFFFFFFF being the largest; with a ninth
      // digit no ";" follows and the reference stays as text.
      while (at < text.size() && at - digitsFrom < 8) {
        const int digit = hex ? HexDigitValue(text[at]) : (text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1);
        if (digit < 0) break;
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        ++at;
      }
      if (at > digitsFrom && at < text.size() && text[at] == ';') {
        // Zero, surrogates and values past the end of Unicode are no characters to encode.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        AppendUtf8(out, static_cast<char32_t>(code));
        i = at + 1;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace

std::vector<RecordedEntry> ReadHistoryEntries(std::string_view page) {
  std::vector<RecordedEntry> entries;
  std::string day;
  size_t headingsFrom = 0;
  for (const RowSpan& span : HistoryRows(page)) {
    // The last day heading before this row.
    for (;;) {
      size_t from = headingsFrom;
      // The page is cut at the row's start, so a later day's heading is not taken early. The last
      // heading found stays in `day` for the rows after it.
      const auto heading = Between(page.substr(0, span.begin), "<h2>", "</h2>", from);
      if (!heading) break;
      day = UnescapeText(*heading);
      headingsFrom = from;
    }
    const std::string_view row = page.substr(span.begin, span.end - span.begin);
    size_t at = 0;
    RecordedEntry entry;
    entry.day = day;
    if (const auto time = Between(row, "<td>", "</td>", at)) entry.time = UnescapeText(*time);
    const auto link = Between(row, "href=\"", "\"", at);
    if (!link) continue;
    entry.link = UnescapeText(*link);
    // The address is looked for only behind a title, since `at` then stands past "</b>".
    if (const auto title = Between(row, "<b>", "</b>", at)) {
      entry.title = UnescapeText(*title);
      if (const auto address = Between(row, "<br>", "</a>", at)) entry.address = UnescapeText(*address);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::string> SavedPathOfLink(const std::string& link, const std::string& quickSaveFolder) {
  static constexpr std::string_view kDriveLink = "file://localhost/";
  std::string path;
  std::string_view rest = link;
  const bool drive = rest.starts_with(kDriveLink);
  if (drive) rest.remove_prefix(kDriveLink.size());
  // A scheme of its own ("http:", "javascript:") before any "/": the writer escapes every ":".
  const size_t colon = rest.find(':');
  // After the drive prefix, "C:/a" has its first colon at 1 and passes.
  if (colon != std::string_view::npos && !(drive && colon == 1)) return std::nullopt;
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    // "%20" gives 2 * 16 + 0 = 32, a blank; a "%" without two hex digits after it stays as it is.
    if (c == '%' && i + 2 < rest.size() && HexDigitValue(rest[i + 1]) >= 0 && HexDigitValue(rest[i + 2]) >= 0) {
      c = static_cast<char>(HexDigitValue(rest[i + 1]) * 16 + HexDigitValue(rest[i + 2]));
      i += 2;
      if (c == '\0') return std::nullopt;
    }
    // Decoding comes first, so "%2F" ends up as a separator too and the check for ".." sees the
    // parts it makes.
    path.push_back(c == '/' ? '\\' : c);
  }
  if (path.empty()) return std::nullopt;
  // A colon the escapes made would name a stream of a file, or another drive.
  if (path.find(':', drive ? 2 : 0) != std::string::npos) return std::nullopt;
  // No part of the path may climb: ".." between separators.
  size_t start = 0;
  // For "a\..\b" the parts are "a" and then "..", which refuses the link; "a..b" is one part and
  // passes. Without a further separator, `end` is the path's size, and `start` then passes it and
  // ends the loop.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('\\', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return std::nullopt;
    start = end + 1;
  }
  if (drive) return path;
  // A relative link must not start at a root, as it is joined to a folder that already ends in a
  // separator.
  if (path.front() == '\\') return std::nullopt;
  return quickSaveFolder + path;
}

}  // namespace kembro
