#include "browser/save_dialog_driver.h"

#include <algorithm>

#include "convert/staging.h"
#include "paths/names.h"
#include "paths/paths.h"
#include "paths/utf8.h"
#include "platform/file_helpers.h"

namespace kembro {
namespace {

constexpr size_t kFilesFolderNameChars = 64;  // UTF-16 units

// The first visible foreground "#32770" of the browser's process, looked at once.
WindowId ForegroundDialog(Desktop& desktop, uint32_t browserProcess, bool allCurrent, Clock& clock,
                          std::string& caption) {
  clock.Sleep(kFirstPollMs);
  const WindowId window = desktop.Foreground();
  const std::string className = CutToWindowTextBuffer(desktop.ClassName(window));
  caption = CutToWindowTextBuffer(desktop.Text(window));
  if (allCurrent) clock.Sleep(kFirstPollAllExtraMs);
  if (window == 0 || !desktop.IsVisible(window) || className != kDialogClass || desktop.Foreground() != window) {
    return 0;
  }
  // Another program's box or Save dialog in front is never typed into.
  if (desktop.ProcessOf(window) != browserProcess) return 0;
  return window;
}

// FindWindowW("#32770", caption) among the windows of the browser's process only, `passedOver`
// excepted.
WindowId FindBrowserDialog(Desktop& desktop, const std::string& caption, uint32_t browserProcess,
                           WindowId passedOver) {
  for (WindowId window : desktop.TopLevelWindows()) {
    if (window == passedOver || desktop.ProcessOf(window) != browserProcess) continue;
    if (desktop.ClassName(window) != kDialogClass) continue;
    if (CutToWindowTextBuffer(desktop.Text(window)) == caption) return window;
  }
  return 0;
}

// The older browser's "_files" folder: the first free candidate, made (one level).
std::string MakeFilesFolder(FileSystem& fs, const std::string& targetFolder, const std::string& pageName) {
  unsigned n = 0;
  std::string folder = FilesFolderCandidate(targetFolder, pageName, n);
  // A file of that name takes the name as much as a folder does: the folder could not be made.
  while (fs.Exists(folder)) folder = FilesFolderCandidate(targetFolder, pageName, ++n);
  fs.CreateFolder(folder);
  return folder;
}

// Where the browser is told to save: with a converter, the staged page in a fresh staging
// folder inside the target folder (kept in the job for the conversion); else the clean name,
// made unique, in the target folder.
std::string SavePath(FileSystem& fs, SaveJob& job, const std::string& cleanName) {
  if (!job.Converter.empty()) {
    const Staging staging = PrepareStaging(fs, job.TargetFolder);
    job.StagingFolder = staging.folder;
    return staging.dialogPath;
  }
  return UniqueFileName(fs, job.TargetFolder + cleanName);
}

}  // namespace

uint32_t WaitDeadline(uint32_t now, uint64_t budgetMs) {
  return now + static_cast<uint32_t>(std::min<uint64_t>(budgetMs, 0x7FFFFFFFu));
}

uint32_t AnswerBound(uint32_t now, uint32_t deadline) {
  const int32_t left = static_cast<int32_t>(deadline - now);
  return left > static_cast<int32_t>(kLeastAnswerMs) ? static_cast<uint32_t>(left) : kLeastAnswerMs;
}

void SendPageKeystroke(Desktop& desktop, Clock& clock) {
  clock.Sleep(kInputPauseMs);
  if (!desktop.IsKeyDown(InputKey::Control)) desktop.SendInput(InputKey::Control, false);
  if (!desktop.IsKeyDown(InputKey::S)) desktop.SendInput(InputKey::S, false);
  clock.Sleep(kInputPauseMs);
  desktop.SendInput(InputKey::S, true);
  desktop.SendInput(InputKey::Control, true);
}

void SendImageClick(Desktop& desktop, Clock& clock) {
  clock.Sleep(kInputPauseMs);
  if (!desktop.IsKeyDown(InputKey::Control)) desktop.SendInput(InputKey::Control, false);
  if (!desktop.IsKeyDown(InputKey::LeftButton)) desktop.SendInput(InputKey::LeftButton, false);
  clock.Sleep(kInputPauseMs);
  desktop.SendInput(InputKey::LeftButton, true);
  desktop.SendInput(InputKey::Control, true);
}

int FileTypeIndexFor(const std::string& format, bool oldBrowser, int current) {
  if (format == "htm") return 0;
  if (format == "html") return 1;
  if (format == "mht") return 2;
  if (format == "txt") return oldBrowser ? 2 : 3;
  return current;
}

std::string TypeExtension(int fileTypeIndex, const std::string& defaultExtension, bool oldBrowser) {
  switch (fileTypeIndex) {
    case 0: return defaultExtension;
    case 1: return ".html";
    case 2: return oldBrowser ? ".txt" : ".mht";
    case 3: return ".txt";
    default: return "";
  }
}

std::optional<std::string> NameBoxText(const SaveJob& job, const std::string& format,
                                       const std::string& proposedName) {
  if (job.MethodSimple && !job.TextName.empty()) return DotsToUnderscores(job.TextName);
  const std::string pageName = DotsToUnderscores(job.PageName);
  if (proposedName.empty() || proposedName == job.DefaultExtension) return pageName;
  if (job.OldBrowser && job.MethodSimple && job.PageTitle.find(proposedName) == std::string::npos) return pageName;
  if (job.MethodSimple && NeedsRenaming(proposedName)) return pageName;
  if (!job.OldBrowser && ExtensionMismatch(proposedName, format)) {
    return DotsToUnderscores(SanitizeName(NameWithoutExtension(proposedName)));
  }
  return std::nullopt;
}

std::string FilesFolderCandidate(const std::string& targetFolder, const std::string& pageName, unsigned n) {
  const std::string base = targetFolder + TrimNameRight(CutToUtf16Units(pageName, kFilesFolderNameChars));
  return n == 0 ? base + "_files\\" : base + "_" + std::to_string(n) + "_files\\";
}

bool RereadsNameBox(const std::string& proposedName, const std::string& defaultExtension) {
  return !proposedName.empty() && proposedName != defaultExtension;
}

std::string CurrentName(const SaveJob& job, const std::string& nameBoxOrPageName) {
  if (!job.TextName.empty() && (!job.OldBrowser || job.MethodAll)) return job.TextName;
  return nameBoxOrPageName;
}

std::string NameWithExtension(const SaveJob& job, const std::string& name, const std::string& url) {
  const std::string own = FileExtension(name);
  if (IsPageExtension(own) || IsMediaExtension(own)) return name;
  const std::string address = job.MethodAll ? std::string() : FileExtension(url);
  if (IsMediaExtension(address)) return name + address;
  return name + TypeExtension(job.FileTypeIndex, job.DefaultExtension, job.OldBrowser);
}

std::string CleanFileName(const std::string& name) {
  std::string ext = FileExtension(name);
  std::string base = SanitizeName(DropLastChars(name, ext.size()));
  if (base.empty()) base = kUntitledName;
  for (char& c : ext) {
    if (IsForbiddenNameChar(c)) c = '_';
  }
  return base + ext;
}

bool DropsConverter(const std::string& cleanName) { return !IsPageExtension(FileExtension(cleanName)); }

namespace {

// One run over the dialogs: what every step reads, and what one step hands to the next.
struct DialogRun {
  SaveJob& job;
  TEnumData& data;
  const std::string& format;
  const std::string& url;
  FileSystem& fs;
  Desktop& desktop;
  Clock& clock;
  const DialogClaim& claim;
  const uint32_t browserProcess;
  const bool allCurrent;  // method "all" with the current browser

  // The first dialog's caption, which method "all" finds every later dialog by.
  std::string dialogCaption;
  // The dialog being handled, and its claim while it is handled.
  WindowId dialog = 0;
  HeldLock claimed;
  // The dialog whose Save was pressed last. Should it still be open (the browser refused the
  // save), it is not saved again, so method "all" cannot go round one dialog forever.
  WindowId pressed = 0;
  // The handled dialog's Save button (0: none found), and the one deadline that every message
  // to it before the press shares.
  WindowId saveButton = 0;
  uint32_t answerDeadline = 0;
  // The name box's text as the browser proposed it, and as it was last read before the press.
  std::string proposedName;
  std::string nameBoxText;

  // The bound of a message sent now to the handled dialog, before the press.
  uint32_t Bound() const { return AnswerBound(clock.TickCount(), answerDeadline); }
};

// How a step left the run: empty when the run goes on to the next step, else how it ended.
using StepEnd = std::optional<DialogsEnd>;

// The first wait: the browser's Save dialog in front, polled within job.TimeoutMs (three times
// that in method "all" with the current browser); its caption kept. A dialog that another run
// drives (two starts while one dialog shows) is left to that run, nothing sent to it: for every
// method but "all" (whose re-find claims each dialog) the wait goes on for one that is not.
// Nothing is sent to any dialog here. TimedOut when none came.
StepEnd WaitForFirstDialog(DialogRun& run) {
  const uint64_t firstBudget = run.allCurrent ? 3ull * run.job.TimeoutMs : run.job.TimeoutMs;
  const uint32_t deadline = WaitDeadline(run.clock.TickCount(), firstBudget);
  while (run.dialog == 0) {
    if (IsPast(run.clock.TickCount(), deadline)) return DialogsEnd::TimedOut;
    run.dialog = ForegroundDialog(run.desktop, run.browserProcess, run.allCurrent, run.clock, run.dialogCaption);
    if (run.dialog != 0 && !run.job.MethodAll && run.claim && !(run.claimed = run.claim(run.dialog))) run.dialog = 0;
  }
  return std::nullopt;
}

// Method "all"'s next dialog: the claim of the one before (saved) let go, then, within
// job.TimeoutMs, the first claimed and visible dialog of the browser's process with the first
// dialog's caption, the one pressed last excepted. The current browser's dialog is nudged
// as it is found (SC_HOTKEY, then disabled and enabled, kNudgePauseMs apart), each message
// given at most what is left of the re-find. TimedOut when none came (the normal end of method
// "all"), Unanswered when a nudge was not answered, nothing sent after it.
StepEnd RefindNextDialog(DialogRun& run) {
  run.claimed.reset();
  run.clock.Sleep(kRefindPauseMs);
  const uint32_t deadline = WaitDeadline(run.clock.TickCount(), run.job.TimeoutMs);
  const auto bound = [&] { return AnswerBound(run.clock.TickCount(), deadline); };
  for (;;) {
    if (IsPast(run.clock.TickCount(), deadline)) return DialogsEnd::TimedOut;
    run.clock.Sleep(kRefindPauseMs);
    run.dialog = FindBrowserDialog(run.desktop, run.dialogCaption, run.browserProcess, run.pressed);
    if (run.dialog != 0 && run.claim && !(run.claimed = run.claim(run.dialog))) run.dialog = 0;
    if (run.dialog != 0 && !run.job.OldBrowser) {
      if (!run.desktop.HotKey(run.dialog, bound())) return DialogsEnd::Unanswered;
      run.clock.Sleep(kNudgePauseMs);
      if (!run.desktop.Enable(run.dialog, false, bound())) return DialogsEnd::Unanswered;
      run.clock.Sleep(kNudgePauseMs);
      if (!run.desktop.Enable(run.dialog, true, bound())) return DialogsEnd::Unanswered;
    }
    if (run.dialog != 0 && run.desktop.IsVisible(run.dialog)) return std::nullopt;
  }
}

// The dialog to handle and its controls: in method "all" the next dialog re-found
// (RefindNextDialog); in every method the answer deadline started (job.TimeoutMs from here),
// then the name box and the type list found into `data` and the Save button kept.
StepEnd FindDialogAndControls(DialogRun& run) {
  if (run.job.MethodAll) {
    if (const StepEnd end = RefindNextDialog(run)) return end;
  }
  run.answerDeadline = WaitDeadline(run.clock.TickCount(), run.job.TimeoutMs);
  run.saveButton = FindDialogControls(run.desktop, run.dialog, run.data);
  return std::nullopt;
}

// The file type chosen: the name box read (the browser's proposed name, kept) and given
// NameBoxText's text when there is one, then the type list set to index 0 and then to
// job.FileTypeIndex (FileTypeIndexFor the format), each selection followed by CBN_SELCHANGE
// and CBN_SELENDOK. Unanswered at the first message left unanswered, nothing sent after it.
StepEnd ChooseType(DialogRun& run) {
  run.job.FileTypeIndex = FileTypeIndexFor(run.format, run.job.OldBrowser, run.job.FileTypeIndex);
  const std::optional<std::string> proposed = run.desktop.ControlText(run.data.EditBox, run.Bound());
  if (!proposed) return DialogsEnd::Unanswered;
  run.proposedName = *proposed;
  if (const auto text = NameBoxText(run.job, run.format, run.proposedName)) {
    if (!run.desktop.SetControlText(run.data.EditBox, *text, run.Bound())) return DialogsEnd::Unanswered;
  }

  // A combo box notifies its own parent: where the type list lies deeper than the dialog
  // (the Common Item dialog's lies in a sink of its own), the dialog's notifications are
  // followed by the same ones to that parent, which is what takes the type there.
  const int comboId = run.desktop.ControlId(run.data.TypeCombo);
  const WindowId listParent = run.desktop.Parent(run.data.TypeCombo);
  std::vector<WindowId> notified = {run.dialog};
  if (listParent != 0 && listParent != run.dialog) notified.push_back(listParent);
  for (int index : {0, run.job.FileTypeIndex}) {
    if (!run.desktop.SelectIndex(run.data.TypeCombo, index, run.Bound())) return DialogsEnd::Unanswered;
    for (WindowId window : notified) {
      if (!run.desktop.Command(window, comboId, kSelChange, run.data.TypeCombo, run.Bound()) ||
          !run.desktop.Command(window, comboId, kSelEndOk, run.data.TypeCombo, run.Bound())) {
        return DialogsEnd::Unanswered;
      }
    }
  }
  return std::nullopt;
}

// The path to save at, chosen and typed into the name box. The name is the re-read name box
// (the browser may have changed the extension on the type change; RereadsNameBox) or the page
// name, through CurrentName, NameWithExtension and CleanFileName, and becomes job.PageName;
// the path (SavePath) goes into job.SavedPath, and the converter is dropped for a name that
// leaves it out. The older browser's single save first gets its "_files" folder, made, as
// its target folder. The caller holds the save's locks, so that the free name stays free.
// TimedOut for a path longer than a file path can be, nothing typed; Unanswered when the name
// box did not answer.
StepEnd ChoosePath(DialogRun& run) {
  SaveJob& job = run.job;
  if (job.OldBrowser && !job.MethodAll) {
    if (!job.TextName.empty()) job.PageName = job.TextName;
    job.TargetFolder = MakeFilesFolder(run.fs, job.TargetFolder, job.PageName);
  }

  run.nameBoxText = run.proposedName;
  std::string name = job.PageName;
  if (RereadsNameBox(run.proposedName, job.DefaultExtension)) {
    const std::optional<std::string> reread = run.desktop.ControlText(run.data.EditBox, run.Bound());
    if (!reread) return DialogsEnd::Unanswered;
    run.nameBoxText = *reread;
    name = run.nameBoxText;
  }
  name = CleanFileName(NameWithExtension(job, CurrentName(job, name), run.url));
  job.PageName = name;
  if (DropsConverter(name)) job.Converter.clear();
  job.SavedPath = SavePath(run.fs, job, name);
  // No Save dialog can save at a longer path, and one may not even answer the press: the
  // dialog is left as prepared, nothing is recorded, and the job ends as after a wait.
  if (Utf16Length(job.SavedPath) > kMaxFilePathLength) return DialogsEnd::TimedOut;

  if (!run.desktop.SetControlText(run.data.EditBox, job.SavedPath, run.Bound())) return DialogsEnd::Unanswered;
  return std::nullopt;
}

// Save pressed, kBeforeSavePressMs after the path was typed (a dialog without a Save button
// is pressed nothing and counts as answered), then `afterSave` called with the name box's last
// text, answered or not. Stopped when `afterSave` stops the job, else Unanswered for a press
// left unanswered, else Done for every method but "all"; empty when method "all" goes on.
StepEnd PressSave(DialogRun& run, const AfterSaveStep& afterSave) {
  run.clock.Sleep(kBeforeSavePressMs);
  // The press is a save in progress until it is answered: the browser writes the page, or
  // asks something, while it handles it. It gets the whole time-out of its own, and a press
  // still unanswered then goes on to AfterSave as an answered one does, whose wait for the
  // saved file tells whether the save happened; no further message is sent to a dialog that
  // keeps the press.
  const uint32_t pressedAt = run.clock.TickCount();
  const bool answered = run.saveButton == 0 ||
                        run.desktop.Click(run.saveButton,
                                          AnswerBound(pressedAt, WaitDeadline(pressedAt, run.job.TimeoutMs)));
  run.pressed = run.dialog;
  if (!afterSave(run.nameBoxText)) return DialogsEnd::Stopped;
  if (!answered) return DialogsEnd::Unanswered;
  if (!run.job.MethodAll) return DialogsEnd::Done;
  return std::nullopt;
}

}  // namespace

DialogsEnd DriveSaveDialogs(SaveJob& job, TEnumData& data, const std::string& format, const std::string& url,
                            FileSystem& fs, Desktop& desktop, Clock& clock, const AfterSaveStep& afterSave,
                            const DialogClaim& claim, const SaveLock& lockSave) {
  const uint32_t browserProcess = desktop.ProcessOf(data.BrowserWindow);
  const bool allCurrent = job.MethodAll && !job.OldBrowser;
  DialogRun run{job, data, format, url, fs, desktop, clock, claim, browserProcess, allCurrent};
  if (const StepEnd end = WaitForFirstDialog(run)) return *end;
  for (;;) {
    if (const StepEnd end = FindDialogAndControls(run)) return *end;
    if (const StepEnd end = ChooseType(run)) return *end;
    if (!job.AutoSave) return DialogsEnd::Done;  // left to the user
    // The free name is chosen, and its file awaited and recorded, under the locks of the
    // folders it touches, so that a second run for the same folder waits and then takes the
    // next free name instead of the one this save has not written yet.
    if (lockSave && !lockSave()) return DialogsEnd::LockNotHad;
    if (const StepEnd end = ChoosePath(run)) return *end;
    if (const StepEnd end = PressSave(run, afterSave)) return *end;
  }
}

}  // namespace kembro
