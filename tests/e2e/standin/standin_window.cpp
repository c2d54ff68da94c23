#include "standin/standin_window.h"

#include <string>

#include "platform/win32/scoped_gdi.h"
#include "standin/standin_text.h"

namespace kembro::standin {
namespace {

enum class Role : LONG_PTR { None, Main, PageView, Wrapper, Innermost };

WNDPROC g_mainProc = nullptr;

Role RoleOf(HWND window) { return static_cast<Role>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void PaintPicture(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT all;
  GetClientRect(window, &all);
  const int midX = all.right / 2, midY = all.bottom / 2;
  const struct {
    RECT area;
    COLORREF colour;
  } quarters[] = {{{0, 0, midX, midY}, RGB(255, 0, 0)},
                  {{midX, 0, all.right, midY}, RGB(0, 255, 0)},
                  {{0, midY, midX, all.bottom}, RGB(0, 0, 255)},
                  {{midX, midY, all.right, all.bottom}, RGB(255, 255, 255)}};
  for (const auto& quarter : quarters) {
    const ScopedBrush brush(CreateSolidBrush(quarter.colour));
    FillRect(dc, &quarter.area, brush.get());
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Role role = RoleOf(window);
  if (role == Role::Main) return g_mainProc(window, message, wParam, lParam);
  if (role == Role::None) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      if (role == Role::Innermost) {
        PaintPicture(window);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (role == Role::Innermost) return 1;
      break;
    case WM_LBUTTONDOWN:
      if (wParam & MK_CONTROL) PostMessageA(GetAncestor(window, GA_ROOT), kImageClickMessage, 0, 0);
      return 0;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool Register(const std::string& className) { return RegisterWindowClass(className, WindowProc); }

HWND Child(HWND parent, const char* className, const std::string& text, Role role) {
  HWND child = CreateWindowWithText(className, text, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kPageWidth,
                                    kPageHeight, parent);
  if (child) SetWindowLongPtrA(child, GWLP_USERDATA, static_cast<LONG_PTR>(role));
  return child;
}

}  // namespace

HWND CreateBrowserWindow(const Settings& settings, WNDPROC mainProc) {
  g_mainProc = mainProc;
  if (!Register(settings.className) || !Register("OperaWindowClass") || !Register("OpWindow")) return nullptr;
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT frame{0, 0, kPageWidth, kPageHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const std::string caption = settings.title + " - Opera";
  HWND main = CreateWindowWithText(settings.className, caption, style, 40, 40, frame.right - frame.left,
                                   frame.bottom - frame.top, nullptr);
  if (!main) return nullptr;
  SetWindowLongPtrA(main, GWLP_USERDATA, static_cast<LONG_PTR>(Role::Main));
  HWND page = Child(main, "OperaWindowClass", settings.title, Role::PageView);
  const char* nested[] = {"OperaWindowClass", "OpWindow", "OperaWindowClass", "OperaWindowClass"};
  HWND parent = page;
  for (int i = 0; i < 4 && parent; ++i) parent = Child(parent, nested[i], "", i == 3 ? Role::Innermost : Role::Wrapper);
  if (!parent) return nullptr;
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
  SetForegroundWindow(main);
  SetFocus(main);
  POINT centre{kPageWidth / 2, kPageHeight / 2};
  ClientToScreen(parent, &centre);
  SetCursorPos(centre.x, centre.y);
  return main;
}

}  // namespace kembro::standin
