// The Save-dialog driver: the browser's own Save dialog is opened (by the browser, or by the
// keystroke or click sent here), waited for, given its file type and a file name, and, unless
// the method leaves it to the user, saved. In method "all" every later dialog of the same
// caption is saved too, until none comes within the time-out.
//
// The decisions are the pure functions below; DriveSaveDialogs runs them over the Desktop,
// the Clock and the FileSystem with the pauses the browser relies on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/save_job_state.h"
#include "browser/window_search.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/locks.h"

namespace kembro {

// Pauses of the contract with the browser, in milliseconds.
inline constexpr uint32_t kInputPauseMs = 50;         // around the synthetic input
inline constexpr uint32_t kFirstPollMs = 100;         // each poll of the first wait
inline constexpr uint32_t kFirstPollAllExtraMs = 400; // and more per poll in method "all"
inline constexpr uint32_t kRefindPauseMs = 200;       // before and during the re-find
inline constexpr uint32_t kNudgePauseMs = 100;        // between the nudge's steps
inline constexpr uint32_t kBeforeSavePressMs = 100;   // between typing the path and Save
// The least time one message to the browser's dialog is given to be answered, however little
// of its deadline is left.
inline constexpr uint32_t kLeastAnswerMs = 500;
inline constexpr int kSelChange = 1;                  // CBN_SELCHANGE
inline constexpr int kSelEndOk = 9;                   // CBN_SELENDOK

// The deadline of a wait of `budgetMs` that starts at `now` on the wrapping tick count, for
// IsPast. A budget beyond 2^31 - 1 ms (about 24.8 days) is cut to that, the farthest deadline
// that IsPast can still tell from one in the past.
uint32_t WaitDeadline(uint32_t now, uint64_t budgetMs);

// How long a message sent at `now` may wait for its answer: what is left until `deadline`, but
// never less than kLeastAnswerMs, so that a dialog found just as its wait ends (or with a
// time-out of 0) still gets its messages answered by a browser that answers at once. A window
// that hangs thus holds the job at most kLeastAnswerMs past the deadline.
uint32_t AnswerBound(uint32_t now, uint32_t deadline);

// Ctrl+S to whatever has the focus: 50 ms; Ctrl down unless it is down, S down unless it is
// down; 50 ms; S up and Ctrl up in every case.
void SendPageKeystroke(Desktop& desktop, Clock& clock);
// Ctrl + left click wherever the pointer is: 50 ms; Ctrl down unless down, button down unless
// down; 50 ms; button up, Ctrl up.
void SendImageClick(Desktop& desktop, Clock& clock);

// The file-type index for `format`: "htm" 0, "html" 1, "mht" 2, "txt" 3 (2 for the older
// browser); any other format keeps `current`.
int FileTypeIndexFor(const std::string& format, bool oldBrowser, int current);

// The extension given to a name that has none of its own, for a 0-based file-type index:
// 0 the default extension, 1 ".html", 2 ".mht" (".txt" for the older browser), 3 ".txt";
// empty outside 0 to 3.
std::string TypeExtension(int fileTypeIndex, const std::string& defaultExtension, bool oldBrowser);

// What goes into the name box before the type is chosen, from the name the browser proposed
// (`proposedName`, at most 255 bytes) and the job; nothing when the proposed name stays.
std::optional<std::string> NameBoxText(const SaveJob& job, const std::string& format,
                                       const std::string& proposedName);

// The older browser's "_files" folder for a save: the base is `targetFolder` followed by the
// first 64 UTF-16 units of `pageName` (never part of a character) with trailing trim
// characters removed; candidate 0 is base + "_files\", candidate n base + "_" + n +
// "_files\".
std::string FilesFolderCandidate(const std::string& targetFolder, const std::string& pageName,
                                 unsigned n);

// True when the name box is read again after the type change (the browser may have changed the
// extension): the proposed name is neither empty nor the default extension.
bool RereadsNameBox(const std::string& proposedName, const std::string& defaultExtension);

// The current name before its extension is checked: `nameBoxOrPageName` (the re-read name box,
// or PageName), unless a text name overrides it (not for the older browser's single saves).
std::string CurrentName(const SaveJob& job, const std::string& nameBoxOrPageName);

// `name` with an extension appended when its own is neither a page nor a media extension: the
// address's media extension (none in method "all"), else the type's extension.
std::string NameWithExtension(const SaveJob& job, const std::string& name, const std::string& url);

// The clean file name: SanitizeName of the name less its extension (or "untitled" when that is
// empty), followed by the extension with every forbidden name character as "_", so the name
// names one file inside the target folder.
std::string CleanFileName(const std::string& name);

// True when a save under this clean name leaves the converter out (its extension is not a page
// extension); the converter then stays dropped for the rest of the job.
bool DropsConverter(const std::string& cleanName);

// How the dialogs' run ended.
enum class DialogsEnd {
  Done,      // one dialog handled (every method but "all")
  TimedOut,  // no (further) dialog came in time (in method "all" the normal end), or the path
             // to save at was longer than a file path can be
  Unanswered,  // the dialog left a message unanswered within its bound (it hangs, or shows a
               // box of its own while handling it): nothing more is sent. Before the Save
               // press nothing was saved; a press left unanswered went to AfterSave first
  Stopped,   // AfterSave asked to stop the job
  LockNotHad,  // the locks for a save were not had: nothing was typed or pressed for it
};

// Called right after each Save press with the text last read from the name box; false stops
// the job (the caller keeps the reason).
using AfterSaveStep = std::function<bool(const std::string& nameBoxText)>;

// Takes a Save dialog for this run before anything is sent to it: the claim, held while the
// dialog is handled, or null when another run drives that dialog.
using DialogClaim = std::function<HeldLock(WindowId dialog)>;

// Takes, before a save's free name is chosen, what must be held while it is chosen, typed,
// pressed, awaited and recorded (the folders' locks), and keeps it until the next call or the
// end of the job (the job lets it go once AfterSave has recorded). False when it was not had.
using SaveLock = std::function<bool()>;

// Runs the first wait, then the per-dialog steps once (or, in method "all", until a re-find
// runs out), calling `afterSave` after each Save press, answered or not.
// `data.BrowserWindow` is set; the dialog is looked for only among the windows of the browser
// window's process. Every wait is bounded on `clock` by job.TimeoutMs (three times that for
// the first wait of method "all" with the current browser), and so is every message: the
// nudge of a re-find waits at most what is left of the re-find, the messages that name and
// type the save what is left of job.TimeoutMs from the moment the dialog was taken, and the
// Save press job.TimeoutMs of its own, each at least kLeastAnswerMs (AnswerBound). The first
// message before the press left unanswered ends the run at once (Unanswered); a press left
// unanswered ends it (Unanswered) after `afterSave`. With a `claim`, a dialog is handled
// (and, in method "all", nudged) only once claimed: a dialog that another run drives is left
// alone and counts as not found, in the first wait (which goes on for another) as in the
// re-find of "all". With a `lockSave`, each save's name is chosen only once it was had
// (LockNotHad otherwise).
DialogsEnd DriveSaveDialogs(SaveJob& job, TEnumData& data, const std::string& format,
                            const std::string& url, FileSystem& fs, Desktop& desktop, Clock& clock,
                            const AfterSaveStep& afterSave, const DialogClaim& claim = nullptr,
                            const SaveLock& lockSave = nullptr);

}  // namespace kembro
