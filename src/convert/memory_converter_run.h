// A ConverterRun for tests, over a MemoryFileSystem: RunAndWait calls the test's converter
// (which may write the document, or nothing) and RemoveFolderTree really removes the tree
// from the memory file system. Both write a line into the transcript when one is given:
// "run <command line> show <state>" and "remove tree <folder>".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "convert/converter_run.h"
#include "platform/memory/memory_file_system.h"
#include "platform/transcript.h"

namespace kembro {

// What a converter that works does: reads the project file named last in `commandLine` (in
// double quotes) and writes `content` at the document path the project names: after
// "Compiled file=" in a help project, in the <Files> path of an iSiloX list (its three
// entities read back). Writes nothing when the project cannot be read or names no document.
void WriteNamedDocument(FileSystem& fs, const std::string& commandLine, const std::string& content);

class MemoryConverterRun : public ConverterRun {
 public:
  using Converter = std::function<void(const std::string& commandLine)>;

  MemoryConverterRun(MemoryFileSystem& fs, Transcript* transcript = nullptr) : fs_(fs), transcript_(transcript) {}

  // What a run does; without one a run does nothing (a converter that writes nothing).
  void SetConverter(Converter converter) { converter_ = std::move(converter); }
  // Every run from now on is WriteNamedDocument with `content`.
  void WriteNamedDocuments(const std::string& content = "converted");
  // The command lines run so far, in order.
  const std::vector<std::string>& Runs() const { return runs_; }

  void RunAndWait(const std::string& commandLine, int showState) override;
  void RemoveFolderTree(const std::string& folder) override;

 private:
  void RemoveTree(const std::string& folder);

  MemoryFileSystem& fs_;
  Transcript* transcript_;
  Converter converter_;
  std::vector<std::string> runs_;
};

}  // namespace kembro
