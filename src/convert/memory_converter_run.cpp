#include "convert/memory_converter_run.h"

#include "paths/paths.h"

namespace kembro {

void MemoryConverterRun::RunAndWait(const std::string& commandLine, int showState) {
  if (transcript_ != nullptr) transcript_->Add("run " + commandLine + " show " + std::to_string(showState));
  runs_.push_back(commandLine);
  if (converter_) converter_(commandLine);
}

void MemoryConverterRun::RemoveFolderTree(const std::string& folder) {
  if (transcript_ != nullptr) transcript_->Add("remove tree " + folder);
  RemoveTree(folder);
}

void MemoryConverterRun::RemoveTree(const std::string& folder) {
  if (const auto entries = fs_.List(folder)) {
    for (const FolderEntry& entry : *entries) {
      const std::string path = WithTrailingBackslash(folder) + entry.name;
      if (entry.isFolder) {
        RemoveTree(path);
      } else {
        fs_.SetAttributes(path, attr::Normal);  // the shell deletes read-only files too
        fs_.Delete(path);
      }
    }
  }
  fs_.RemoveFolder(folder);
}

}  // namespace kembro
