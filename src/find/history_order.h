// The order in which a history page lists its saves. The page lists them oldest first, or, when
// written with "newest at the top" (AddHistoryEntry's reverseOrder, records/history_page.h),
// newest first: the newest day section on top and the newest row on top of each section. The
// index numbers its pages in the order of saving, so a page read in has to be read in that order.
#pragma once

#include <vector>

#include "records/history_entries.h"

namespace kembro {

// True when `entries` (in page order, as ReadHistoryEntries gives them) run newest first: more
// of the neighbouring rows of one day section fall in time ("HH:mm:ss") than rise, counted
// together with the neighbouring day sections whose headings end in dates ("dd.MM.yyyy") that
// fall or rise. False for a page that tells neither (one row, rows of one second, headings
// without a date), which is then taken as written oldest first, the setting's default.
bool ListsNewestFirst(const std::vector<RecordedEntry>& entries);

}  // namespace kembro
