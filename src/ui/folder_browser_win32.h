// The system's folder browser, for the settings window's "..." buttons.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kembro {

// Shows SHBrowseForFolderW owned by `owner`, without a title text, offering file-system folders
// only, with `startFolder` (UTF-8) selected when it opens (none when empty). Returns the chosen
// folder's path in UTF-8 (no trailing backslash but at a drive root), or nothing when the user
// cancels, the choice has no file-system path, or the shell's DLLs cannot be loaded.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& startFolder);

}  // namespace kembro
