#include "ui/find_window_state.h"

#include <gtest/gtest.h>

#include <optional>

namespace kembro {
namespace {

TEST(FindWindowState, StartsEmptyWithTheNewestFirst) {
  const FindWindowState state;
  EXPECT_EQ(state.Query, "");
  EXPECT_EQ(state.Order, FindOrder::Newest);
}

TEST(FindWindowState, EachOrderHasItsButton) {
  for (const FindOrder order : {FindOrder::Newest, FindOrder::BestMatch}) {
    EXPECT_EQ(OrderOf(OrderButton(order)), order);
  }
  EXPECT_EQ(OrderButton(FindOrder::Newest), FindControl::NewestFirstButton);
  EXPECT_EQ(OrderButton(FindOrder::BestMatch), FindControl::BestMatchButton);
  EXPECT_EQ(OrderOf(FindControl::QueryBox), std::nullopt);
  EXPECT_EQ(OrderOf(FindControl::FindButton), std::nullopt);
}

struct KeyCase {
  FindWindowKey key;
  std::optional<FindControl> focus;
  FindControl expected;
};

TEST(FindWindowKeys, EnterFindsUnlessAnotherButtonHasTheFocusAndEscCancels) {
  const KeyCase cases[] = {
      {FindWindowKey::Enter, FindControl::QueryBox, FindControl::FindButton},
      {FindWindowKey::Enter, FindControl::NewestFirstButton, FindControl::FindButton},
      {FindWindowKey::Enter, FindControl::BestMatchButton, FindControl::FindButton},
      {FindWindowKey::Enter, FindControl::FindButton, FindControl::FindButton},
      {FindWindowKey::Enter, std::nullopt, FindControl::FindButton},
      {FindWindowKey::Enter, FindControl::RebuildButton, FindControl::RebuildButton},
      {FindWindowKey::Enter, FindControl::CancelButton, FindControl::CancelButton},
      {FindWindowKey::Esc, FindControl::QueryBox, FindControl::CancelButton},
      {FindWindowKey::Esc, FindControl::RebuildButton, FindControl::CancelButton},
      {FindWindowKey::Esc, FindControl::FindButton, FindControl::CancelButton},
      {FindWindowKey::Esc, std::nullopt, FindControl::CancelButton},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.key == FindWindowKey::Enter ? "Enter" : "Esc") + " on " +
                 (c.focus ? LayoutOf(*c.focus).name : "no control"));
    EXPECT_EQ(FindButtonForKey(c.key, c.focus), c.expected);
  }
}

TEST(FindWindowKeys, TabGoesRoundQueryOrderFindRebuildCancel) {
  for (const FindOrder chosen : {FindOrder::Newest, FindOrder::BestMatch}) {
    SCOPED_TRACE(chosen == FindOrder::Newest ? "newest chosen" : "best match chosen");
    const FindControl ring[] = {FindControl::QueryBox, OrderButton(chosen), FindControl::FindButton,
                                FindControl::RebuildButton, FindControl::CancelButton};
    for (size_t i = 0; i < std::size(ring); ++i) {
      const FindControl next = ring[(i + 1) % std::size(ring)];
      const FindControl previous = ring[(i + std::size(ring) - 1) % std::size(ring)];
      EXPECT_EQ(NextTabStop(ring[i], false, chosen), next) << LayoutOf(ring[i]).name;
      EXPECT_EQ(NextTabStop(ring[i], true, chosen), previous) << LayoutOf(ring[i]).name;
    }
  }
}

TEST(FindWindowKeys, TabFromTheOrderNotChosenOrFromNoStopStaysInTheRing) {
  // The order button that is not chosen has no stop of its own: it counts as the order's.
  EXPECT_EQ(NextTabStop(FindControl::BestMatchButton, false, FindOrder::Newest), FindControl::FindButton);
  EXPECT_EQ(NextTabStop(FindControl::NewestFirstButton, true, FindOrder::BestMatch), FindControl::QueryBox);
  EXPECT_EQ(NextTabStop(std::nullopt, false, FindOrder::Newest), FindControl::QueryBox);
  EXPECT_EQ(NextTabStop(FindControl::QueryLabel, false, FindOrder::Newest), FindControl::NewestFirstButton);
}

}  // namespace
}  // namespace kembro
