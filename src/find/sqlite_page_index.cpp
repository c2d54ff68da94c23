#include "find/sqlite_page_index.h"

namespace kembro {

void SqlitePageIndex::Record(const std::string& quickSaveFolder, const IndexedPage& page, uint32_t budgetMs) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<IndexStore> store = IndexStore::Open(world_, quickSaveFolder);
    if (!store) return;
    // The history already holds this page: read in anew, the index holds it too.
    if (store->ImportHistory() && store->AddPending(page) && store->IndexPending(budgetMs, kIndexBatchPages)) return;
    if (!store->IsDamaged()) return;
    store.reset();
    if (!MoveIndexAside(world_.fs, quickSaveFolder)) return;
  }
}

}  // namespace kembro
