// The settings file beside the executable: its keys, their defaults, and how they are read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/profile.h"

namespace kembro {

inline constexpr char kMainSection[] = "Main";
inline constexpr char kPositionSection[] = "Position";

inline constexpr char kDefaultChmOptions[] = "262432,,1056828,[10,10,810,610],,,,1,,,0";
inline constexpr char kDefaultIsiloOptions[] = "<LinkOptions><FollowOffsite value=\"no\"/></LinkOptions>";
inline constexpr int32_t kDefaultLeft = 497;  // the settings window's left edge as created
inline constexpr int32_t kDefaultTop = 387;   // and its top edge
inline constexpr int32_t kDefaultTimeOut = 4;  // seconds
// The longest TimeOut whose milliseconds fit in 32 unsigned bits.
inline constexpr int32_t kMaxTimeOut = 4294967;

// The values of the sections "Main" and "Position", and the two folders expanded from them.
struct Settings {
  // Section "Main".
  std::string QuickSaveDir;      // as read; default: the program folder
  std::string QuickSaveImgDir;   // as read; default: DefaultImageFolder(QuickSaveFolder)
  int32_t OperaVersion = 9;      // below 9: the older browser's dialogs and index pages
  bool Description = false;
  bool ReverseOrder = false;
  bool History = true;
  bool English = true;
  int32_t TimeOut = kDefaultTimeOut;  // seconds, 0 to kMaxTimeOut
  bool CheckParent = true;
  std::string ChmOptions = kDefaultChmOptions;
  std::string IsiloOptions = kDefaultIsiloOptions;
  // Section "Position".
  int32_t Left = kDefaultLeft;
  int32_t Top = kDefaultTop;

  // ExpandFolderSetting of the two folder keys with the program folder as base; neither is
  // given a trailing backslash here (the save job adds one). A key whose folder lies in a
  // device namespace ("\\?\", "\\.\": IsDeviceNamespacePath) gives the folder of its default.
  std::string QuickSaveFolder;
  std::string ImageFolder;
};

// The image folder's default: the quick-save folder, a backslash unless it ends in one, and
// "_Images".
std::string DefaultImageFolder(const std::string& quickSaveFolder);

// Reads every key, in the order QuickSaveDir, QuickSaveImgDir, OperaVersion, Description,
// ReverseOrder, History, English, TimeOut, CheckParent, ChmOptions, IsiloOptions (section
// "Main"), Left, Top (section "Position"), and expands the two folders. Missing keys give
// their defaults; nothing is written. A TimeOut below 0, or one whose milliseconds do not fit
// in 32 unsigned bits, gives the default: every wait stays bounded as the file means it.
Settings ReadSettings(Profile& profile, const std::string& programFolder, Environment& environment);

// Creates the quick-save folder with all its missing parents when it is not a folder yet.
// A failure is not reported; the image folder is left to the save job.
void PrepareQuickSaveFolder(FileSystem& fs, const Settings& settings);

}  // namespace kembro
