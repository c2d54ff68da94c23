// The converter-run seam: starting an outside converter and waiting for its end, and removing
// the staging tree afterwards. The Windows half handles the program's window messages while it
// waits and deletes through the shell; the memory half records both for tests.
#pragma once

#include <string>

namespace kembro {

inline constexpr int kConverterShowState = 0;  // SW_HIDE
inline constexpr unsigned kConverterWaitSliceMs = 100;

class ConverterRun {
 public:
  virtual ~ConverterRun() = default;
  // Starts `commandLine` (no separate program name) with `showState`, in `folder` (empty: this
  // program's own current folder), and returns when the process has ended, however long it
  // runs, handling at most one window message of this thread per wait slice meanwhile.
  // Returns at once when it cannot be started; the exit code is not looked at.
  virtual void RunAndWait(const std::string& commandLine, int showState, const std::string& folder) = 0;
  // Deletes `folder` and everything in it for good (not to the recycle bin). The result is
  // not reported.
  virtual void RemoveFolderTree(const std::string& folder) = 0;
};

}  // namespace kembro
