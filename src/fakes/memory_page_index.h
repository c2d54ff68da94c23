// A PageIndex that keeps what it was asked to record, in order, for the tests of the save job.
#pragma once

#include <string>
#include <vector>

#include "find/page_index.h"

namespace kembro {

class MemoryPageIndex : public PageIndex {
 public:
  struct Recorded {
    std::string folder;
    IndexedPage page;
    uint32_t budgetMs;
  };
  void Record(const std::string& quickSaveFolder, const IndexedPage& page, uint32_t budgetMs) override {
    recorded.push_back({quickSaveFolder, page, budgetMs});
  }
  std::vector<Recorded> recorded;
};

}  // namespace kembro
