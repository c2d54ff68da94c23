// The Find window's layout: its caption, client size and first place on the screen, and its
// controls with their kinds, first texts, positions and sizes, in the order of creation (which
// is also the order of the Tab key).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kembro {

inline constexpr char kFindWindowCaption[] = "Kembro: find";  // in both languages
inline constexpr int kFindClientWidth = 392;
inline constexpr int kFindClientHeight = 148;

// The controls, in the order they are created; the value is the index into FindControls().
enum class FindControl : uint8_t {
  QueryLabel,
  QueryBox,
  NewestFirstButton,
  BestMatchButton,
  CountsLine,
  FindButton,
  RebuildButton,
  CancelButton,
};
inline constexpr size_t kFindControlCount = 8;

enum class FindControlKind : uint8_t {
  Label,        // left-aligned single line, no word wrap, takes no focus
  EditBox,      // one line, any script
  RadioButton,  // the two orders, one group
  PushButton,
};

struct FindControlLayout {
  FindControl control;
  const char* name;  // the control's name, as the code calls it
  FindControlKind kind;
  // The text given at creation: the English text, replaced by the chosen language's before the
  // window is first shown (the counts line by the index's counts).
  const char* text;
  int left, top, width, height;  // client pixels
};

// Every control, in the order of creation (so indexed by FindControl).
const std::array<FindControlLayout, kFindControlCount>& FindControls();

inline size_t IndexOf(FindControl control) { return static_cast<size_t>(control); }
inline const FindControlLayout& LayoutOf(FindControl control) { return FindControls()[IndexOf(control)]; }

struct ScreenArea {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // screen pixels, right and bottom excluded
};

struct ScreenPoint {
  int32_t left = 0, top = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Where the window's frame of `width` x `height` goes: at `left`, `top` (the settings' place,
// [Position] Left and Top, where the settings window opens), moved just enough to lie wholly
// in `work` (the work area of the screen that place is on); a frame larger than the area keeps
// its left and top edge on the area's.
ScreenPoint FindWindowPlace(int32_t left, int32_t top, int32_t width, int32_t height, const ScreenArea& work);

}  // namespace kembro
