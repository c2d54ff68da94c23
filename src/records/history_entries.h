// The entries of a history page read back: what a rebuild of the index of saved pages takes
// from the page, which stays the record of every save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kembro {

// One entry row of the page as it reads back.
struct RecordedEntry {
  std::string day;      // the day heading the row stands under ("" before the first heading)
  std::string time;     // the row's first cell
  std::string link;     // the href as written, "&amp;" undone, percent escapes kept
  std::string title;    // the bold text
  std::string address;  // the text after the title's line break ("" when none)
};

// Every entry row of `page` (HistoryRows, records/history_rows.h) that links a file, in page
// order, its texts read back through the escapes the writer makes (EscapeHtmlText and numeric
// character references). A row without an href is passed over.
std::vector<RecordedEntry> ReadHistoryEntries(std::string_view page);

// The saved file that the href `link` of the page in `quickSaveFolder` (ending in "\") names,
// as HistoryLink (records/history_page.h) wrote it: "file://localhost/C:/..." a drive path,
// anything else relative to the folder; percent escapes undone, "/" as "\". Nothing for a link
// with a scheme of its own, one that climbs out of the folder (".."), or one whose escapes
// make a NUL or a colon past the drive's.
std::optional<std::string> SavedPathOfLink(const std::string& link, const std::string& quickSaveFolder);

}  // namespace kembro
