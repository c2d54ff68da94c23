// A window of a process of its own that paints known pictures, for the tests of the snapshot:
//   kembro_paint_window.exe READY-EVENT X Y WIDTH HEIGHT PAGE-X PAGE-Y PAGE-WIDTH PAGE-HEIGHT
// makes a top-level window with that outer rectangle (screen coordinates), a frame child at
// (PAGE-X, PAGE-Y) of its client area and a page inside the frame of PAGE-WIDTH × PAGE-HEIGHT
// (see known_picture.h), paints all three, sets the named event READY-EVENT and runs until the
// top-level window is closed.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "paint_window/known_picture.h"
#include "platform/win32/scoped_win32.h"

namespace {

using kembro::paint::KnownPixel;

// The window's picture seed is kept in its extra bytes.
LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      const LONG width = client.right, height = client.bottom;
      if (width > 0 && height > 0) {
        const uint32_t seed = static_cast<uint32_t>(GetWindowLongPtrA(window, 0));
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (LONG y = 0; y < height; ++y) {
          for (LONG x = 0; x < width; ++x) {
            const kembro::paint::Rgb p = KnownPixel(seed, x, y);
            pixels[static_cast<size_t>(y) * width + x] = uint32_t{p.red} << 16 | uint32_t{p.green} << 8 | p.blue;
          }
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      if (GetParent(window) == nullptr) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void Register(const char* name) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PaintProc;
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

HWND Make(const char* className, const char* caption, DWORD style, int x, int y, int width, int height,
          HWND parent, uint32_t seed) {
  HWND window = CreateWindowExA(0, className, caption, style, x, y, width, height, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (window) SetWindowLongPtrA(window, 0, static_cast<LONG_PTR>(seed));
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kembro::paint;
  if (argc != 10) return 2;
  int v[8];
  for (int i = 0; i < 8; ++i) v[i] = std::atoi(argv[2 + i]);
  Register(TopClass);
  Register(FrameClass);
  Register(PageClass);
  HWND top = Make(TopClass, "Known picture - Opera", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, v[0], v[1], v[2],
                  v[3], nullptr, TopSeed);
  if (!top) return 3;
  HWND frame = Make(FrameClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, v[4], v[5], v[6] + FrameMarginX,
                    v[7] + FrameMarginY, top, FrameSeed);
  HWND page = Make(PageClass, "", WS_CHILD | WS_VISIBLE, PageInFrameX, PageInFrameY, v[6], v[7], frame, PageSeed);
  if (!frame || !page) return 3;
  ShowWindow(top, SW_SHOWNORMAL);
  // Wine may move a new window onto the screen; put it where it was asked to be.
  SetWindowPos(top, HWND_TOP, v[0], v[1], v[2], v[3], SWP_NOACTIVATE);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  if (const kembro::ScopedHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1])); ready) {
    SetEvent(ready.get());
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
