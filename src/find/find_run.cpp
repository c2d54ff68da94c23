#include "find/find_run.h"

#include <memory>
#include <optional>

#include "find/results_page.h"
#include "platform/file_helpers.h"
#include "platform/lock_names.h"

namespace kembro {
namespace {

enum class CatchUp { Done, Cancelled, Damaged, Left };

// Reads the pages left pending, one batch per turn of the folder's lock. Left when the lock was
// not had or SQLite failed otherwise: the pages read so far stay read.
CatchUp ReadPending(IndexStore& store, Locks& locks, const FindRequest& request, const IndexProgress& progress) {
  int64_t before = 0;
  int64_t total = -1;
  for (;;) {
    int64_t read = 0;
    std::optional<int64_t> left;
    {
      const HeldLock lock = LockFolder(locks, request.folder, request.lockWaitMs);
      if (!lock) return CatchUp::Left;
      left = store.IndexPending(0, kIndexBatchPages, [&](int64_t done, int64_t pending) {
        read = done;
        if (total < 0) total = pending;
        return false;
      });
    }
    if (!left) return store.IsDamaged() ? CatchUp::Damaged : CatchUp::Left;
    before += read;
    if (*left == 0) return CatchUp::Done;
    if (progress && total >= 0 && !progress(before, total)) return CatchUp::Cancelled;
  }
}

// The index of the folder, made when there is none and read in from the history once, or
// nothing when it cannot be opened or made.
std::unique_ptr<IndexStore> OpenIndex(const IndexWorld& world, Locks& locks, const FindRequest& request) {
  const HeldLock lock = LockFolder(locks, request.folder, request.lockWaitMs);
  std::unique_ptr<IndexStore> store = IndexStore::Open(world, request.folder, OpenWith::History);
  // A new index reads the history in as it is made (SQLite's own lock keeps that whole). An
  // older one whose reading was cut short is read in only under the folder's lock, else by the
  // next run that has it.
  if (store && lock) store->ImportHistory();
  return store;
}

}  // namespace

FindOutcome RunFind(const IndexWorld& world, Locks& locks, const FindRequest& request, const IndexProgress& progress) {
  FindOutcome outcome;
  FindResults results;
  uint32_t elapsedMs = 0;
  // An index found damaged, while its pending pages are read or while it is searched, is moved
  // aside and made anew from the history once.
  for (int attempt = 0;; ++attempt) {
    std::unique_ptr<IndexStore> store = OpenIndex(world, locks, request);
    if (!store) return outcome;
    const CatchUp caughtUp = ReadPending(*store, locks, request, progress);
    if (caughtUp == CatchUp::Cancelled) {
      outcome.end = FindEnd::Cancelled;
      return outcome;
    }
    // An index that cannot be searched gives a page that says so.
    results = FindResults{};
    results.query = request.query;
    results.failed = true;
    if (caughtUp != CatchUp::Damaged) {
      const uint32_t start = world.clock.TickCount();
      results = SearchPages(*store, request.query, request.order);
      elapsedMs = world.clock.TickCount() - start;
    }
    if (!store->IsDamaged() || attempt > 0) break;
    store.reset();
    const HeldLock lock = LockFolder(locks, request.folder, request.lockWaitMs);
    if (!lock || !MoveIndexAside(world.fs, request.folder)) break;
  }
  // The index knows a file gone only when it last read it; a page deleted since is told too.
  for (FoundPage& page : results.pages) {
    if (!page.fileMissing && !FileExists(world.fs, page.savedPath)) page.fileMissing = true;
  }

  const std::string html = ResultsPageHtml({results, request.english, elapsedMs, request.folder});
  const std::optional<std::string> written = WriteResultsPage(world.fs, request.folder, html);
  if (!written) {
    outcome.end = FindEnd::NotWritten;
    return outcome;
  }
  outcome.end = FindEnd::Written;
  outcome.pagePath = *written;
  return outcome;
}

}  // namespace kembro
