// The index of saved pages on SQLite (index_store.h), as the save job records into it.
#pragma once

#include "find/index_store.h"
#include "find/page_index.h"

namespace kembro {

class SqlitePageIndex : public PageIndex {
 public:
  explicit SqlitePageIndex(IndexWorld world) : world_(std::move(world)) {}
  // Opens the folder's index (a damaged one moved aside and made anew), reads the history in
  // when it has not been, adds the page and reads it, then reads pages that earlier runs left
  // pending for what is left of about `budgetMs`. An index
  // that SQLite finds damaged meanwhile is moved aside and made anew from the history once.
  void Record(const std::string& quickSaveFolder, const IndexedPage& page, uint32_t budgetMs) override;

 private:
  IndexWorld world_;
};

}  // namespace kembro
