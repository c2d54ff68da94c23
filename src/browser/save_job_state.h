// The state of the one save job of a run. The save job fills it; the Save-dialog driver reads
// it and changes the working name, the target folder (older-browser mode), the file-type index
// and the converter, which carry over from one dialog to the next in method "all".
#pragma once

#include <cstdint>
#include <string>

namespace kembro {

struct SaveJob {
  std::string TargetFolder;       // folder of the next save, always ending in "\"
  std::string QuickSaveFolder;    // ends in "\"; the history page lives there
  std::string PageTitle;          // the browser window's text less its last " - Opera"
  std::string PageName;           // working name of the saved file
  std::string TextName;           // SanitizeName of the text option; may be empty
  std::string DefaultExtension = ".htm";  // ".jpg" in image mode
  int FileTypeIndex = 2;          // 0-based index into the Save dialog's type list
  std::string Converter;          // "hhc.exe", "isiloxc.exe" or empty
  uint32_t TimeoutMs = 0;
  std::string SavedPath;          // full path of the file just saved
  // The converter's surroundings: the staging folder of the current save (from
  // PrepareStaging, no trailing backslash), the program folder the converters lie in, and
  // the two option settings.
  std::string StagingFolder;
  std::string ProgramFolder;
  std::string ChmOptions;
  std::string IsiloOptions;

  bool DataRequest = false;
  bool MethodSimple = false;
  bool MethodAll = false;
  bool MethodFolder = false;
  bool MethodFolderTime = false;
  bool MethodFolderName = false;
  bool AutoSave = false;          // the program names the file and saves it without asking
  bool ImageMode = false;         // format "img" or "imgs", method not "all"
  bool OldBrowser = false;        // OperaVersion below 9, no converter, not image mode
  bool History = false;
  bool Description = false;
  bool ReverseOrder = false;
};

}  // namespace kembro
