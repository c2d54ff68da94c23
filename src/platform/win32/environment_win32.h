// The Environment seam over ExpandEnvironmentStringsW and the current user's shell-folder
// registry values read wide; texts go in and come out as UTF-8.
#pragma once

#include "platform/environment.h"

namespace kembro {

class Win32Environment : public Environment {
 public:
  std::string ExpandVariables(const std::string& text) override;
  ShellFolders ReadShellFolders() override;
};

inline constexpr char kShellFoldersKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace kembro
