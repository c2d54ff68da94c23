#include "find/sqlite_page_index.h"

namespace kembro {

void SqlitePageIndex::Record(const std::string& quickSaveFolder, const IndexedPage& page, uint32_t budgetMs) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<IndexStore> store = IndexStore::Open(world_, quickSaveFolder, OpenWith::History);
    if (!store) return;
    // The history already holds this page, so an index read in anew from it holds the page
    // too (AddPending then takes its place). The page of this save is read first, then what
    // earlier runs left pending, for what is left of the budget.
    const uint32_t start = world_.clock.TickCount();
    std::optional<int64_t> id;
    if (store->ImportHistory() && (id = store->AddPending(page)) && store->IndexPage(*id)) {
      const uint32_t spent = world_.clock.TickCount() - start;
      if (budgetMs > 0 && spent >= budgetMs) return;
      if (store->IndexPending(budgetMs > 0 ? budgetMs - spent : 0, kIndexBatchPages)) return;
    }
    if (!store->IsDamaged()) return;
    store.reset();
    if (!MoveIndexAside(world_.fs, quickSaveFolder)) return;
  }
}

}  // namespace kembro
