#include "ui/find_window_state.h"

#include <array>

namespace kembro {

FindControl OrderButton(FindOrder order) {
  return order == FindOrder::BestMatch ? FindControl::BestMatchButton : FindControl::NewestFirstButton;
}

std::optional<FindOrder> OrderOf(FindControl control) {
  if (control == FindControl::NewestFirstButton) return FindOrder::Newest;
  if (control == FindControl::BestMatchButton) return FindOrder::BestMatch;
  return std::nullopt;
}

FindControl FindButtonForKey(FindWindowKey key, std::optional<FindControl> focus) {
  if (key == FindWindowKey::Esc) return FindControl::CancelButton;
  if (focus && LayoutOf(*focus).kind == FindControlKind::PushButton) return *focus;
  return FindControl::FindButton;
}

FindControl NextTabStop(std::optional<FindControl> from, bool backwards, FindOrder chosen) {
  const std::array<FindControl, 5> stops = {FindControl::QueryBox, OrderButton(chosen), FindControl::FindButton,
                                            FindControl::RebuildButton, FindControl::CancelButton};
  if (!from) return FindControl::QueryBox;
  // Either order button stands at the order's stop, and a control without a stop (a label)
  // counts as the query box.
  const FindControl at = OrderOf(*from) ? OrderButton(chosen) : *from;
  size_t index = 0;
  for (size_t i = 0; i < stops.size(); ++i) {
    if (stops[i] == at) index = i;
  }
  return stops[(index + (backwards ? stops.size() - 1 : 1)) % stops.size()];
}

}  // namespace kembro
