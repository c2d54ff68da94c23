// The project files that drive the two converters: the HTML Help project "default.hhp" for
// hhc.exe and the iSiloX document list "isiloxc.ixl" for isiloxc.exe, each with the argument
// text that follows the converter's quoted path on its command line. Texts are ANSI bytes;
// lines are joined by CR LF and no line break follows the last one.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace kembro {

struct ConverterProject {
  std::string projectPath;   // the staging folder + "\default.hhp" or + "\isiloxc.ixl"
  std::string projectText;   // the file's whole content, written as it is
  std::string argumentText;  // begins with a blank
};

// The history title as one line of a project file: CR and LF written as blanks, so that a
// title can never add a line (such as a second "Compiled file=") to the project.
std::string ProjectLineTitle(const std::string& historyTitle);

// The help project. `historyTitle` arrives with its double quotes already apostrophes;
// `stagedFiles` is ListStagedFiles of the staging folder (CR LF before each path, possibly
// empty), appended after "[FILES]". `chmOptions` ends the window line unchanged.
ConverterProject BuildHelpProject(const std::string& stagingFolder, const std::string& documentPath,
                                  const std::string& historyTitle, const std::string& chmOptions,
                                  const std::string& stagedFiles);

// `text` as XML character data: "&", "<" and ">" as entity references, control bytes (CR and
// LF among them, tab excepted) as blanks, and every character outside ASCII as a numeric
// character reference of its Unicode code point, read through `codepage`. The result is plain
// ASCII, so the list is well-formed whatever the ANSI code page (the list declares none).
std::string XmlCharacterData(const std::string& text, Codepage& codepage);

// The iSiloX document list. The two paths and the title go in as XmlCharacterData;
// `isiloOptions` is markup and goes in unchanged on a line of its own.
ConverterProject BuildIsiloList(const std::string& stagingFolder, const std::string& documentPath,
                                const std::string& historyTitle, const std::string& isiloOptions,
                                Codepage& codepage);

}  // namespace kembro
