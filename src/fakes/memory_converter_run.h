// A ConverterRun for tests, over a MemoryFileSystem: RunAndWait calls the test's converter
// (which may write the document, or nothing) and RemoveFolderTree really removes the tree
// from the memory file system. Both write a line into the transcript when one is given:
// "run <command line> show <state>" (followed by " in <folder>" for a run started in a folder
// of its own) and "remove tree <folder>".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "convert/converter_run.h"
#include "platform/codepage.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_file_system.h"
#include "fakes/transcript.h"

namespace kembro {

// What a converter that works does, as the ANSI program it is: reads the project file named
// last in `commandLine` (in double quotes) as text in `codepage` and writes `content` at the
// document path the project names: after "Compiled file=" in a help project, in the <Files>
// path of an iSiloX list (its entities and numeric character references read back). A path
// without a root is taken relative to `folder`, the converter's current folder, as Windows
// takes it. Writes nothing when the project cannot be read or names no document.
void WriteNamedDocument(FileSystem& fs, Codepage& codepage, const std::string& commandLine,
                        const std::string& content, const std::string& folder = "");

class MemoryConverterRun : public ConverterRun {
 public:
  using Converter = std::function<void(const std::string& commandLine)>;

  // `codepage` is the one WriteNamedDocuments reads the project files in; without one, 1252.
  MemoryConverterRun(MemoryFileSystem& fs, Transcript* transcript = nullptr, Codepage* codepage = nullptr)
      : fs_(fs), transcript_(transcript), codepage_(codepage != nullptr ? *codepage : ownCodepage_) {}

  // What a run does; without one a run does nothing (a converter that writes nothing).
  void SetConverter(Converter converter) { converter_ = std::move(converter); }
  // Every run from now on is WriteNamedDocument with `content`.
  void WriteNamedDocuments(const std::string& content = "converted");
  // The command lines run so far, in order.
  const std::vector<std::string>& Runs() const { return runs_; }
  // The folder the last run was started in; empty for this program's own.
  const std::string& Folder() const { return folder_; }

  void RunAndWait(const std::string& commandLine, int showState, const std::string& folder) override;
  void RemoveFolderTree(const std::string& folder) override;

 private:
  void RemoveTree(const std::string& folder);

  MemoryFileSystem& fs_;
  Transcript* transcript_;
  MemoryCodepage ownCodepage_;
  Codepage& codepage_;
  Converter converter_;
  std::vector<std::string> runs_;
  std::string folder_;
};

}  // namespace kembro
