// The save job: what one run does after intake when it was started with a request. It finds
// the browser window, checks the disk, names the page, decides the target folder, and then
// takes a snapshot (format "png"), copies the page file ("phf"), or lets the browser save
// through its Save dialog (every other format), recording each save. It returns how it ended;
// the caller shows the message of a stop and ends the process.
#pragma once

#include <cstdint>
#include <string>

#include "app/request.h"
#include "app/settings.h"
#include "browser/save_job_state.h"
#include "browser/window_search.h"
#include "convert/converter_run.h"
#include "find/page_index.h"
#include "job/job_host.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/desktop.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/locks.h"

namespace kembro {

inline constexpr char kWindowNotFoundText[] = "The window of Opera is not found!";
// A folder whose lock another run held for longer than it can: nothing was saved there.
inline constexpr char kFolderBusyText[] = "The folder is busy with another save, the page is not saved!";
// The two lines of the free-space warning, joined by a single CR.
inline constexpr char kLowFreeSpaceText[] =
    "There is not enough free space on the disk!\rAre you sure what want to continue?";
inline constexpr uint64_t kMinFreeBytes = 4194304;  // 4 MiB
inline constexpr char kSnapshotFilter[] = "Portable Network Graphics (*.png)|*.png";
inline constexpr char kPageFileFilter[] = "HTML Document (*.html)|*.html";
// Snapshot branch: the browser window is polled every 200 ms while it comes to the front,
// then given 500 ms more; after the own Save dialog, 100 ms before the capture.
inline constexpr uint32_t kForegroundPollMs = 200;
inline constexpr uint32_t kForegroundSettleMs = 500;
inline constexpr uint32_t kAfterOwnDialogMs = 100;
// After a Save press, the saved file is looked for this often until the time-out has passed.
inline constexpr uint32_t kSavedFilePollMs = 100;
// What a run may take for its records and a converter's run while it holds a folder's lock,
// neither of which a time-out bounds.
inline constexpr uint32_t kRecordsHoldMs = 60000;

// How long a run waits for a folder's lock: as long as another run may hold it. A dialog save
// holds it from the choice of its free name through the typing and the Save press (a time-out
// each) and the wait for the saved file or, for a converter, the staged page to settle (three
// time-outs), then for its records and the converter (kRecordsHoldMs); every other holder for
// less. So a lock is waited for only as long as a live holder can keep it.
uint64_t FolderLockWaitMs(uint32_t timeoutMs);

// What the job runs on. The references stay valid for the whole job.
struct JobWorld {
  FileSystem& fs;
  Environment& environment;
  Desktop& desktop;
  Clock& clock;
  Codepage& codepage;
  JobHost& host;
  ConverterRun& converterRun;
  // The locks of the folders the job writes records and files into, and of the Save dialog
  // it drives, which other runs of the program share.
  Locks& locks;
  // The index of saved pages that each save recorded in the history goes into.
  PageIndex& index;
};

// Runs the whole job for `request` with `settings`; `programFolder` ends in "\". Returns Done
// (also after the user's Cancel of the own Save dialog), Stopped with the message to show
// (no browser window; a history page that cannot be upgraded), TimedOut (no Save dialog in
// time, in method "all" the normal end; a browser that leaves a message, or the restore or
// raise before its snapshot, unanswered) or Cancelled (Cancel at the free-space warning).
//
// One writer at a time per folder: the choice of a free name together with the write of that
// file (snapshot, page-file copy, index page; for a dialog save the typing, the Save press and
// the wait for the browser's file) and every change of a history page or a description list
// happen under the lock of each folder written into (LockFolder), all taken before the free
// name is chosen and waited for within FolderLockWaitMs. A lock not had in that time stops the
// job (Stopped, kFolderBusyText) before it writes or types anything there: nothing is
// recorded, and a page file that was not copied is kept. A Save dialog is driven only under its
// own lock (DialogLockName), looked at without waiting: a dialog that another run drives (a
// second start for one dialog) is left to it, and the wait goes on for another.
JobOutcome RunSaveJob(const SaveRequest& request, const Settings& settings,
                      const std::string& programFolder, JobWorld& world);

// True once a file is at `path`: looked at at once (a file that is there costs no wait), then
// every kSavedFilePollMs until `timeoutMs` have passed.
bool WaitForSavedFile(FileSystem& fs, Clock& clock, const std::string& path, uint32_t timeoutMs);

// The records after one save through the browser's dialog, `nameBoxText` the text last read
// from the name box: history title, the older browser's index page and the description line
// (not in method "all"), the image-mode title, the history entry. Only a save that happened is
// recorded: the file at SavedPath (for a converter, the staged page once its folder has
// settled) must be there within TimeoutMs; otherwise nothing is written and the job goes on.
// Stopped when the history page cannot be upgraded. The caller holds the locks of the target
// folder and, with History, the quick-save folder, taken before the free name was chosen.
JobOutcome AfterSave(SaveJob& job, const SaveRequest& request, JobWorld& world,
                     const std::string& nameBoxText);

// The pure rules of the job, in the order it uses them.

// The caption less its last " - Opera"; the whole caption when it holds none.
std::string PageTitleFromCaption(const std::string& caption);
// SanitizeName of the unescaped SanitizeName(pageTitle); "untitled" when that is empty.
std::string PageNameFromTitle(Codepage& codepage, const std::string& pageTitle);
// The root of the volume that holds `folder`: "C:\" for a drive path, "\\server\share\" for a
// network path; empty when it has neither.
std::string VolumeRoot(const std::string& folder);
// The method flags, AutoSave, ImageMode and OldBrowser from the request and the settings.
void SetJobFlags(SaveJob& job, const SaveRequest& request, const Settings& settings);
// The title of a history entry: the page title trimmed of name trim characters at both ends
// and unescaped; "untitled" when that is empty.
std::string HistoryTitle(Codepage& codepage, const std::string& pageTitle);

}  // namespace kembro
