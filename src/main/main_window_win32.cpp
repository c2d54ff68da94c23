#include "main/main_window_win32.h"

#include "main/request_handler_win32.h"
#include "ui/settings_window_win32.h"

namespace kembro {
namespace {

bool applicationTerminated = false;

int RunMessageLoop() {
  if (applicationTerminated) return 0;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

void MarkApplicationTerminated() { applicationTerminated = true; }

int RunKembro(HINSTANCE instance) {
  // The window is built hidden; the request handler is the last step of building it and runs
  // even if the window could not be made (a save job needs it only as an owner).
  static SettingsWindow settingsWindow;  // the window and its controls live until the process ends
  const HWND mainWindow = settingsWindow.Create(instance);
  RunRequestHandler(mainWindow);
  return RunMessageLoop();
}

}  // namespace kembro
