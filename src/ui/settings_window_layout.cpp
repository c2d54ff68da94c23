#include "ui/settings_window_layout.h"

namespace kembro {

const std::array<ControlLayout, kControlCount>& SettingsControls() {
  // Edit boxes and push buttons keep the usual height of 22; the "..." buttons are square.
  static const std::array<ControlLayout, kControlCount> controls = {{
      {Control::PagesLabel, "PagesLabel", ControlKind::Label, "For Pages", 8, 14, 273, 17},
      {Control::ImagesLabel, "ImagesLabel", ControlKind::Label, "For Images", 8, 70, 273, 17},
      {Control::OpenHistoryLink, "OpenHistoryLink", ControlKind::Link, "Open History", 180, 128, 101, 17},
      {Control::PagesFolderBox, "PagesFolderBox", ControlKind::EditBox, "", 8, 34, 245, 22},
      {Control::ImagesFolderBox, "ImagesFolderBox", ControlKind::EditBox, "", 8, 90, 245, 22},
      {Control::BrowsePagesButton, "BrowsePagesButton", ControlKind::PushButton, "...", 253, 33, 24, 24},
      {Control::BrowseImagesButton, "BrowseImagesButton", ControlKind::PushButton, "...", 253, 89, 24, 24},
      {Control::WriteHistoryBox, "WriteHistoryBox", ControlKind::CheckBox, "Write History", 8, 126, 169, 20},
      {Control::ReverseOrderBox, "ReverseOrderBox", ControlKind::CheckBox, "Reverse order", 8, 150, 273, 20},
      {Control::OperaNineBox, "OperaNineBox", ControlKind::CheckBox, "Opera 9+", 8, 198, 69, 20},
      {Control::OkButton, "OkButton", ControlKind::PushButton, "OK", 155, 196, 57, 22},
      {Control::CancelButton, "CancelButton", ControlKind::PushButton, "Cancel", 220, 196, 57, 22},
      {Control::EnglishBox, "EnglishBox", ControlKind::CheckBox, "English", 82, 198, 69, 20},
      {Control::WriteDescriptionBox, "WriteDescriptionBox", ControlKind::CheckBox, "Write Description", 8, 174, 273,
       20},
  }};
  return controls;
}

}  // namespace kembro
