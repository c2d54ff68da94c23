// The settings window on Windows: the program's main window, built hidden at start in every run,
// and shown with its controls when the program was started without arguments.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "app/settings.h"
#include "platform/win32/scoped_gdi.h"
#include "ui/settings_window_layout.h"
#include "ui/settings_window_state.h"
#include "ui/key_pressed_button_win32.h"
#include "ui/window_fonts_win32.h"  // kCyrillicStandInFace


namespace kembro {

inline constexpr char kSettingsWindowClass[] = "KembroMainWindow";
// Control ids: OK and Cancel answer to the system's own ids, the others count from here in the
// order of creation.
inline constexpr int kFirstControlId = 100;

int ControlId(Control control);

// The window and its controls. The object must outlive its window; the program keeps it until
// the process ends. The window procedure finds it through the window's GWLP_USERDATA.
class SettingsWindow {
 public:
  SettingsWindow() = default;
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;
  ~SettingsWindow();

  // Builds the window hidden: a tool window with caption "  Kembro 2.4", a close box, the
  // resizing border and the maximize box, at left 497, top 387 with a client area of 282 x 224.
  // Its font and controls come when it is first shown (a run that saves a page never shows it,
  // and the controls would load the common controls for nothing). Returns the window, or null
  // when it could not be made.
  HWND Create(HINSTANCE instance);
  HWND Handle() const { return window_; }

  // Prepares the window from `settings` (already read, position already applied) and shows it:
  // its font, then its controls in the order of SettingsControls() (the first time), style,
  // folder boxes, ticks, the language texts from the settings file at `settingsPath`,
  // focus on OK, the enable rule, topmost, shown. OK later writes that file.
  void Show(const Settings& settings, const std::string& settingsPath);

  // The object of a window made by Create, or null.
  static SettingsWindow* FromHandle(HWND window);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Makes the font and the controls on the first call; false when that call could not make
  // every control.
  bool CreateControls();

  HWND Item(Control control) const { return controls_[IndexOf(control)]; }
  std::optional<Control> ControlOf(HWND window) const;
  bool Ticked(Control box) const;
  HFONT FontFor(Control control, bool cyrillic) const;
  std::string Text(Control control) const;

  // Handles Enter and Esc for the window and every control; true when the key was taken.
  bool HandleKey(UINT message, WPARAM key);
  void Click(Control control);
  void ApplyLanguageTexts(bool english);
  void UpdateHistoryControls();
  void FocusOk();
  void BrowseInto(Control box);
  void OpenHistoryPage();
  void StoreAndClose();

  HWND window_ = nullptr;
  HINSTANCE instance_ = nullptr;
  bool controlsMade_ = false;
  std::array<HWND, kControlCount> controls_{};
  std::array<WNDPROC, kControlCount> controlProcs_{};
  // The window's font, on every control, and the same underlined on the link; their Cyrillic
  // forms, made only where the ANSI code page is not 1251, carry the texts with Cyrillic letters.
  ScopedFont font_;
  ScopedFont linkFont_;
  ScopedFont cyrillicFont_;
  ScopedFont cyrillicLinkFont_;
  HWND lastFocus_ = nullptr;  // given the focus back when the window is activated again
  KeyPressedButton pressed_;  // the button Enter or Esc pressed, clicked on the key's release
  Settings shown_;
  std::string settingsPath_;
};

// ShowSettingsWindow: shows the settings window that `mainWindow` is; false when it is none.
bool ShowSettingsWindow(HWND mainWindow, const Settings& settings, const std::string& settingsPath);

}  // namespace kembro
