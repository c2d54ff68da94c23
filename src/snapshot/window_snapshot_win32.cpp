#include "snapshot/window_snapshot_win32.h"

#include <cstring>

#include "platform/win32/scoped_gdi.h"
#include "snapshot/capture_rect.h"
#include "snapshot/png_encoder.h"
#include "snapshot/png_encoder_win32.h"

namespace kembro {
namespace {

ScreenRect FromRect(const RECT& r) {
  return {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
          static_cast<int32_t>(r.bottom)};
}

// The desktop's work area: the primary screen less the taskbar and other docked bars; the
// whole primary screen should the query fail.
ScreenRect WorkArea() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return FromRect(area);
}

// Copies `capture` of `source` into `target` at (0, 0). When the window's own device context
// gives nothing, the same pixels are taken from its top-level window's client-area context
// (a child window lies inside that area), then from the screen's, at the place where they lie
// there: Wine refuses a copy from a child window of another process (and reports failure),
// while one from that process's top-level window, or from the screen, works. `origin` is
// where the source context's origin lies on the screen.
bool CopyPixels(HDC target, HWND window, HDC source, const CaptureRect& capture, POINT origin) {
  if (BitBlt(target, 0, 0, capture.width, capture.height, source, capture.x, capture.y, SRCCOPY)) return true;
  const LONG screenX = origin.x + capture.x, screenY = origin.y + capture.y;
  HWND root = GetAncestor(window, GA_ROOT);
  POINT rootOrigin{0, 0};
  if (root && root != window && ClientToScreen(root, &rootOrigin)) {
    ScopedWindowDC rootDC(root);
    if (rootDC && BitBlt(target, 0, 0, capture.width, capture.height, rootDC.get(), screenX - rootOrigin.x,
                         screenY - rootOrigin.y, SRCCOPY)) {
      return true;
    }
  }
  ScopedWindowDC screen(nullptr);
  return screen && BitBlt(target, 0, 0, capture.width, capture.height, screen.get(), screenX, screenY, SRCCOPY);
}

}  // namespace

bool SnapshotWindow(HWND window, const std::string& path, bool wholeWindow) {
  // A minimised window shows nothing on the screen, so there is no picture of it to take.
  HWND root = GetAncestor(window, GA_ROOT);
  if (root && IsIconic(root)) return false;
  ScopedWindowDC source(window, wholeWindow);
  if (!source) return false;
  CaptureRect capture;
  POINT origin{0, 0};
  if (wholeWindow) {
    RECT windowRect;
    if (!GetWindowRect(window, &windowRect)) return false;
    capture = WholeWindowCapture(FromRect(windowRect), WorkArea());
    origin = {windowRect.left, windowRect.top};
  } else {
    RECT client;
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return false;
    capture = ClientCapture(FromRect(client));
  }
  // Nothing to copy: no file is written, and a file of that name stays as it was.
  if (capture.empty()) return false;

  ScopedMemoryDC memory(CreateCompatibleDC(source.get()));
  if (!memory) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = capture.height;  // positive: bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ScopedBitmap bitmap(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) return false;
  std::memset(bits, 0, static_cast<size_t>(BytesPerRow(static_cast<uint32_t>(capture.width))) *
                           static_cast<size_t>(capture.height));
  bool copied = false;
  {
    // Selected only for the copy: the encoder reads the bitmap once it is deselected again.
    ScopedSelection selection(memory.get(), bitmap.get());
    if (GetCurrentObject(memory.get(), OBJ_BITMAP) == bitmap.get()) {
      copied = CopyPixels(memory.get(), window, source.get(), capture, origin);
      GdiFlush();
    }
  }
  if (!copied) return false;

  PngEncoder encoder;
  TakeBitmap(encoder, bitmap.get());
  return !encoder.empty() && SaveToFile(encoder, path);
}

}  // namespace kembro
