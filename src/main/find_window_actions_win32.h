// The Find window's actions on the system: the counts and the rebuild of the quick-save
// folder's index of saved pages, and the find run (RunFindAndOpen).
#pragma once

#include <string>
#include <utility>

#include "app/intake.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/file_system_win32.h"
#include "ui/find_window.h"

namespace kembro {

class Win32FindWindowActions : public FindWindowActions {
 public:
  // Keeps its own copy of `intake`, whose settings name the folder, the time-out and the
  // language, and its own system seams, so that it outlives the request handler.
  explicit Win32FindWindowActions(Intake intake) : intake_(std::move(intake)) {}

  // The index of the quick-save folder opened under the folder's lock (made when there is none,
  // the history read in the first time), and its counts; zero counts when the lock was not had
  // within the wait or no index can be opened or made.
  IndexCounts Counts() override;
  bool Find(const std::string& query, FindOrder order) override;
  // RebuildIndex with its progress window, as "/index" runs it; an index that could not be made
  // or written is told (kIndexUpdateFailedText) in a box, and the Find window stays.
  void Rebuild() override;

 private:
  std::string Folder() const;
  uint32_t LockWaitMs() const;

  Intake intake_;
  Win32FileSystem fs_;
  Win32Codepage codepage_;
};

}  // namespace kembro
