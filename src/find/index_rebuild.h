// The rebuild of the index of saved pages from the history page, as the "/index" command runs
// it: in batches, each under the lock of the quick-save folder, so that saves made meanwhile
// wait for one batch at most.
#pragma once

#include <cstdint>
#include <string>

#include "find/index_store.h"
#include "platform/locks.h"

namespace kembro {

inline constexpr char kIndexUpdateFailedText[] = "Unable to update KembroIndex.db!";

enum class RebuildEnd {
  Done,       // every page of the history read
  Stopped,    // the progress callback said stop; a rebuild started again goes on from there
  NoIndex,    // the index could not be opened or made (no folder, a read-only medium)
  Busy,       // the folder's lock was not had within the wait
  Failed,     // SQLite failed (a full disk); a damaged index is moved aside for the next run
};

// Rebuilds the index of `folder` (ending in "\") from its KembroHistory.html (IndexStore's
// Rebuild), kIndexBatchPages to a transaction; each batch holds the folder's lock, waited for
// up to `lockWaitMs`. `progress` hears after each batch how many of the pending pages are read.
RebuildEnd RebuildIndex(const IndexWorld& world, Locks& locks, const std::string& folder, uint32_t lockWaitMs,
                        const IndexProgress& progress);

}  // namespace kembro
