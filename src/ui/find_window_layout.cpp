#include "ui/find_window_layout.h"

#include <algorithm>

namespace kembro {

const std::array<FindControlLayout, kFindControlCount>& FindControls() {
  // Widths hold the longer Russian texts in the window's font (13 pixels high) with room to
  // spare; edit box and push buttons keep the usual height of 22.
  static const std::array<FindControlLayout, kFindControlCount> controls = {{
      {FindControl::QueryLabel, "QueryLabel", FindControlKind::Label, "Find saved pages with the words:", 8, 10, 376,
       17},
      {FindControl::QueryBox, "QueryBox", FindControlKind::EditBox, "", 8, 30, 376, 22},
      {FindControl::NewestFirstButton, "NewestFirstButton", FindControlKind::RadioButton, "Newest first", 8, 60, 168,
       20},
      {FindControl::BestMatchButton, "BestMatchButton", FindControlKind::RadioButton, "Best match first", 184, 60, 200,
       20},
      {FindControl::CountsLine, "CountsLine", FindControlKind::Label, "", 8, 88, 376, 17},
      {FindControl::FindButton, "FindButton", FindControlKind::PushButton, "Find", 86, 116, 80, 22},
      {FindControl::RebuildButton, "RebuildButton", FindControlKind::PushButton, "Rebuild index", 172, 116, 132, 22},
      {FindControl::CancelButton, "CancelButton", FindControlKind::PushButton, "Cancel", 310, 116, 74, 22},
  }};
  return controls;
}

ScreenPoint FindWindowPlace(int32_t left, int32_t top, int32_t width, int32_t height, const ScreenArea& work) {
  // 64-bit sums: a place read from the settings file may lie anywhere in 32 bits.
  const int64_t x = std::max<int64_t>(std::min<int64_t>(left, int64_t{work.right} - width), work.left);
  const int64_t y = std::max<int64_t>(std::min<int64_t>(top, int64_t{work.bottom} - height), work.top);
  return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

}  // namespace kembro
