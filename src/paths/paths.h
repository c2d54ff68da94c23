// Taking paths apart: the syntax of Windows paths (roots, separators) shared by the file-system
// implementations, and the parts of a path the program names files by. Plain functions over
// ANSI bytes that never touch the file system. Path delimiters are ":", "\" and "/".
#pragma once

#include <string>

namespace kembro {

bool IsPathDelimiter(char c);

// The text up to and including its last path delimiter; empty when it holds none.
std::string FolderPart(const std::string& path);
// The text after its last path delimiter; the whole text when it holds none.
std::string FileNamePart(const std::string& path);
// The text from its last "." to the end, dot included; empty when it holds no ".".
std::string FileExtension(const std::string& text);
// FileNamePart(path) less the FileExtension of that name.
std::string NameWithoutExtension(const std::string& path);
// FolderPart(path) + NameWithoutExtension(path) + ext.
std::string ChangeExtension(const std::string& path, const std::string& ext);
// The text with one "\" appended unless it already ends in "\"; "" gives "\".
std::string WithTrailingBackslash(const std::string& text);
// "A" to "Z" turned into "a" to "z"; every other byte unchanged.
std::string LowerCaseAscii(const std::string& text);
// The text less its last n bytes; empty when it is shorter than n.
std::string DropLastChars(const std::string& text, size_t n);

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the root that starts `path`: 3 for "C:\", 2 for "C:", the whole "\\host\share\"
// for a network path (its closing backslash included when present), 0 for a relative path.
size_t RootLength(const std::string& path);

// `path` less trailing separators, but never less than its root ("C:\" stays "C:\").
std::string StripTrailingSeparators(const std::string& path);

}  // namespace kembro
