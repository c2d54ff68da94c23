#include "snapshot/capture_rect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace kembro {

std::ostream& operator<<(std::ostream& out, const CaptureRect& r) {
  return out << "{x " << r.x << ", y " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

// A 1280 × 1024 screen with a taskbar 30 pixels high along its bottom edge.
constexpr ScreenRect kWorkArea{0, 0, 1280, 994};

TEST(CaptureRectTest, WholeWindowIsClippedToTheWorkArea) {
  struct Case {
    const char* name;
    ScreenRect window;
    ScreenRect workArea;
    CaptureRect expected;
  };
  const Case cases[] = {
      {"inside the work area: all of it", {100, 50, 500, 350}, kWorkArea, {0, 0, 400, 300}},
      // The frame of a maximised window reaches 8 pixels past every screen edge: the image
      // starts at the window pixel at the frame width, and the taskbar is not in it.
      {"maximised, frame past the edges", {-8, -8, 1288, 1032}, kWorkArea, {8, 8, 1280, 994}},
      {"partly under the taskbar", {100, 800, 600, 1100}, kWorkArea, {0, 0, 500, 194}},
      {"taskbar on the left", {0, 100, 400, 300}, {60, 0, 1280, 1024}, {60, 0, 340, 200}},
      {"taskbar on top", {200, 0, 400, 300}, {0, 40, 1280, 1024}, {0, 40, 200, 260}},
      {"past the left and top edges", {-30, -20, 370, 280}, kWorkArea, {30, 20, 370, 280}},
      {"larger than the work area", {-100, -100, 2000, 2000}, kWorkArea, {100, 100, 1280, 994}},
      {"just one pixel inside", {1279, 993, 1400, 1100}, kWorkArea, {0, 0, 1, 1}},
      {"right of the work area", {1300, 0, 1500, 200}, kWorkArea, {}},
      {"under the taskbar entirely", {100, 994, 500, 1024}, kWorkArea, {}},
      {"touching the right edge", {1280, 100, 1400, 200}, kWorkArea, {}},
      {"above the screen", {0, -500, 300, -1}, kWorkArea, {}},
      {"empty window rectangle", {0, 0, 0, 0}, kWorkArea, {}},
      {"inverted window rectangle", {500, 500, 100, 100}, kWorkArea, {}},
      {"empty work area", {100, 50, 500, 350}, {}, {}},
      {"extreme coordinates do not overflow", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kWorkArea, {}},
      {"extreme work area", {-5, -6, 10, 10}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 15, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeWindowCapture(c.window, c.workArea), c.expected) << c.name;
    EXPECT_EQ(WholeWindowCapture(c.window, c.workArea).empty(), c.expected == CaptureRect{}) << c.name;
  }
}

TEST(CaptureRectTest, ClientAreaIsNeverClipped) {
  struct Case {
    const char* name;
    ScreenRect client;
    CaptureRect expected;
  };
  const Case cases[] = {
      {"an ordinary client area", {0, 0, 640, 480}, {0, 0, 640, 480}},
      {"larger than any screen", {0, 0, 5000, 4000}, {0, 0, 5000, 4000}},
      {"one pixel", {0, 0, 1, 1}, {0, 0, 1, 1}},
      {"no width", {0, 0, 0, 300}, {}},
      {"no height", {0, 0, 300, 0}, {}},
      {"inverted", {0, 0, -5, 10}, {}},
      {"as wide as 32 bits hold", {INT32_MIN, 0, INT32_MAX, 1}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClientCapture(c.client), c.expected) << c.name;
    EXPECT_EQ(ClientCapture(c.client).empty(), c.expected == CaptureRect{}) << c.name;
  }
}

}  // namespace
}  // namespace kembro
