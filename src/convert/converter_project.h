// The project files that drive the two converters: the HTML Help project "default.hhp" for
// hhc.exe and the iSiloX document list "isiloxc.ixl" for isiloxc.exe, each with the argument
// text that follows the converter's quoted path on its command line. Texts are UTF-8; both
// converters are ANSI programs, so the file holds the text's ANSI form (ProjectFileBytes).
// Lines are joined by CR LF and no line break follows the last one.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace kembro {

struct ConverterProject {
  std::string projectPath;   // the staging folder + "\default.hhp" or + "\isiloxc.ixl"
  std::string projectText;   // the file's whole content, UTF-8
  std::string argumentText;  // begins with a blank
};

// The bytes the project file holds: the text in the ANSI code page, a character the code page
// cannot write as its default character. For a text the code page can write these are exactly
// the bytes of that code page; the iSiloX list is ASCII apart from its options' markup.
std::string ProjectFileBytes(const ConverterProject& project, Codepage& codepage);

// The argument text naming the project file by its bare name instead of its full path, for a
// converter started in the staging folder.
void NameProjectByFileName(ConverterProject& project);

// The history title as one line of a project file: CR and LF written as blanks, so that a
// title can never add a line (such as a second "Compiled file=") to the project.
std::string ProjectLineTitle(const std::string& historyTitle);

// The help project. `compiledFile` is the path the compiler writes the document to, as the
// compiler reads it (a full path, or one relative to the staging folder); `historyTitle`
// arrives with its double quotes already apostrophes; `stagedFiles` is ListStagedFiles or
// ListStagedFilesRelative of the staging folder (CR LF before each path, possibly empty),
// appended after "[FILES]". `chmOptions` ends the window line unchanged.
ConverterProject BuildHelpProject(const std::string& stagingFolder, const std::string& compiledFile,
                                  const std::string& historyTitle, const std::string& chmOptions,
                                  const std::string& stagedFiles);

// The UTF-8 `text` as XML character data: "&", "<" and ">" as entity references, control
// bytes (CR and LF among them, tab excepted) as blanks, and every character outside ASCII as
// a numeric character reference of its Unicode code point (a byte that starts no well-formed
// UTF-8 sequence as &#65533;). The result is plain ASCII, so the list is well-formed whatever
// the ANSI code page (the list declares none).
std::string XmlCharacterData(const std::string& text);

// The iSiloX document list. The two paths and the title go in as XmlCharacterData;
// `isiloOptions` is markup and goes in unchanged on a line of its own.
ConverterProject BuildIsiloList(const std::string& stagingFolder, const std::string& documentPath,
                                const std::string& historyTitle, const std::string& isiloOptions);

}  // namespace kembro
