#include "main/find_window_actions_win32.h"

#include <algorithm>

#include "find/index_rebuild.h"
#include "find/index_store.h"
#include "job/save_job.h"
#include "main/find_request_win32.h"
#include "paths/paths.h"
#include "platform/lock_names.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/locks_win32.h"
#include "platform/win32/program_end_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "ui/index_progress_win32.h"

namespace kembro {

std::string Win32FindWindowActions::Folder() const { return WithTrailingBackslash(intake_.settings.QuickSaveFolder); }

uint32_t Win32FindWindowActions::LockWaitMs() const {
  const uint32_t timeoutMs = static_cast<uint32_t>(intake_.settings.TimeOut) * 1000u;
  return static_cast<uint32_t>(std::min<uint64_t>(FolderLockWaitMs(timeoutMs), UINT32_MAX));
}

IndexCounts Win32FindWindowActions::Counts() {
  Win32Clock clock;
  Win32Locks locks;
  const IndexWorld world{fs_, codepage_, clock};
  // Made and filled from the history as a save would make it, so that the counts tell what a
  // find will look through; under the lock, since that writes the index.
  const HeldLock lock = LockFolder(locks, Folder(), LockWaitMs());
  if (!lock) return IndexCounts{};
  const std::unique_ptr<IndexStore> store = IndexStore::Open(world, Folder(), OpenWith::History);
  if (!store) return IndexCounts{};
  store->ImportHistory();
  return store->Counts();
}

bool Win32FindWindowActions::Find(const std::string& query, FindOrder order) {
  return RunFindAndOpen(intake_, fs_, codepage_, query, order);
}

void Win32FindWindowActions::Rebuild() {
  Win32Clock clock;
  Win32Locks locks;
  RebuildEnd end;
  {
    IndexProgressWindow window(intake_.settings.English);
    const IndexWorld world{fs_, codepage_, clock};
    end = RebuildIndex(world, locks, Folder(), LockWaitMs(),
                       [&](int64_t done, int64_t total) { return window.Show(done, total); });
  }
  if (end == RebuildEnd::NoIndex || end == RebuildEnd::Busy || end == RebuildEnd::Failed) {
    // Told as "/index" tells it, but the Find window stays for another try.
    ShowFailure(kIndexUpdateFailedText);
  }
}

}  // namespace kembro
