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

void MemoryConverterRun::WriteNamedDocuments(const std::string& content) {
  converter_ = [this, content](const std::string& commandLine) { WriteNamedDocument(fs_, commandLine, content); };
}

void WriteNamedDocument(FileSystem& fs, const std::string& commandLine, const std::string& content) {
  const size_t close = commandLine.find_last_of('"');
  if (close == std::string::npos || close == 0) return;
  const size_t open = commandLine.rfind('"', close - 1);
  if (open == std::string::npos) return;
  const auto project = fs.ReadWhole(commandLine.substr(open + 1, close - open - 1));
  if (!project) return;
  std::string document;
  static const std::string kCompiled = "Compiled file=";
  static const std::string kFiles = "<Files>\r\n<Path>";
  if (size_t at = project->find(kCompiled); at != std::string::npos) {
    at += kCompiled.size();
    document = project->substr(at, project->find("\r\n", at) - at);
  } else if (size_t files = project->find(kFiles); files != std::string::npos) {
    files += kFiles.size();
    const std::string data = project->substr(files, project->find("</Path>", files) - files);
    for (size_t i = 0; i < data.size(); ++i) {
      if (data.compare(i, 5, "&amp;") == 0) {
        document += '&', i += 4;
      } else if (data.compare(i, 4, "&lt;") == 0) {
        document += '<', i += 3;
      } else if (data.compare(i, 4, "&gt;") == 0) {
        document += '>', i += 3;
      } else {
        document += data[i];
      }
    }
  }
  if (!document.empty()) fs.WriteWhole(document, content);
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
