/*
 * Polls for a visible "#32770" dialog, by foreground or by process and owner, then picks out its
 * controls by class and order. No state is kept between calls, so a handle goes stale once its
 * dialog closes.
 */
#include "lib/dialogs.h"

#include <string>

#include "lib/e2e.h"

namespace kembro::e2e {
namespace {

constexpr char kDialogClass[] = "#32770";

bool Takes(const DialogSought& sought, HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return (sought.process == 0 || process == sought.process) && (sought.notProcess == 0 || process != sought.notProcess) &&
         (sought.owner == nullptr || GetWindow(window, GW_OWNER) == sought.owner) && ClassName(window) == kDialogClass;
}

// Each match overwrites the one before, so stopping early by returning FALSE would leave an
// earlier control in the view.
BOOL CALLBACK NoteControl(HWND window, LPARAM data) {
  auto* view = reinterpret_cast<DialogView*>(data);
  const std::string cls = ClassName(window);
  if (cls == "Edit") view->nameBox = window;
  if (cls == "ComboBox") view->typeBox = window;
  return TRUE;
}

}  // namespace

HWND WaitForForegroundDialog(DWORD processId, DWORD pollMs) {
  // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  for (DWORD start = GetTickCount(); GetTickCount() - start < kBoundMs; Sleep(pollMs)) {
    HWND window = GetForegroundWindow();
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (window && owner == processId && IsWindowVisible(window) && ClassName(window) == kDialogClass) return window;
  }
  return nullptr;
}

HWND WaitForDialog(const DialogSought& sought, DWORD timeoutMs) {
  for (DWORD start = GetTickCount();; Sleep(kPollMs)) {
    for (HWND window : TopLevelWindows(0)) {  // the visible ones
      if (Takes(sought, window)) return window;
    }
    // Tested after the scan, since a zero time-out must still get its look.
    if (GetTickCount() - start >= timeoutMs) return nullptr;
  }
}

DialogView ViewOf(HWND dialog) {
  DialogView view;
  view.dialog = dialog;
  EnumChildWindows(dialog, NoteControl, reinterpret_cast<LPARAM>(&view));
  // Unlike the enumeration above, this searches direct children only; the next sibling may be of
  // any class.
  view.save = GetWindow(FindWindowExA(dialog, nullptr, "Button", nullptr), GW_HWNDNEXT);
  return view;
}

}  // namespace kembro::e2e
