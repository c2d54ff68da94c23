// Enter or Esc working a window's button as the space bar does: the button takes the focus and
// looks pushed while the key is held, and is clicked when that same key comes up. Both the
// settings window and the Find window press their buttons this way.
#pragma once

#include <windows.h>

namespace kembro {

class KeyPressedButton {
 public:
  // True while a press waits for its key's release (the key repeats while it is held).
  bool Held() const { return button_ != nullptr; }
  // `key` went down on `button`: it takes the focus and looks pushed.
  void Press(HWND button, WPARAM key) {
    SetFocus(button);
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    button_ = button;
    key_ = key;
  }
  // `key` came up: the button it pressed, no longer pushed, for the caller to click; nullptr
  // for another key or when nothing is held.
  HWND Release(WPARAM key) {
    if (button_ == nullptr || key != key_) return nullptr;
    HWND released = button_;
    button_ = nullptr;
    SendMessageW(released, BM_SETSTATE, FALSE, 0);
    return released;
  }

 private:
  HWND button_ = nullptr;
  WPARAM key_ = 0;
};

}  // namespace kembro
