#include "browser/window_search.h"

namespace kembro {

uint32_t GetParentProcessId(Desktop& desktop) { return desktop.ParentProcessId(); }

bool EnumBrowserWindowsProc(Desktop& desktop, WindowId window, TEnumData& data) {
  if (data.ProcessId != 0 && desktop.ProcessOf(window) != data.ProcessId) return true;
  const std::string text = CutToWindowTextBuffer(desktop.Text(window));
  const std::string className = CutToWindowTextBuffer(desktop.ClassName(window));
  if (!desktop.IsWindow(window) || !desktop.IsVisible(window) || text.empty() || className.empty()) {
    return true;
  }
  if (className != kBrowserClassCurrent && className != kBrowserClassOlder) return true;
  data.BrowserWindow = window;
  return false;
}

bool EnumDialogControlsProc(Desktop& desktop, WindowId window, TEnumData& data) {
  const std::string className = CutToWindowTextBuffer(desktop.ClassName(window));
  if (className == "Edit") data.EditBox = window;
  if (className == "ComboBox") data.TypeCombo = window;
  return true;
}

bool EnumPageTitleProc(Desktop& desktop, WindowId window, TEnumData& data) {
  if (desktop.Text(window) != data.Title) return true;
  data.PageWindow = window;
  return false;
}

void FindBrowserWindow(Desktop& desktop, TEnumData& data) {
  for (WindowId window : desktop.TopLevelWindows()) {
    if (!EnumBrowserWindowsProc(desktop, window, data)) return;
  }
}

void FindDialogControls(Desktop& desktop, WindowId dialog, TEnumData& data) {
  for (WindowId window : desktop.Descendants(dialog)) {
    if (!EnumDialogControlsProc(desktop, window, data)) return;
  }
}

void FindPageWindow(Desktop& desktop, TEnumData& data) {
  for (WindowId window : desktop.Descendants(data.BrowserWindow)) {
    if (!EnumPageTitleProc(desktop, window, data)) return;
  }
}

WindowId FindSnapshotWindow(Desktop& desktop, TEnumData& data) {
  FindPageWindow(desktop, data);
  static const char* const kDescent[] = {kBrowserClassOlder, kBrowserClassCurrent, kBrowserClassOlder,
                                         kBrowserClassOlder};
  WindowId window = data.PageWindow;
  for (const char* className : kDescent) window = desktop.FindChild(window, className);
  return window != 0 ? window : data.BrowserWindow;
}

}  // namespace kembro
