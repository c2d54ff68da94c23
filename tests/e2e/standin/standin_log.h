// The stand-in's log: one line per event, CR LF after each, written through at once so that a
// test can read it while the stand-in runs.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/scoped_win32.h"

namespace kembro::standin {

class Log {
 public:
  // Makes the file anew (empty); a log that cannot be made takes no lines.
  explicit Log(const std::string& path);
  void Line(const std::string& text);

 private:
  ScopedFileHandle file_;
};

}  // namespace kembro::standin
