// kembro_program_floor.exe: the least a program of Kembro's kind does in a process of its own,
// built with Kembro.exe's flags and static runtime: it registers a window class, makes one
// hidden window, finds the browser's top-level window by its class and reads its caption,
// then ends. kembro_quick_save_timing.exe times its lifetime beside Kembro's, as the floor
// that any such program pays under the same system. Ends with 0 when the browser's window
// was found with a caption, else 1.
#include <windows.h>

namespace {

constexpr char kFloorClass[] = "KembroProgramFloor";

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kFloorClass;
  if (RegisterClassExA(&windowClass) == 0) return 1;
  HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kFloorClass, "Floor", WS_CAPTION | WS_SYSMENU, 0, 0, 100, 100,
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  HWND browser = FindWindowA("OpWindow", nullptr);
  char caption[256] = {};
  const int length = browser != nullptr ? GetWindowTextA(browser, caption, sizeof(caption)) : 0;
  return length > 0 ? 0 : 1;
}
