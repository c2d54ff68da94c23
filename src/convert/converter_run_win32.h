// The Windows half of the converter-run seam: the converter as a child process waited for on
// the GUI thread with its window messages still handled, and the shell's delete of the tree.
#pragma once

#include <windows.h>

#include <string>

#include "convert/converter_run.h"

namespace kembro {

// Starts `commandLine` with CreateProcessW (no application name, no inherited handles, no
// creation flags, this program's environment, `folder` as the current folder or this
// program's own when it is empty, STARTF_USESHOWWINDOW with `showState`) and waits for it in slices of kConverterWaitSliceMs, handling at most one
// waiting message of this thread (any window) per slice. No time limit. Both handles of the
// child are closed before it returns. A WM_QUIT taken from the queue meanwhile is posted
// again, so the program's message loop still sees it.
void RunAndWait(const std::string& commandLine, int showState, const std::string& folder = "");

// Deletes `folder` with everything in it through SHFileOperationW (FO_DELETE, FOF_SILENT |
// FOF_NOCONFIRMATION only: not to the recycle bin, and the shell may show its own error box,
// owned by `owner`). The result is ignored.
void RemoveFolderTree(HWND owner, const std::string& folder);

class Win32ConverterRun : public ConverterRun {
 public:
  // `owner` is the program's hidden main window, the owner of any box the shell shows.
  explicit Win32ConverterRun(HWND owner) : owner_(owner) {}

  void RunAndWait(const std::string& commandLine, int showState, const std::string& folder) override;
  void RemoveFolderTree(const std::string& folder) override;

 private:
  HWND owner_;
};

}  // namespace kembro
