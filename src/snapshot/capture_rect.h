// Which part of a window a snapshot copies: pure rectangle arithmetic, in pixels.
#pragma once

#include <cstdint>

namespace kembro {

// A rectangle as Windows gives one: right and bottom are one past the last pixel.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// The part to copy: its offset (x, y) inside the source device context and its size.
struct CaptureRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const CaptureRect&, const CaptureRect&) = default;
};

// Whole-window mode: the part of the window rectangle `window` (screen coordinates) that lies
// inside the work area `workArea`, as an offset from the window's top-left corner, which is
// the origin of the window's device context. A window that does not meet the work area (or
// an empty rectangle on either side) gives the all-zero capture.
CaptureRect WholeWindowCapture(const ScreenRect& window, const ScreenRect& workArea);

// Client mode: the whole client rectangle from its origin; never clipped to the work area.
// An inverted rectangle gives the all-zero capture.
CaptureRect ClientCapture(const ScreenRect& client);

}  // namespace kembro
