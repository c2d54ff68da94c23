// The index of saved pages: every recorded save's title, address and words, in the quick-save
// folder beside the history page, for finding a page by a word inside it. It is a cache: the
// history page, descript.ion and the saved files stay the record, and a lost or damaged index
// is rebuilt from them. This is the seam the save job records into.
#pragma once

#include <cstdint>
#include <string>

#include "platform/record_names.h"  // kIndexFileName

namespace kembro {

// What a run spends on indexing pages after its save, so that the save stays quick; what
// does not fit stays pending for the next run or the next find.
inline constexpr uint32_t kIndexBudgetMs = 20;

// One saved page as the history records it.
struct IndexedPage {
  std::string savedPath;  // the saved file, a full path
  std::string title;      // as the history shows it
  std::string address;    // the page's address, as the history shows it
  std::string day;        // the history's day heading
  std::string time;       // the time of saving, "HH:mm:ss"
};

class PageIndex {
 public:
  virtual ~PageIndex() = default;
  // Adds `page` to the index of `quickSaveFolder` (ending in "\") as pending, in place of an
  // entry for the same file, reads it, then reads what earlier runs left pending for what is
  // left of about `budgetMs` (0: every pending page). The caller holds the folder's lock. An
  // index that cannot be written changes nothing of the save: the page is found again once the
  // index is rebuilt.
  virtual void Record(const std::string& quickSaveFolder, const IndexedPage& page, uint32_t budgetMs) = 0;
};

}  // namespace kembro
