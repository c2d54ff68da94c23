// Taking paths apart: the syntax of Windows paths (roots, separators) shared by the file-system
// implementations, and the parts of a path the program names files by. Plain functions over
// UTF-8 texts that never touch the file system. Path delimiters are ":", "\" and "/"; like
// every character these functions look for, they are ASCII, and no byte of a multi-byte
// sequence is below 0x80, so every position they find lies between two characters.
#pragma once

#include <optional>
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
// The text less its last n bytes (callers pass the byte length of a part they took off the
// end); empty when it is shorter than n.
std::string DropLastChars(const std::string& text, size_t n);

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the root that starts `path`: 3 for "C:\", 2 for "C:", the whole "\\host\share\"
// for a network path (its closing backslash included when present), 0 for a relative path.
size_t RootLength(const std::string& path);

// `path` less trailing separators, but never less than its root ("C:\" stays "C:\").
std::string StripTrailingSeparators(const std::string& path);

// The longest folder path, in UTF-16 units before its terminating NUL (Utf16Length), that
// CreateDirectoryW takes (248 with the NUL: room for an 8.3 file name in it within MAX_PATH),
// and the longest path of a file (MAX_PATH, 260 with the NUL).
inline constexpr size_t kMaxFolderPathLength = 247;
inline constexpr size_t kMaxFilePathLength = 259;

// True for a byte that no Windows file or folder name may hold: the control bytes 0x00-0x1F
// and " * / : < > ? \ |, all ASCII.
bool IsForbiddenInWindowsName(char c);

// The absolute path `path` in its plain form: "/" taken as "\", the root written "C:\" or
// "\\host\share\", empty and "." parts dropped, each ".." taking away the part before it, and
// no trailing "\" unless the path is its root alone. Nothing when the path is not absolute
// (no drive root "X:\", no "\\host\share" root), when a ".." would climb above the root, or
// when a part holds a byte that no name may hold (IsForbiddenInWindowsName), such as the
// colon of "C:\a\Z:\b". Every other byte, of a well-formed UTF-8 sequence or not, passes.
std::optional<std::string> NormalisedAbsolutePath(const std::string& path);

}  // namespace kembro
