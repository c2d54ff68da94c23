// The syntax of Windows paths, shared by the file-system implementations.
#pragma once

#include <string>

namespace kembro {

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the root that starts `path`: 3 for "C:\", 2 for "C:", the whole "\\host\share\"
// for a network path (its closing backslash included when present), 0 for a relative path.
size_t RootLength(const std::string& path);

// `path` less trailing separators, but never less than its root ("C:\" stays "C:\").
std::string StripTrailingSeparators(const std::string& path);

}  // namespace kembro
