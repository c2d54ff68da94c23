// Files named in any script, for the checks of the Unicode rows: paths are UTF-8 here and reach
// the system through the wide functions only, so that what a check sees does not depend on the
// code page of the system or on the file functions of the program under test.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace kembro::e2e {

// True when the path (UTF-8) names a file or a folder (GetFileAttributesW).
bool PathExistsW(const std::string& path);
// The file's bytes, or nothing when it cannot be read (CreateFileW).
std::optional<std::string> ReadFileW(const std::string& path);
// Writes `bytes` as the whole file (CreateFileW); false on failure.
bool WriteFileW(const std::string& path, const std::string& bytes);
// The names (UTF-8) in the folder, "." and ".." left out, sorted (FindFirstFileW).
std::vector<std::string> NamesInW(const std::string& folder);

// The Unix path of an existing file or folder on the prefix's drives, as Linux names it (the
// UTF-8 bytes of its name on the disk), through Wine's own mapping; empty when there is none.
std::string UnixPathOf(const std::string& windowsPath);

// The text (UTF-8) as UTF-16LE with its byte-order mark, as a settings file the wide profile
// functions read natively.
std::string Utf16FileBytes(const std::string& text);
// The bytes of a text file decoded to UTF-8 by their form: a UTF-8 byte-order mark (dropped),
// a UTF-16LE one (dropped), else the ANSI code page of this system.
std::string DecodedText(const std::string& bytes);
// The lines of a text file (DecodedText, split at CR LF) that hold text: a list in UTF-8 may
// begin with its byte-order mark on an empty line of its own, for readers that know no mark.
std::vector<std::string> TextLinesOf(const std::string& bytes);
// UTF-8 text in the ANSI code page of this system, or nothing when a character would be lost.
std::optional<std::string> AnsiBytesOf(const std::string& text);

}  // namespace kembro::e2e
