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
  Codepage& codepage;  // the converters' ANSI code page
};

// The wait for the browser to finish writing into `request.stagingFolder`: until its tree has
// settled or 3 x `request.timeoutMs` have passed, then a short pause (WaitForSettledTree).
void WaitForStagingToSettle(ConvertSeams seams, const ConvertRequest& request);

// Converts the page the browser saved into `request.stagingFolder`, once its tree has settled,
// and returns the path the save job records as its saved file, as ConvertStagedPage does.
std::string ConvertSettledPage(ConvertSeams seams, const ConvertRequest& request, std::string& pageName,
                               std::string& historyTitle);

// WaitForStagingToSettle, then ConvertSettledPage: converts the page the browser saved into
// `request.stagingFolder` and returns the path the save job records as its saved file.
// `pageName` becomes the output base name; for the help compiler every double quote of
// `historyTitle` becomes an apostrophe.
//
// The converters are ANSI programs: the project file holds its text in the ANSI code page
// (ProjectFileBytes), and a title the code page cannot write reaches the help project with its
// default character (the history keeps the title whole). A staging folder whose path the code
// page cannot write is the converter's current folder instead, named by no path: the converter
// gets the project file by its bare name, and the help project names its files relative to
// that folder. The help compiler writes a document whose path the code page cannot write under
// an ASCII name in the target folder (CompileName), which is then moved to the document's path;
// a move that fails, or whose name something took meanwhile, counts as a failed conversion and
// deletes the compiled file. Where the code page writes every path, the converter runs in this
// program's own current folder, is handed full paths, and writes the document under its name.
//
// When the converted document exists after the converter has ended, the staging tree is
// removed and the document's path returned. When it does not (the converter could not be
// started, failed, or wrote elsewhere, or the move failed), the staging tree is kept and the
// staged page's path (its "index.htm") is returned, so that the saved page is never lost to a
// failed conversion. An unknown converter converts nothing and returns the staged page's path
// likewise.
std::string ConvertStagedPage(ConvertSeams seams, const ConvertRequest& request, std::string& pageName,
                              std::string& historyTitle);

}  // namespace kembro
