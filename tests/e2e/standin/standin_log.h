// The stand-in's log: one line per event, CR LF after each, each handed to WriteFile as it
// happens, so that a test reading the file while the stand-in runs sees every line logged so
// far (another process sees WriteFile's bytes at once; none of them needs the bytes on the disk).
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
