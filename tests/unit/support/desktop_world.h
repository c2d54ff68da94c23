// The world a save-job test runs in: one transcript that the clock and the desktop write, an
// in-memory file system the browser stand-in saves into, and a desktop and file system whose
// unexpected calls fail the running test (with the desktop's state or the tree in the message).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fakes/memory_clock.h"
#include "fakes/memory_desktop.h"
#include "fakes/memory_file_system.h"
#include "fakes/transcript.h"

namespace kembro::testing_support {

struct DesktopWorld {
  explicit DesktopWorld(uint32_t start = 1000) : clock(start, &transcript), desktop(transcript, clock, &fs) {
    desktop.SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    fs.SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }
  // The transcript, the desktop and the files, for a failure message.
  std::string Describe() const {
    std::string out = "transcript:\n" + transcript.Text() + "desktop:\n" + desktop.State() + "file changes:\n";
    for (const std::string& line : fs.Log()) out += "  " + line + "\n";
    return out;
  }

  Transcript transcript;
  MemoryClock clock;
  MemoryFileSystem fs;
  MemoryDesktop desktop;
};

}  // namespace kembro::testing_support
