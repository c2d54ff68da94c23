#include "ui/find_window_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kembro {
namespace {

TEST(FindWindowLayout, EachRowSitsAtItsControlsIndex) {
  for (size_t i = 0; i < kFindControlCount; ++i) {
    EXPECT_EQ(IndexOf(FindControls()[i].control), i) << FindControls()[i].name;
  }
}

TEST(FindWindowLayout, EveryControlLiesInsideTheClientArea) {
  for (const FindControlLayout& c : FindControls()) {
    SCOPED_TRACE(c.name);
    EXPECT_GE(c.left, 0);
    EXPECT_GE(c.top, 0);
    EXPECT_GT(c.width, 0);
    EXPECT_GT(c.height, 0);
    EXPECT_LE(c.left + c.width, kFindClientWidth);
    EXPECT_LE(c.top + c.height, kFindClientHeight);
  }
}

TEST(FindWindowLayout, NoTwoControlsOverlap) {
  const auto& controls = FindControls();
  for (size_t a = 0; a < kFindControlCount; ++a) {
    for (size_t b = a + 1; b < kFindControlCount; ++b) {
      const FindControlLayout& p = controls[a];
      const FindControlLayout& q = controls[b];
      const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left || p.top + p.height <= q.top ||
                         q.top + q.height <= p.top;
      EXPECT_TRUE(apart) << p.name << " overlaps " << q.name;
    }
  }
}

// Top to bottom as the user reads them: the label over the query box, the orders, the counts,
// the buttons in their Tab order from left to right.
TEST(FindWindowLayout, ControlsStandInTheirReadingOrder) {
  const auto bottom = [](FindControl c) { return LayoutOf(c).top + LayoutOf(c).height; };
  EXPECT_LE(bottom(FindControl::QueryLabel), LayoutOf(FindControl::QueryBox).top);
  EXPECT_LE(bottom(FindControl::QueryBox), LayoutOf(FindControl::NewestFirstButton).top);
  EXPECT_EQ(LayoutOf(FindControl::NewestFirstButton).top, LayoutOf(FindControl::BestMatchButton).top);
  EXPECT_LE(bottom(FindControl::BestMatchButton), LayoutOf(FindControl::CountsLine).top);
  EXPECT_LE(bottom(FindControl::CountsLine), LayoutOf(FindControl::FindButton).top);
  EXPECT_LT(LayoutOf(FindControl::FindButton).left, LayoutOf(FindControl::RebuildButton).left);
  EXPECT_LT(LayoutOf(FindControl::RebuildButton).left, LayoutOf(FindControl::CancelButton).left);
}

struct PlaceCase {
  const char* name;
  int32_t left, top;
  ScreenArea work;
  ScreenPoint expected;
};

constexpr int32_t kWidth = 400, kHeight = 180;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class FindWindowPlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(FindWindowPlacement, KeepsTheFrameOnItsScreen) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(FindWindowPlace(c.left, c.top, kWidth, kHeight, c.work), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, FindWindowPlacement,
    testing::Values(PlaceCase{"TheSettingsPlaceWhenItFits", 497, 387, {0, 0, 1024, 768}, {497, 387}},
                    PlaceCase{"PastTheRightAndBottomEdges", 497, 387, {0, 0, 800, 500}, {400, 320}},
                    PlaceCase{"LeftOfAndAboveTheArea", -50, -10, {0, 30, 800, 600}, {0, 30}},
                    PlaceCase{"ASecondScreensArea", 1700, 100, {1600, 0, 2880, 1024}, {1700, 100}},
                    PlaceCase{"LargerThanTheAreaKeepsItsTopLeftOnIt", 100, 100, {0, 0, 300, 100}, {0, 0}},
                    PlaceCase{"TheFarthestPlacesOfThirtyTwoBits", kMax, kMin, {0, 0, 800, 600}, {400, 0}}),
    [](const testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kembro
