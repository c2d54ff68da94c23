// The environment seam: what folder settings need from the user's environment.
#pragma once

#include <string>

namespace kembro {

// The current user's shell folders, as the registry key
// HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders holds
// them. Only plain string values count; another type, a missing value or a key that cannot be
// opened reads as "".
struct ShellFolders {
  std::string desktop;   // value "Desktop"
  std::string personal;  // value "Personal" (the documents folder)
};

class Environment {
 public:
  virtual ~Environment() = default;

  // `text` with every %NAME% of a defined variable replaced by its value (names without regard
  // to case); a %NAME% of an undefined variable stays as written.
  virtual std::string ExpandVariables(const std::string& text) = 0;

  // Opens the shell-folder key, reads both values, closes it.
  virtual ShellFolders ReadShellFolders() = 0;
};

}  // namespace kembro
