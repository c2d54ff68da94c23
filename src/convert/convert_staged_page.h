// One conversion of a staged page: the wait for the browser to finish writing, the names, the
// project file, the converter's run and the removal of the staging tree.
#pragma once

#include <cstdint>
#include <string>

#include "convert/converter_run.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace kembro {

// What the save job hands to one conversion besides the two values it changes.
struct ConvertRequest {
  std::string stagingFolder;  // from PrepareStaging, no trailing backslash
  std::string targetFolder;   // the folder of this save
  std::string converter;      // "hhc.exe" or "isiloxc.exe"
  std::string programFolder;  // the executable's folder
  uint32_t timeoutMs = 0;     // the job's time-out
  bool methodAll = false;
  std::string textName;       // SanitizeName of the text option, possibly empty
  std::string chmOptions;
  std::string isiloOptions;
};

struct ConvertSeams {
  FileSystem& fs;
  Clock& clock;
  ConverterRun& run;
  Codepage& codepage;  // for the non-ASCII characters of the iSiloX list
};

// The wait for the browser to finish writing into `request.stagingFolder`: until its tree has
// settled or 3 x `request.timeoutMs` have passed, then a short pause (WaitForSettledTree).
void WaitForStagingToSettle(ConvertSeams seams, const ConvertRequest& request);

// Converts the page the browser saved into `request.stagingFolder`, once its tree has settled,
// and returns the path the save job records as its saved file, as ConvertStagedPage does.
std::string ConvertSettledPage(ConvertSeams seams, const ConvertRequest& request, std::string& pageName,
                               std::string& historyTitle);

// WaitForStagingToSettle, then ConvertSettledPage: converts the page the browser saved into
// `request.stagingFolder` and returns the path the save job records as its saved file. `pageName` becomes the output base name; for the help
// compiler every double quote of `historyTitle` becomes an apostrophe.
//
// When the converted document exists after the converter has ended, the staging tree is
// removed and the document's path returned. When it does not (the converter could not be
// started, failed, or wrote elsewhere), the staging tree is kept and the staged page's path
// (its "index.htm") is returned, so that the saved page is never lost to a failed conversion.
// An unknown converter converts nothing and returns the staged page's path likewise.
std::string ConvertStagedPage(ConvertSeams seams, const ConvertRequest& request, std::string& pageName,
                              std::string& historyTitle);

}  // namespace kembro
