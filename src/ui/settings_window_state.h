// What the settings window shows, as a plain record copied to its controls and back: how it is
// filled from the settings, what OK writes to the settings file, and the rules of its keys, its
// folder browser and its history link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/settings.h"
#include "platform/profile.h"
#include "ui/settings_window_layout.h"

namespace kembro {

struct SettingsWindowState {
  std::string PagesFolder;   // PagesFolderBox's text
  std::string ImagesFolder;  // ImagesFolderBox's text
  bool WriteHistory = true;
  bool ReverseOrder = false;
  bool WriteDescription = false;
  bool OperaNine = true;
  bool English = true;
  int32_t Left = kDefaultLeft;  // the window's left and top edge, screen pixels
  int32_t Top = kDefaultTop;

  bool operator==(const SettingsWindowState&) const = default;
};

// What the window shows for `settings`: the two folders as expanded at start, the five ticks
// (OperaNine when OperaVersion is 9 or more) and the position.
SettingsWindowState ShownState(const Settings& settings);

// OpenHistoryLink and ReverseOrderBox are enabled exactly when WriteHistoryBox is ticked.
inline bool HistoryControlsEnabled(const SettingsWindowState& state) { return state.WriteHistory; }

// What OK writes, each key with its own write, in this order: in section "Main" QuickSaveDir
// and QuickSaveImgDir only when the box's text differs from the folder shown at start (exact,
// case-sensitive), OperaVersion (9 when ticked, else 8), History, English, Description,
// ReverseOrder ("1" or "0", ReverseOrder also while its box is disabled); in section
// "Position" Left and Top. Folder texts go as typed, unchecked. A failed write is not reported
// and does not stop the ones after it.
void StoreSettings(Profile& profile, const Settings& shown, const SettingsWindowState& state);

enum class WindowKey { Enter, Esc };

// The button that Enter or Esc clicks while `focus` has the keyboard focus (nothing: no control
// of the window has it), or nothing when the key does nothing there. Esc clicks CancelButton
// wherever the focus is; Enter clicks OkButton from OkButton, either folder box or no control,
// and does nothing on a check box, a "..." button or CancelButton.
std::optional<Control> ButtonForKey(WindowKey key, std::optional<Control> focus);

// The folder the folder browser starts at for a box holding `boxText`: the text less one
// trailing backslash, and a bare drive ("C:") as its root with the backslash ("C:\").
std::string BrowseStartFolder(const std::string& boxText);

// The history page that OpenHistoryLink opens: the box's text as typed, unexpanded, with a
// trailing backslash, followed by "KembroHistory.html".
std::string HistoryPagePath(const std::string& pagesBoxText);

}  // namespace kembro
