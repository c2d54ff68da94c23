#include "ui/settings_window_state.h"

#include "paths/paths.h"
#include "records/history_page.h"

namespace kembro {

SettingsWindowState ShownState(const Settings& settings) {
  SettingsWindowState state;
  state.PagesFolder = settings.QuickSaveFolder;
  state.ImagesFolder = settings.ImageFolder;
  state.WriteHistory = settings.History;
  state.ReverseOrder = settings.ReverseOrder;
  state.WriteDescription = settings.Description;
  state.OperaNine = settings.OperaVersion >= 9;
  state.English = settings.English;
  state.Left = settings.Left;
  state.Top = settings.Top;
  return state;
}

void StoreSettings(Profile& profile, const Settings& shown, const SettingsWindowState& state) {
  if (state.PagesFolder != shown.QuickSaveFolder) profile.WriteText(kMainSection, "QuickSaveDir", state.PagesFolder);
  if (state.ImagesFolder != shown.ImageFolder) profile.WriteText(kMainSection, "QuickSaveImgDir", state.ImagesFolder);
  WriteInteger(profile, kMainSection, "OperaVersion", state.OperaNine ? 9 : 8);
  WriteBoolean(profile, kMainSection, "History", state.WriteHistory);
  WriteBoolean(profile, kMainSection, "English", state.English);
  WriteBoolean(profile, kMainSection, "Description", state.WriteDescription);
  WriteBoolean(profile, kMainSection, "ReverseOrder", state.ReverseOrder);
  WriteInteger(profile, kPositionSection, "Left", state.Left);
  WriteInteger(profile, kPositionSection, "Top", state.Top);
}

std::optional<Control> ButtonForKey(WindowKey key, std::optional<Control> focus) {
  if (key == WindowKey::Esc) return Control::CancelButton;
  if (!focus || *focus == Control::OkButton || *focus == Control::PagesFolderBox ||
      *focus == Control::ImagesFolderBox) {
    return Control::OkButton;
  }
  return std::nullopt;
}

std::string BrowseStartFolder(const std::string& boxText) {
  std::string folder = boxText;
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  const bool bareDrive = folder.size() == 2 && folder[1] == ':' &&
                         ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
  if (bareDrive) folder += '\\';
  return folder;
}

std::string HistoryPagePath(const std::string& pagesBoxText) {
  return WithTrailingBackslash(pagesBoxText) + kHistoryFileName;
}

}  // namespace kembro
