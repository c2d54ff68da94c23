// The settings window's layout: its caption, client size and first place on the screen, and
// its controls with their kinds, first texts, positions and sizes, in the order of creation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kembro {

inline constexpr char kSettingsWindowCaption[] = "  Kembro 2.4";  // two leading blanks
inline constexpr int kSettingsClientWidth = 282;
inline constexpr int kSettingsClientHeight = 224;
// The font of the window and of every control: its face name and cell height in pixels.
inline constexpr char kSettingsFontFace[] = "MS Sans Serif";
inline constexpr int kSettingsFontCellHeight = 13;
// The link's text colour, as red, green and blue.
inline constexpr uint8_t kLinkRed = 0, kLinkGreen = 0, kLinkBlue = 255;

// The controls, in the order they are created; the value is the index into SettingsControls().
enum class Control : uint8_t {
  PagesLabel,
  ImagesLabel,
  OpenHistoryLink,
  PagesFolderBox,
  ImagesFolderBox,
  BrowsePagesButton,
  BrowseImagesButton,
  WriteHistoryBox,
  ReverseOrderBox,
  OperaNineBox,
  OkButton,
  CancelButton,
  EnglishBox,
  WriteDescriptionBox,
};
inline constexpr size_t kControlCount = 14;

enum class ControlKind : uint8_t {
  Label,       // left-aligned single line, no word wrap, takes no focus
  Link,        // a label that reacts to clicks: blue, underlined, hand cursor
  EditBox,     // one line
  PushButton,
  CheckBox,
};

struct ControlLayout {
  Control control;
  const char* name;  // the control's name, as the code calls it
  ControlKind kind;
  // The text given at creation. For the controls with language texts it is a placeholder that
  // is replaced before the window is first shown.
  const char* text;
  int left, top, width, height;  // client pixels
};

// Every control, in the order of creation (so indexed by Control).
const std::array<ControlLayout, kControlCount>& SettingsControls();

inline size_t IndexOf(Control control) { return static_cast<size_t>(control); }
inline const ControlLayout& LayoutOf(Control control) { return SettingsControls()[IndexOf(control)]; }

}  // namespace kembro
