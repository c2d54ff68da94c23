#include "job/save_job.h"

#include <map>
#include <optional>
#include <vector>

#include "app/folder_setting.h"
#include "convert/convert_staged_page.h"
#include "convert/staging.h"
#include "browser/save_dialog_driver.h"
#include "paths/names.h"
#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "platform/lock_names.h"
#include "platform/record_names.h"
#include "records/description_list.h"
#include "records/frameset_index.h"
#include "records/history_page.h"

namespace kembro {
namespace {

JobOutcome Stopped(const std::string& message) { return {JobEnd::Stopped, message}; }
// A folder's lock not had while another run could hold it: the user is told that the page was
// not saved.
JobOutcome LockNotHad() { return Stopped(kFolderBusyText); }

// The locks of the folders that one step of the job writes into (empty texts skipped), each
// taken once and in the order of their names, so that two runs that need the same two never
// wait for each other; all within one FolderLockWaitMs, each wait given what is left of it.
// Nothing when one was not had in that time: none is held then, and the step writes nothing.
std::optional<std::vector<HeldLock>> LockFolders(const SaveJob& job, JobWorld& world,
                                                 const std::vector<std::string>& folders) {
  // One folder per lock name, in the order of the names.
  std::map<std::string, std::string> byName;
  for (const std::string& folder : folders) {
    if (!folder.empty()) byName.emplace(FolderLockName(folder), folder);
  }
  const uint32_t deadline = WaitDeadline(world.clock.TickCount(), FolderLockWaitMs(job.TimeoutMs));
  std::vector<HeldLock> held;
  for (const auto& [name, folder] : byName) {
    const uint32_t now = world.clock.TickCount();
    HeldLock lock = LockFolder(world.locks, folder, IsPast(now, deadline) ? 0 : deadline - now);
    if (!lock) return std::nullopt;
    held.push_back(std::move(lock));
  }
  return held;
}

bool IsBrowserSavedFormat(const std::string& format) {
  return format == "htm" || format == "html" || format == "mht" || format == "txt";
}

// The history entry, under the quick-save folder's lock (LockFolders); false when it is not in
// the page (the page could not be upgraded, read or replaced), which stops the job. An entry in
// the page goes into the index of saved pages as the page shows it; the index is a cache, and
// how it fares changes nothing of the save.
bool RecordInHistory(SaveJob& job, const SaveRequest& request, JobWorld& world, const std::string& title,
                     bool methodIsAll) {
  if (!job.History) return true;
  const HistoryEntry entry{
      .title = title, .savedPath = job.SavedPath, .address = request.url, .methodIsAll = methodIsAll};
  const HistoryEnvironment now = world.host.HistoryNow();
  if (AddHistoryEntry(world.fs, now, entry, job.QuickSaveFolder, job.ReverseOrder) != HistoryResult::Recorded) {
    return false;
  }
  world.index.Record(job.QuickSaveFolder,
                     {job.SavedPath, ShownTitle(entry), ShownAddress(entry.address, entry.title), now.date, now.time},
                     kIndexBudgetMs);
  return true;
}

// Brings the browser window to the front for the capture: restored when minimised, asked to
// the front and polled until it is there, all within 2 x TimeoutMs (each act given what is left
// of that, at least kLeastAnswerMs), then given 500 ms to paint. Nothing happens when it is in
// front already and shown; a minimised window can stay the foreground window, and its capture
// would be no picture of the page. False, at once, when the browser leaves the restore or the
// raise unanswered (its thread hangs): nothing more is asked of it.
bool BringToFront(const SaveJob& job, WindowId browser, Desktop& desktop, Clock& clock) {
  if (desktop.Foreground() == browser && !desktop.IsMinimized(browser)) return true;
  const uint32_t deadline = WaitDeadline(clock.TickCount(), 2ull * job.TimeoutMs);
  if (desktop.IsMinimized(browser) && !desktop.Restore(browser, AnswerBound(clock.TickCount(), deadline))) {
    return false;
  }
  if (!desktop.SetForeground(browser, AnswerBound(clock.TickCount(), deadline))) return false;
  while (desktop.Foreground() != browser && !IsPast(clock.TickCount(), deadline)) clock.Sleep(kForegroundPollMs);
  clock.Sleep(kForegroundSettleMs);
  return true;
}

JobOutcome SnapshotBranch(SaveJob& job, TEnumData& data, const SaveRequest& request, JobWorld& world) {
  const WindowId capture = job.MethodAll ? data.BrowserWindow : FindSnapshotWindow(world.desktop, data);
  // A browser that hangs is no picture: the job ends as a wait that runs out, nothing written.
  if (!BringToFront(job, data.BrowserWindow, world.desktop, world.clock)) return {JobEnd::TimedOut, ""};
  if (!job.TextName.empty()) job.PageName = job.TextName;
  if (job.AutoSave && !job.MethodAll) {
    // The free name chosen, the picture written and the records made under the folders' locks.
    const auto locks = LockFolders(job, world, {job.TargetFolder, job.History ? job.QuickSaveFolder : ""});
    if (!locks) return LockNotHad();
    job.SavedPath = UniqueFileName(world.fs, job.TargetFolder + job.PageName + ".png");
    RemoveLeftoverTemporaries(world.fs, job.SavedPath);
    // Only a picture that was written is recorded.
    if (!world.host.SnapshotWindow(capture, job.SavedPath, false)) return {};
    if (!RecordInHistory(job, request, world, job.PageName, false)) return Stopped(kHistoryUpgradeFailedText);
    if (job.Description && !AddDescription(world.fs, world.codepage, job.SavedPath, request.url, false)) {
      return Stopped(kHistoryUpgradeFailedText);
    }
    return {};
  }
  const auto chosen = world.host.AskSavePath(data.BrowserWindow, kSnapshotFilter, job.PageName + ".png");
  if (!chosen) return {};
  world.clock.Sleep(kAfterOwnDialogMs);
  world.host.SnapshotWindow(capture, *chosen, job.MethodAll);
  return {};
}

JobOutcome PageFileBranch(SaveJob& job, const TEnumData& data, const SaveRequest& request, JobWorld& world) {
  const std::string& pageFile = request.argument;
  if (!job.TextName.empty()) job.PageName = job.TextName;
  JobOutcome outcome;
  // The page file is the only copy of the page until a copy of it is made: it is kept when
  // the copy fails, and then nothing is recorded.
  bool keep = false;
  if (job.AutoSave) {
    // The free name chosen, the copy made (never over a file) and the records written under the
    // folders' locks; without them the page file stays, uncopied.
    const auto locks = LockFolders(job, world, {job.TargetFolder, job.History ? job.QuickSaveFolder : ""});
    if (!locks) return LockNotHad();
    const std::optional<std::string> copy =
        CopyToFreeName(world.fs, pageFile, job.TargetFolder + job.PageName + ".html");
    if (copy) {
      job.SavedPath = *copy;
      if (!RecordInHistory(job, request, world, job.PageName, job.MethodAll)) {
        outcome = Stopped(kHistoryUpgradeFailedText);
      } else if (job.Description && !AddDescription(world.fs, world.codepage, job.SavedPath, request.url, false)) {
        outcome = Stopped(kHistoryUpgradeFailedText);
      }
    } else {
      keep = true;
    }
  } else if (const auto chosen = world.host.AskSavePath(data.BrowserWindow, kPageFileFilter, job.PageName + ".html")) {
    // Chosen as the page file itself, the copy would be the file that is deleted next.
    // The copy is whole or gone, and not read-only (CopyWhole).
    keep = LowerCaseAscii(*chosen) == LowerCaseAscii(pageFile) || !CopyWhole(world.fs, pageFile, *chosen, true);
  }
  if (!keep) world.fs.Delete(pageFile);
  return outcome;
}

}  // namespace

uint64_t FolderLockWaitMs(uint32_t timeoutMs) { return 5ull * timeoutMs + kRecordsHoldMs; }

std::string PageTitleFromCaption(const std::string& caption) {
  const size_t at = LastPosition(kCaptionSuffix, caption);
  return at == std::string::npos ? caption : caption.substr(0, at);
}

std::string PageNameFromTitle(Codepage& codepage, const std::string& pageTitle) {
  const std::string name = SanitizeName(codepage.UnescapeUrl(SanitizeName(pageTitle)));
  return name.empty() ? kUntitledName : name;
}

std::string VolumeRoot(const std::string& folder) {
  std::string root = folder.substr(0, RootLength(folder));
  if (root.empty()) return root;
  if (root.back() != '\\') root += '\\';
  return root;
}

void SetJobFlags(SaveJob& job, const SaveRequest& request, const Settings& settings) {
  const std::string& m = request.method;
  job.MethodSimple = m == "simple";
  job.MethodAll = m == "all";
  job.MethodFolder = m == "folder";
  job.MethodFolderTime = m == "folder-time";
  job.MethodFolderName = m == "folder-name";
  job.AutoSave = m == "quick" || job.MethodFolder || job.MethodFolderTime || job.MethodFolderName || job.MethodAll;
  job.ImageMode = (request.format == "img" || request.format == "imgs") && !job.MethodAll;
  job.OldBrowser = settings.OperaVersion < 9 && request.converter.empty() && !job.ImageMode;
}

std::string HistoryTitle(Codepage& codepage, const std::string& pageTitle) {
  const std::string title = codepage.UnescapeUrl(TrimNameLeft(TrimNameRight(pageTitle)));
  return title.empty() ? kUntitledName : title;
}

bool WaitForSavedFile(FileSystem& fs, Clock& clock, const std::string& path, uint32_t timeoutMs) {
  const uint32_t deadline = WaitDeadline(clock.TickCount(), timeoutMs);
  for (;;) {
    if (FileExists(fs, path)) return true;
    if (IsPast(clock.TickCount(), deadline)) return false;
    clock.Sleep(kSavedFilePollMs);
  }
}

JobOutcome AfterSave(SaveJob& job, const SaveRequest& request, JobWorld& world, const std::string& nameBoxText) {
  std::string title = HistoryTitle(world.codepage, job.PageTitle);
  if (!job.Converter.empty()) {
    const ConvertRequest conversion{job.StagingFolder, job.TargetFolder, job.Converter, job.ProgramFolder,
                                    job.TimeoutMs,     job.MethodAll,    job.TextName,  job.ChmOptions,
                                    job.IsiloOptions};
    const ConvertSeams seams{world.fs, world.clock, world.converterRun, world.codepage};
    // The settle wait is the wait for the staged page; without it there is nothing to convert
    // and nothing to record, and a staging folder left empty is removed.
    WaitForStagingToSettle(seams, conversion);
    if (!FileExists(world.fs, job.SavedPath)) {
      if (FolderTreeSize(world.fs, job.StagingFolder) == 0) world.fs.RemoveFolder(job.StagingFolder);
      return {};
    }
    job.SavedPath = ConvertSettledPage(seams, conversion, job.PageName, title);
  } else if (!WaitForSavedFile(world.fs, world.clock, job.SavedPath, job.TimeoutMs)) {
    return {};  // the browser saved nothing there: nothing is recorded
  }
  bool described = true;
  if (!job.MethodAll) {
    if (job.OldBrowser) WriteFramesetIndex(world.fs, world.codepage, job.SavedPath, request.url);
    if (job.Description) {
      described = AddDescription(world.fs, world.codepage, job.SavedPath, request.url, job.OldBrowser);
    }
  }
  if (job.ImageMode) title = nameBoxText + " (" + title + ")";
  // A description line that could not be written is told once the history has its entry.
  if (!RecordInHistory(job, request, world, title, job.MethodAll) || !described) {
    return Stopped(kHistoryUpgradeFailedText);
  }
  return {};
}

JobOutcome RunSaveJob(const SaveRequest& request, const Settings& settings, const std::string& programFolder,
                      JobWorld& world) {
  SaveJob job;
  TEnumData data;
  job.QuickSaveFolder = WithTrailingBackslash(settings.QuickSaveFolder);
  job.TargetFolder = job.QuickSaveFolder;
  job.Converter = request.converter;
  job.ProgramFolder = programFolder;
  job.ChmOptions = settings.ChmOptions;
  job.IsiloOptions = settings.IsiloOptions;
  job.History = settings.History;
  job.Description = settings.Description;
  job.ReverseOrder = settings.ReverseOrder;

  // The browser window to save from: with CheckParent, one of the process that started this run;
  // without a window there is nothing to save.
  data.ProcessId = settings.CheckParent ? GetParentProcessId(world.desktop) : 0;
  FindBrowserWindow(world.desktop, data);
  if (data.BrowserWindow == 0) return Stopped(kWindowNotFoundText);

  // Free space on the quick-save folder's volume; a failed query counts as none, and with too
  // little the user decides whether to go on.
  const std::string root = VolumeRoot(job.QuickSaveFolder);
  const uint64_t freeBytes = root.empty() ? 0 : world.fs.FreeBytes(root).value_or(0);
  if (freeBytes < kMinFreeBytes && !world.host.ConfirmLowFreeSpace(kLowFreeSpaceText)) return {JobEnd::Cancelled, ""};

  // The page title from the browser's caption, and the file name made from it.
  job.PageTitle = PageTitleFromCaption(world.desktop.Text(data.BrowserWindow));
  data.Title = job.PageTitle;
  job.PageName = PageNameFromTitle(world.codepage, job.PageTitle);

  // A request from the command line comes with the browser's Save dialog opening already; a
  // data: request does not, so for the formats the browser saves, Ctrl+S opens the dialog.
  job.DataRequest = request.source == RequestSource::DataAddress;
  if (job.DataRequest && IsBrowserSavedFormat(request.format)) SendPageKeystroke(world.desktop, world.clock);

  // The method's flags, the name the text option gives and the wait for each dialog. An image
  // goes to the image folder as ".jpg" unless its dialog says otherwise; for "imgs" a Ctrl+click
  // on the image opens that dialog, and the wait is halved.
  SetJobFlags(job, request, settings);
  job.TextName = SanitizeName(request.text);
  job.TimeoutMs = static_cast<uint32_t>(settings.TimeOut) * 1000u;
  if (job.ImageMode) {
    job.TargetFolder = WithTrailingBackslash(settings.ImageFolder);
    job.DefaultExtension = ".jpg";
    job.FileTypeIndex = 0;
    if (request.format == "imgs") {
      SendImageClick(world.desktop, world.clock);
      job.TimeoutMs /= 2;
    }
  } else {
    job.DefaultExtension = ".htm";
    job.FileTypeIndex = 2;
  }
  const std::string settingsFolder = job.TargetFolder;

  // The path option, relative to the folder chosen so far; one that expands into a device
  // namespace leaves the folder as it is.
  if (!request.path.empty()) {
    if (const auto folder = ExpandPathOption(request.path, job.TargetFolder, world.environment)) {
      job.TargetFolder = WithTrailingBackslash(*folder);
    }
  }

  // The subfolder that the method adds: one named from the page's address ("folder"), the
  // local time ("folder-time"), or the page name ("folder-name"; the text option, when given,
  // names the folder instead, and no longer the file).
  if (job.MethodFolder && !request.url.empty()) {
    // A host that sanitising empties names no subfolder: "\" alone would double the
    // separator, and the history link would then start at the drive's root.
    const std::string subfolder = FolderNameFromAddress(request.url);
    if (subfolder != "\\") job.TargetFolder += subfolder;
  } else if (job.MethodFolderTime) {
    job.TargetFolder += world.host.LocalTimeStamp() + "\\";
  } else if (job.MethodFolderName) {
    if (!job.TextName.empty()) {
      job.PageName = job.TextName;
      job.TextName.clear();
    }
    job.TargetFolder += WithTrailingBackslash(job.PageName);
  }
  // No folder the request names takes the name of a record file that it would stand in for.
  job.TargetFolder = FolderBesideRecords(job.TargetFolder, settingsFolder);

  // The target folder is made when it is missing; a failure shows later as a save that did not
  // happen.
  if (!world.fs.IsFolder(job.TargetFolder)) CreateFolderTree(world.fs, job.TargetFolder);

  // The format decides who writes the file: the window's snapshot ("png"), a copy of the
  // browser's page file ("phf"), or the browser itself through its Save dialog, recorded after
  // each Save press.
  if (request.format == "png") return SnapshotBranch(job, data, request, world);
  if (request.format == "phf") return PageFileBranch(job, data, request, world);
  // Each dialog save holds the locks of the folders it names a file in and records into, from
  // the choice of its name to the end of its records. The description list lies in the target
  // folder (the older browser's too, beside its "_files" folder), the history in the quick-save
  // folder.
  JobOutcome outcome;
  std::optional<std::vector<HeldLock>> saveLocks;
  const DialogsEnd end = DriveSaveDialogs(
      job, data, request.format, request.url, world.fs, world.desktop, world.clock,
      [&](const std::string& nameBoxText) {
        outcome = AfterSave(job, request, world, nameBoxText);
        saveLocks.reset();
        return outcome.end == JobEnd::Done;
      },
      [&](WindowId dialog) { return world.locks.Acquire(DialogLockName(dialog), 0); },
      [&] {
        saveLocks.reset();
        saveLocks = LockFolders(job, world, {job.TargetFolder, job.History ? job.QuickSaveFolder : ""});
        return saveLocks.has_value();
      });
  if (end == DialogsEnd::LockNotHad) return LockNotHad();
  // A dialog that stops answering ends the job as a wait that runs out does.
  if (end == DialogsEnd::TimedOut || end == DialogsEnd::Unanswered) return {JobEnd::TimedOut, ""};
  return outcome;
}

}  // namespace kembro
