#include "ui/index_progress_win32.h"

#include <commctrl.h>

#include "platform/win32/wide_text_win32.h"
#include "ui/index_progress.h"

namespace kembro {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 130;
constexpr int kBarSteps = 1000;
constexpr int kCancelId = IDCANCEL;

}  // namespace

IndexProgressWindow::IndexProgressWindow(bool english) : english_(english) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  const std::wstring className = Utf8ToWide(kIndexProgressClass);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className.c_str();
  RegisterClassExW(&windowClass);

  RECT frame{0, 0, kWidth, kHeight};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  window_ = CreateWindowExW(WS_EX_DLGMODALFRAME, className.c_str(), Utf8ToWide(kIndexProgressCaption).c_str(), style,
                            (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                            width, height, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return;
  const IndexProgressTexts texts = IndexProgressTextsFor(english_);
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  line_ = CreateWindowExW(0, L"STATIC", Utf8ToWide(texts.starting).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 12, 14,
                          kWidth - 24, 20, window_, nullptr, instance, nullptr);
  bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 12, 42, kWidth - 24, 20, window_, nullptr,
                         instance, nullptr);
  HWND cancel = CreateWindowExW(0, L"BUTTON", Utf8ToWide(texts.cancel).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - 100, 88, 88, 26, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)), instance, nullptr);
  for (HWND control : {line_, cancel}) SendMessageW(control, WM_SETFONT, font, FALSE);
  SendMessageW(bar_, PBM_SETRANGE32, 0, kBarSteps);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

IndexProgressWindow::~IndexProgressWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

bool IndexProgressWindow::Show(int64_t done, int64_t total) {
  if (window_ == nullptr) return false;
  SetWindowTextW(line_, Utf8ToWide(IndexProgressLine(english_, done, total)).c_str());
  const int64_t step = total > 0 ? done * kBarSteps / total : kBarSteps;
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(step), 0);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The loop that follows the rebuild ends the program; the quit is its to see.
      PostQuitMessage(static_cast<int>(message.wParam));
      cancelled_ = true;
      break;
    }
    if (!IsDialogMessageW(window_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return !cancelled_;
}

LRESULT CALLBACK IndexProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<IndexProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCancelId && self != nullptr) self->cancelled_ = true;
      return 0;
    case WM_CLOSE:
      if (self != nullptr) self->cancelled_ = true;
      return 0;  // the owner destroys the window
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace kembro
