// An in-memory Environment: variables and shell folders set by the test. Expansion: a "%" opens
// a name that the next "%" closes; a defined name is replaced by its value; an undefined one is
// kept with both "%"; a "%" without a closing one is kept as it is. (Where an undefined name is
// followed by more "%", systems differ in how they go on; nothing relies on that case.)
#pragma once

#include <map>
#include <string>

#include "platform/environment.h"

namespace kembro {

class MemoryEnvironment : public Environment {
 public:
  void SetVariable(const std::string& name, const std::string& value);
  void SetShellFolders(ShellFolders folders) { folders_ = std::move(folders); }
  // How often the shell-folder key was read.
  int shellFolderReads() const { return shellFolderReads_; }

  std::string ExpandVariables(const std::string& text) override;
  ShellFolders ReadShellFolders() override;

 private:
  std::map<std::string, std::string> variables_;  // key: upper-cased name
  ShellFolders folders_;
  int shellFolderReads_ = 0;
};

}  // namespace kembro
