// The one Save dialog the stand-in shows at a time, of either layout: what its window
// procedures, its hook and its watched windows share, and what its confirmation writes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/standin_answer_clock.h"
#include "standin/standin_file_types.h"
#include "standin/standin_log.h"
#include "standin/standin_settings.h"

namespace kembro::standin {

struct OpenDialog {
  const Settings* settings = nullptr;
  Log* log = nullptr;
  HANDLE kembro = nullptr;  // whose end releases a hang and a press answered at Kembro's end
  int hangCount = 0;        // messages of the Hang kind from outside so far
  bool hung = false;        // the dialog has stopped answering Kembro
  std::vector<FileType> types;
  HWND dialog = nullptr;    // the top-level "#32770"
  HWND nameBox = nullptr;
  HWND typeBox = nullptr;
  HWND typeSink = nullptr;  // the modern layout's parent of the type box, which takes the type
  bool ready = false;       // every window is made and watched; changes before it are the dialog's own
  bool written = false;     // what the confirmed dialog saves is written (during the Save press)
  bool writeLater = false;  // WriteAfterMs: written once the dialog has closed
  AnswerClock* answers = nullptr;  // with TimeAnswers
};

// What a confirmed dialog reports: the type chosen (1-based) and the path to save at.
struct DialogChoice {
  DWORD filterIndex = 0;
  std::string file;
};

// The dialog shown now (null: none), set by the one that shows it for as long as it shows.
OpenDialog* ShownDialog();
void SetShownDialog(OpenDialog* open);

// A line in the shown dialog's log; nothing when none is shown.
void Note(const std::string& line);

// The dialog was confirmed with `path` and `type`, while it handles the Save press: the files
// are written now, as the dialog accepts the name, so that by the time the sender of that press
// goes on the page is there (only a save told to write slowly keeps growing afterwards). A save
// told to write nothing logs "wrote nothing <path>"; one told to write later writes nothing here.
void OnConfirmed(OpenDialog& open, const FileType& type, const std::string& path);

// Writes the save and logs "saved <path>" or "failed <path>".
void WriteAndLog(OpenDialog& open, const FileType& type, const std::string& path);

}  // namespace kembro::standin
