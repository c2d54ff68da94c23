#include "app/main_window_win32.h"

#include "app/request_handler_win32.h"
#include "app/settings.h"

namespace kembro {
namespace {

constexpr int kClientWidth = 282;
constexpr int kClientHeight = 224;
// A tool window with caption and close box; the settings window removes the resizing border
// and the maximize box before it shows itself.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

bool applicationTerminated = false;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

HWND CreateMainWindow(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  RegisterClassExA(&windowClass);

  RECT frame = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  return CreateWindowExA(kExStyle, kMainWindowClass, kMainWindowCaption, kStyle, kDefaultLeft, kDefaultTop,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
}

int RunMessageLoop() {
  if (applicationTerminated) return 0;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

}  // namespace

void MarkApplicationTerminated() { applicationTerminated = true; }

int RunKembro(HINSTANCE instance) {
  // The window is built hidden; the request handler is the last step of building it and runs
  // even if the window could not be made (a save job needs it only as an owner).
  const HWND mainWindow = CreateMainWindow(instance);
  RunRequestHandler(mainWindow);
  return RunMessageLoop();
}

}  // namespace kembro
