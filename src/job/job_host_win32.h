// The save job's host on the system: its own message box and Save dialog, the local time, the
// history writer's surroundings and the window snapshot. It shows and gathers; it decides
// nothing.
#pragma once

#include <optional>
#include <string>

#include "job/job_host.h"

namespace kembro {

class Win32JobHost : public JobHost {
 public:
  bool ConfirmLowFreeSpace(const std::string& text) override;
  std::optional<std::string> AskSavePath(WindowId owner, const std::string& filter,
                                         const std::string& proposedName) override;
  std::string LocalTimeStamp() override;
  HistoryEnvironment HistoryNow() override;
  bool SnapshotWindow(WindowId window, const std::string& path, bool wholeWindow) override;
};

// The Save dialog's filter list for one entry "Description|pattern": the description, a NUL,
// the pattern, and the closing pair of NULs. A text without "|" is description and pattern
// both.
std::string SaveDialogFilter(const std::string& filter);

// The Save dialog's longest proposed file name, in UTF-16 units.
inline constexpr size_t kProposedNameLimit = 261;

}  // namespace kembro
