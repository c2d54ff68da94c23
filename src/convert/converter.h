// The two outside converters and the names a conversion gives its document: which converter
// writes which project file and document, the output base name, the converter's command line.
// Plain functions over UTF-8 texts that never touch the file system.
#pragma once

#include <string>

namespace kembro {

inline constexpr char kHelpCompiler[] = "hhc.exe";
inline constexpr char kIsiloConverter[] = "isiloxc.exe";

struct ConverterInfo {
  const char* fileName;         // the converter, in the program folder
  const char* projectFileName;  // written into the staging folder
  const char* extension;        // of the converted document, dot included
  bool preparesPages;           // InjectOnErrorScript runs on the staged tree
};

// The row for "hhc.exe" or "isiloxc.exe" (exact, case-sensitive); nullptr for anything else.
const ConverterInfo* FindConverter(const std::string& converter);

// The base name of the converted document: in method "all" the dialog's file name less its
// extension, else the text name when there is one, else SanitizeName of the history title
// (taken before any change made for the help compiler). May be empty.
std::string OutputBaseName(bool methodAll, const std::string& pageName, const std::string& textName,
                           const std::string& historyTitle);

// The history title as the help compiler's window line shows it: every double quote an
// apostrophe.
std::string HelpCompilerTitle(const std::string& historyTitle);

// The converter's full path in double quotes, directly followed by `argumentText` (which
// begins with a blank). `programFolder` may lack its trailing backslash.
std::string ConverterCommandLine(const std::string& programFolder, const std::string& converter,
                                 const std::string& argumentText);

}  // namespace kembro
