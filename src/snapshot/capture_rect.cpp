#include "snapshot/capture_rect.h"

#include <algorithm>

namespace kembro {
namespace {

// A size that fits the 32-bit fields, else nothing to copy. Differences of two 32-bit
// coordinates are taken in 64 bits, so no extreme rectangle can overflow.
bool Fits(int64_t size) { return size > 0 && size <= INT32_MAX; }

}  // namespace

CaptureRect WholeWindowCapture(const ScreenRect& window, const ScreenRect& workArea) {
  const int64_t left = std::max(window.left, workArea.left);
  const int64_t top = std::max(window.top, workArea.top);
  const int64_t right = std::min(window.right, workArea.right);
  const int64_t bottom = std::min(window.bottom, workArea.bottom);
  const int64_t x = left - window.left;
  const int64_t y = top - window.top;
  if (!Fits(right - left) || !Fits(bottom - top) || x > INT32_MAX || y > INT32_MAX) return {};
  return {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

CaptureRect ClientCapture(const ScreenRect& client) {
  const int64_t width = int64_t{client.right} - client.left;
  const int64_t height = int64_t{client.bottom} - client.top;
  if (!Fits(width) || !Fits(height)) return {};
  return {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

}  // namespace kembro
