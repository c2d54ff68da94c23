// What the Find window shows, as a plain record copied to its controls and back, and the rules
// of its keys: Enter, Escape, Tab and the arrows between the two orders.
#pragma once

#include <optional>
#include <string>

#include "find/page_search.h"
#include "ui/find_window_layout.h"

namespace kembro {

struct FindWindowState {
  std::string Query;                 // QueryBox's text, UTF-8, as typed
  FindOrder Order = FindOrder::Newest;  // which of the two order buttons is chosen

  bool operator==(const FindWindowState&) const = default;
};

// The order button that stands for `order`, and the order a button stands for.
FindControl OrderButton(FindOrder order);
std::optional<FindOrder> OrderOf(FindControl control);

enum class FindWindowKey { Enter, Esc };

// The button that Enter or Esc clicks while `focus` has the keyboard focus (nothing: no control
// of the window has it). Esc clicks CancelButton wherever the focus is. Enter clicks the push
// button that has the focus, and FindButton from anywhere else: FindButton is the window's
// default button.
FindControl FindButtonForKey(FindWindowKey key, std::optional<FindControl> focus);

// The control that Tab (Shift+Tab: `backwards`) moves the focus to from `from` (nothing: no
// control has it, which goes to the query box), in the order QueryBox, the chosen order's
// button (the two make one stop), FindButton, RebuildButton, CancelButton, round again.
FindControl NextTabStop(std::optional<FindControl> from, bool backwards, FindOrder chosen);

}  // namespace kembro
