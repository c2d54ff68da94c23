// Taking paths and names apart. Plain functions over ANSI bytes; only FileExists asks the
// file system. Path delimiters are ":", "\" and "/".
#pragma once

#include <string>

#include "platform/file_system.h"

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
// True when the path names an existing file; a folder of that name does not count.
bool FileExists(FileSystem& fs, const std::string& path);

}  // namespace kembro
