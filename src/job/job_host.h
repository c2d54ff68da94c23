// What the save job asks of the system besides files, windows, input and the clock: the boxes
// and the Save dialog of its own, the local time, the history writer's surroundings and the
// window snapshot. The Windows half shows and gathers; every decision stays in the job.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"
#include "records/history_page.h"

namespace kembro {

class JobHost {
 public:
  virtual ~JobHost() = default;

  // The free-space warning: a box without owner, caption "Kembro Error", a warning icon, OK
  // and Cancel, with `text`. True when the user chose OK.
  virtual bool ConfirmLowFreeSpace(const std::string& text) = 0;

  // The program's own Save dialog: explorer style, owned by `owner`, the system's title, no
  // initial folder, the one filter entry `filter` ("Description|*.ext", its two parts split at
  // "|"), `proposedName` as the file name (cut to 261 UTF-16 units, between two characters),
  // asking before a file is replaced, the folder required to exist, no read-only box, no
  // default extension. The chosen full path, or nothing when the user cancelled.
  virtual std::optional<std::string> AskSavePath(WindowId owner, const std::string& filter,
                                                 const std::string& proposedName) = 0;

  // The local date in the picture "yyyyMMdd" followed by the local time in the picture
  // "HHmmss" (24-hour), formatted for the user's default locale: fourteen digits.
  virtual std::string LocalTimeStamp() = 0;

  // What the history writer takes from the system at the moment of a save: the template,
  // today's day heading date and the time of saving.
  virtual HistoryEnvironment HistoryNow() = 0;

  // Captures `window` (its client area, or with `wholeWindow` the whole window clipped to the
  // work area) and writes it as a PNG file at `path`. True only when the file was written.
  virtual bool SnapshotWindow(WindowId window, const std::string& path, bool wholeWindow) = 0;
};

// How a save job ended. Only the top of the program shows a box and ends the process, so
// that everything the job owns is released first.
enum class JobEnd {
  Done,      // every save the request asked for was made (or left to the user, method "simple")
  Stopped,   // a failure that stops the job: show `message` (caption "Kembro Error"), then end
  TimedOut,  // a wait for a Save dialog ran out: end silently
  Cancelled, // the user chose Cancel at the free-space warning: end silently
};

struct JobOutcome {
  JobEnd end = JobEnd::Done;
  std::string message;  // for Stopped
};

}  // namespace kembro
