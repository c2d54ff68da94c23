// The pieces of the process start that do not depend on Windows: the command-line tail, the
// program folder and the settings file path. Plain functions over UTF-8 texts.
#pragma once

#include <string>

namespace kembro {

// The raw command line less the program name: leading bytes 0x01-0x20 and any "" among them
// are skipped, then the program name (every byte above 0x20, a double quote opening a run
// that is skipped whole up to the next double quote or the end). The tail starts at the
// first byte of 0x20 or below after the name, so it normally begins with a blank; it is
// empty when nothing follows the name. The command line is taken up to its first NUL.
std::string CommandLineTail(const std::string& commandLine);

// The executable's full path up to and including its last backslash; empty when it has none.
std::string ProgramFolder(const std::string& programPath);

// The executable's full path with its extension replaced by ".ini".
std::string SettingsFilePath(const std::string& programPath);

}  // namespace kembro
