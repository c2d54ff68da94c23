#include "app/settings.h"

#include "app/folder_setting.h"
#include "paths/paths.h"
#include "platform/file_helpers.h"

namespace kembro {

std::string DefaultImageFolder(const std::string& quickSaveFolder) {
  return WithTrailingBackslash(quickSaveFolder) + "_Images";
}

Settings ReadSettings(Profile& profile, const std::string& programFolder, Environment& environment) {
  Settings s;
  s.QuickSaveDir = profile.ReadText(kMainSection, "QuickSaveDir", programFolder);
  s.QuickSaveFolder = ExpandFolderSettingOr(s.QuickSaveDir, programFolder, programFolder, environment);
  const std::string imageDefault = DefaultImageFolder(s.QuickSaveFolder);
  s.QuickSaveImgDir = profile.ReadText(kMainSection, "QuickSaveImgDir", imageDefault);
  s.ImageFolder = ExpandFolderSettingOr(s.QuickSaveImgDir, imageDefault, programFolder, environment);
  s.OperaVersion = profile.ReadInteger(kMainSection, "OperaVersion", s.OperaVersion);
  s.Description = ReadBoolean(profile, kMainSection, "Description", s.Description);
  s.ReverseOrder = ReadBoolean(profile, kMainSection, "ReverseOrder", s.ReverseOrder);
  s.History = ReadBoolean(profile, kMainSection, "History", s.History);
  s.English = ReadBoolean(profile, kMainSection, "English", s.English);
  s.TimeOut = profile.ReadInteger(kMainSection, "TimeOut", s.TimeOut);
  if (s.TimeOut < 0 || s.TimeOut > kMaxTimeOut) s.TimeOut = kDefaultTimeOut;
  s.CheckParent = ReadBoolean(profile, kMainSection, "CheckParent", s.CheckParent);
  s.ChmOptions = profile.ReadText(kMainSection, "ChmOptions", s.ChmOptions);
  s.IsiloOptions = profile.ReadText(kMainSection, "IsiloOptions", s.IsiloOptions);
  s.Left = profile.ReadInteger(kPositionSection, "Left", s.Left);
  s.Top = profile.ReadInteger(kPositionSection, "Top", s.Top);
  return s;
}

void PrepareQuickSaveFolder(FileSystem& fs, const Settings& settings) {
  if (!fs.IsFolder(settings.QuickSaveFolder)) CreateFolderTree(fs, settings.QuickSaveFolder);
}

}  // namespace kembro
