// The Find window on Windows ("Kembro.exe /find"): a query box, the two orders, the index's
// counts and the buttons Find, Rebuild index and Cancel. Its buttons' work goes to a
// FindWindowActions (find_window.h); it runs in the main thread's message loop, and closing it
// ends that loop, and so the program.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/win32/scoped_gdi.h"
#include "ui/find_window.h"
#include "ui/find_window_layout.h"
#include "ui/find_window_state.h"
#include "ui/key_pressed_button_win32.h"


namespace kembro {

inline constexpr char kFindWindowClass[] = "KembroFindWindow";
// The query box's face: a user's words come in any script.
inline constexpr char kFindQueryFontFace[] = "Tahoma";

// Control ids: Find and Cancel answer to the system's own IDOK and IDCANCEL, the others count
// from 100 in the order of creation.
int FindControlId(FindControl control);

struct FindWindowSetup {
  bool english = true;       // the settings' English key
  std::string settingsPath;  // the settings file whose sections replace the texts
  int32_t left = 0;          // the settings' place, [Position] Left and Top
  int32_t top = 0;
  FindWindowState state;     // shown at the start
};

// The window and its controls (the "BaseWindow" pattern: the window procedure finds the object
// through GWLP_USERDATA). The object must outlive its window; destroying the object destroys a
// window still there. `actions` stays the caller's and must outlive the object.
class FindPagesWindow {
 public:
  explicit FindPagesWindow(FindWindowActions& actions) : actions_(actions) {}
  FindPagesWindow(const FindPagesWindow&) = delete;
  FindPagesWindow& operator=(const FindPagesWindow&) = delete;
  ~FindPagesWindow();

  // Makes the window with its controls in the order of FindControls(), the texts of the chosen
  // language from the settings file, `setup.state`, the counts (FindWindowActions::Counts), at
  // FindWindowPlace of the settings' place on its screen; shows it in front with the focus in
  // the query box. False when the window or one of its controls could not be made.
  bool Show(HINSTANCE instance, const FindWindowSetup& setup);
  HWND Handle() const { return window_; }

  // What the controls show now, and the same set into them.
  FindWindowState State() const;
  void SetState(const FindWindowState& state);

  // The object of a window made by Show, or null.
  static FindPagesWindow* FromHandle(HWND window);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateControls(HINSTANCE instance);
  // Gives every control its own procedure back, before the controls are destroyed.
  void RestoreControlProcs();
  void SetOrder(FindOrder order);

  HWND Item(FindControl control) const { return controls_[IndexOf(control)]; }
  std::optional<FindControl> ControlOf(HWND window) const;
  HFONT FontFor(FindControl control, bool cyrillic) const;
  void SetText(FindControl control, const std::string& text, bool cyrillic);
  void ShowCounts();
  void FocusOn(FindControl control);

  // Handles Enter, Escape, Tab and the arrows for every control; true when the key was taken.
  bool HandleKey(HWND from, UINT message, WPARAM key);
  void Click(FindControl control);
  // Runs `action` (which returns whether the window stays open) with the window disabled, so
  // that nothing is clicked twice meanwhile; a window that stays shows the counts anew and gives
  // the focus back to `from`, one that does not (or was asked to close meanwhile) closes.
  template <typename Action>
  void RunDisabled(FindControl from, Action action);
  void Close();

  FindWindowActions& actions_;
  HWND window_ = nullptr;
  bool english_ = true;
  std::array<HWND, kFindControlCount> controls_{};
  std::array<WNDPROC, kFindControlCount> controlProcs_{};
  // The window's font on every control but the query box, its Cyrillic form (made only where the
  // ANSI code page is not 1251) for the texts with Cyrillic letters, and the query box's font.
  ScopedFont font_;
  ScopedFont cyrillicFont_;
  ScopedFont queryFont_;
  HWND lastFocus_ = nullptr;  // given the focus back when the window is activated again
  KeyPressedButton pressed_;  // the button Enter or Esc pressed, clicked on the key's release
  bool busy_ = false;          // an action runs
  bool closeWanted_ = false;   // a close came while an action ran: it closes after it
};

// Shows the Find window for the rest of the process: the window and `actions` are kept until the
// process ends. Its close (Cancel, Escape, the close box, or a Find that opened its page)
// posts WM_QUIT, which ends the main thread's message loop and so the program. False when the
// window could not be made.
bool ShowFindWindow(HINSTANCE instance, const FindWindowSetup& setup, std::unique_ptr<FindWindowActions> actions);

}  // namespace kembro
