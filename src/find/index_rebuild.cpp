#include "find/index_rebuild.h"

#include "platform/lock_names.h"

namespace kembro {

RebuildEnd RebuildIndex(const IndexWorld& world, Locks& locks, const std::string& folder, uint32_t lockWaitMs,
                        const IndexProgress& progress) {
  std::unique_ptr<IndexStore> store;
  {
    const HeldLock lock = LockFolder(locks, folder, lockWaitMs);
    if (!lock) return RebuildEnd::Busy;
    store = IndexStore::Open(world, folder);
    if (!store) return RebuildEnd::NoIndex;
  }
  // The pages read before this batch, so that progress counts over the whole rebuild.
  int64_t before = 0;
  int64_t total = -1;
  for (;;) {
    bool stopped = false;
    int64_t read = 0;
    std::optional<int64_t> left;
    {
      const HeldLock lock = LockFolder(locks, folder, lockWaitMs);
      if (!lock) return RebuildEnd::Busy;
      // One batch per turn: the callback ends the turn, and the rebuild goes on where it stopped.
      left = store->Rebuild(kIndexBatchPages, [&](int64_t done, int64_t pending) {
        read = done;
        if (total < 0) total = pending;
        return false;
      });
    }
    if (!left) {
      if (store->IsDamaged()) {
        store.reset();
        const HeldLock lock = LockFolder(locks, folder, lockWaitMs);
        if (lock) MoveIndexAside(world.fs, folder);
      }
      return RebuildEnd::Failed;
    }
    before += read;
    if (progress && total >= 0 && !progress(before, total)) stopped = true;
    if (*left == 0) return RebuildEnd::Done;
    if (stopped) return RebuildEnd::Stopped;
  }
}

}  // namespace kembro
