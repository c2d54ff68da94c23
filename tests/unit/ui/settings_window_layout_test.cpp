#include "ui/settings_window_layout.h"

#include <gtest/gtest.h>

namespace kembro {
namespace {

TEST(SettingsWindowLayout, EachRowSitsAtItsControlsIndex) {
  for (size_t i = 0; i < kControlCount; ++i) {
    EXPECT_EQ(IndexOf(SettingsControls()[i].control), i) << SettingsControls()[i].name;
  }
}

TEST(SettingsWindowLayout, EveryControlLiesInsideTheClientArea) {
  for (const ControlLayout& c : SettingsControls()) {
    SCOPED_TRACE(c.name);
    EXPECT_GE(c.left, 0);
    EXPECT_GE(c.top, 0);
    EXPECT_GT(c.width, 0);
    EXPECT_GT(c.height, 0);
    EXPECT_LE(c.left + c.width, kSettingsClientWidth);
    EXPECT_LE(c.top + c.height, kSettingsClientHeight);
  }
}

TEST(SettingsWindowLayout, NoTwoControlsOverlap) {
  const auto& controls = SettingsControls();
  for (size_t a = 0; a < kControlCount; ++a) {
    for (size_t b = a + 1; b < kControlCount; ++b) {
      const ControlLayout& p = controls[a];
      const ControlLayout& q = controls[b];
      const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left || p.top + p.height <= q.top ||
                         q.top + q.height <= p.top;
      EXPECT_TRUE(apart) << p.name << " overlaps " << q.name;
    }
  }
}

}  // namespace
}  // namespace kembro
