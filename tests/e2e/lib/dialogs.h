// Finding a Save dialog ("#32770") of another process, or of the runner's own, and its windows
// as Kembro finds them.
#pragma once

#include <windows.h>

#include "lib/bounds.h"

namespace kembro::e2e {

// The foreground window once it is a visible "#32770" of process `processId`, looked for every
// `pollMs` (a timing run looks more often than a test); null at kBoundMs.
HWND WaitForForegroundDialog(DWORD processId, DWORD pollMs = kPollMs);

// Which visible top-level "#32770" window WaitForDialog takes.
struct DialogSought {
  DWORD process = 0;     // of this process only; 0: of any process
  DWORD notProcess = 0;  // of any process but this one; 0: none left out
  HWND owner = nullptr;  // owned by this window; null: whatever its owner
};

// The first such window in the system's order of top-level windows, looking at once and then
// every kPollMs until `timeoutMs` has passed (0: one look); null when none came.
HWND WaitForDialog(const DialogSought& sought, DWORD timeoutMs = kBoundMs);

// A Save dialog's windows as Kembro finds them: the last "Edit" and the last "ComboBox" among
// its descendants (the file-name box and the type box), and the window after its first direct
// "Button" child (the Save button). Null where the dialog has none.
struct DialogView {
  HWND dialog = nullptr;
  HWND nameBox = nullptr;
  HWND typeBox = nullptr;
  HWND save = nullptr;
};

DialogView ViewOf(HWND dialog);

}  // namespace kembro::e2e
