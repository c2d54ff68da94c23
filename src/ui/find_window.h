// What the Find window's buttons do, as the window asks it of its owner: the counts of the
// index it shows, the find run and the rebuild. Portable: the window (find_window_win32.h)
// calls it, the program gives the real one (main/find_window_actions_win32.h), tests record.
#pragma once

#include <string>

#include "find/index_store.h"
#include "find/page_search.h"

namespace kembro {

class FindWindowActions {
 public:
  virtual ~FindWindowActions() = default;
  // The counts of the quick-save folder's index, shown when the window opens and again after
  // every Find and Rebuild.
  virtual IndexCounts Counts() = 0;
  // Finds `query` (UTF-8, as typed) in `order`: indexes what is pending (with a progress window
  // of its own), writes the results page and opens it. True when the page was opened: the
  // window then closes. False leaves the window open with the user's query.
  virtual bool Find(const std::string& query, FindOrder order) = 0;
  // Rebuilds the index, with its progress window; the counts are read again after it.
  virtual void Rebuild() = 0;
};

}  // namespace kembro
