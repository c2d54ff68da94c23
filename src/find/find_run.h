// The run of a find, as the Find window and "/find=''words''" start it: the index of the
// quick-save folder brought up to date (what saves left pending is read, in batches under the
// folder's lock, so that saves made meanwhile wait for one batch at most), searched, and the
// results page written beside the history page.
#pragma once

#include <cstdint>
#include <string>

#include "find/index_store.h"
#include "find/page_search.h"
#include "platform/locks.h"

namespace kembro {

// Told when the results page could not be written (a full disk, a read-only folder).
inline constexpr char kFindPageFailedText[] = "Unable to write KembroFind.html!";

enum class FindEnd {
  Written,    // the results page is written: `pagePath`
  Cancelled,  // the progress callback said stop while pending pages were read; nothing written
  NoIndex,    // the index could not be opened or made (no folder, a read-only medium)
  NotWritten, // the results page could not be written
};

struct FindOutcome {
  FindEnd end = FindEnd::NoIndex;
  std::string pagePath;  // the results page's full path, for Written
};

struct FindRequest {
  std::string folder;       // the quick-save folder, ending in "\"
  std::string query;        // the user's text
  FindOrder order = FindOrder::Newest;
  bool english = true;      // the results page's language
  uint32_t lockWaitMs = 0;  // how long each batch waits for the folder's lock
};

// Finds `request.query` in the index of `request.folder`. Pending pages are read first,
// kIndexBatchPages to a turn, `progress` hearing after each turn how many of the pages pending
// at the start are read; false from it cancels the find. A folder whose lock is not had, or an
// index that fails while pages are read, is searched as it stands; an index found damaged, while
// its pages are read or while it is searched, is moved aside and made anew from the history
// once. A search that fails gives a page that says so. A page
// found whose file is gone by now is listed as missing. The time the page tells is the
// search's own, on `world.clock`.
FindOutcome RunFind(const IndexWorld& world, Locks& locks, const FindRequest& request, const IndexProgress& progress);

}  // namespace kembro
