// The pictures the paint window shows, known to the tests that check a capture of it: every
// pixel differs from its neighbours in every direction, so a copy shifted by one pixel, cut at
// the wrong place or mirrored shows.
#pragma once

#include <cstdint>

namespace kembro::paint {

struct Rgb {
  uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Pixel (x, y) of picture `seed`, counted from the top-left of the window's client area.
inline Rgb KnownPixel(uint32_t seed, int32_t x, int32_t y) {
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  return {static_cast<uint8_t>(ux * 7 + uy * 3 + seed * 50), static_cast<uint8_t>((ux ^ (uy * 5)) + seed * 90),
          static_cast<uint8_t>(uy * 11 - ux * 2 + seed * 30)};
}

// The three windows of the paint window and the picture each paints. The page sits inside
// the frame, and the frame inside the top-level window's client area, as a browser's page
// view sits inside its window.
inline constexpr const char* TopClass = "KembroPaintTop";
inline constexpr const char* FrameClass = "KembroPaintFrame";
inline constexpr const char* PageClass = "KembroPaintPage";
inline constexpr uint32_t TopSeed = 1;
inline constexpr uint32_t FrameSeed = 3;
inline constexpr uint32_t PageSeed = 2;
// The page's offset inside the frame; the frame is this much larger than the page.
inline constexpr int32_t PageInFrameX = 3;
inline constexpr int32_t PageInFrameY = 2;
inline constexpr int32_t FrameMarginX = 6;
inline constexpr int32_t FrameMarginY = 4;

}  // namespace kembro::paint
