// The Environment seam over ExpandEnvironmentStringsA and the current user's shell-folder
// registry values.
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
