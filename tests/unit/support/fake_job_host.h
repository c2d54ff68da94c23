// A JobHost for tests. Its acts go into the run's transcript, in words of its own:
//   box "<text>" ok|cancel            the free-space warning and the answer given
//   ask "<filter>" "<name>" -> "<path>" | cancel
//                                     the program's own Save dialog
//   snapshot <window> "<path>" client|whole [failed]
// A snapshot writes a small picture at the path (unless told to fail) through the program's own
// PNG file writer (SavePngFile), so that the file system's faults reach its writes; the
// history writer gets the real template with a fixed day and time.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "job/job_host.h"
#include "platform/file_system.h"
#include "fakes/memory_codepage.h"
#include "fakes/transcript.h"
#include "records/records_fixture.h"
#include "snapshot/png_file.h"

namespace kembro::testing_support {

class FakeJobHost : public JobHost {
 public:
  FakeJobHost(Transcript& transcript, FileSystem& fs) : transcript_(transcript), fs_(fs) {}

  bool ConfirmLowFreeSpace(const std::string& text) override {
    transcript_.Add("box \"" + text + "\" " + (lowSpaceAnswer ? "ok" : "cancel"));
    return lowSpaceAnswer;
  }
  std::optional<std::string> AskSavePath(WindowId owner, const std::string& filter,
                                         const std::string& proposedName) override {
    askOwner = owner;
    transcript_.Add("ask \"" + filter + "\" \"" + proposedName + "\" -> " +
                    (chosenPath ? "\"" + *chosenPath + "\"" : std::string("cancel")));
    return chosenPath;
  }
  std::string LocalTimeStamp() override { return timeStamp; }
  HistoryEnvironment HistoryNow() override {
    HistoryEnvironment env;
    env.templateText = testing_records::TemplateText();
    env.date = "Tuesday 22.12.2026";
    env.time = "10:00:00";
    return env;
  }
  bool SnapshotWindow(WindowId window, const std::string& path, bool wholeWindow) override {
    std::ostringstream id;
    id << "0x" << std::hex << window;
    const bool written = snapshotWorks && SavePngFile(fs_, Picture(), path);
    transcript_.Add("snapshot " + id.str() + " \"" + path + "\" " + (wholeWindow ? "whole" : "client") +
                    (written ? "" : " failed"));
    return written;
  }

  bool lowSpaceAnswer = true;
  std::optional<std::string> chosenPath;  // the own Save dialog's answer; nothing: Cancel
  std::string timeStamp = "20261222100000";
  bool snapshotWorks = true;
  WindowId askOwner = 0;

 private:
  // A picture of 3 × 2 pixels.
  static const PngEncoder& Picture() {
    static PngEncoder picture;
    static const bool taken = [] {
      const uint8_t rows[2 * 12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
      return picture.TakePixels(3, 2, rows);
    }();
    (void)taken;
    return picture;
  }

  Transcript& transcript_;
  FileSystem& fs_;
};

}  // namespace kembro::testing_support
