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

DialogsEnd DriveSaveDialogs(SaveJob& job, TEnumData& data, const std::string& format, const std::string& url,
                            FileSystem& fs, Desktop& desktop, Clock& clock, const AfterSaveStep& afterSave,
                            const DialogClaim& claim, const SaveLock& lockSave) {
  const uint32_t browserProcess = desktop.ProcessOf(data.BrowserWindow);
  const bool allCurrent = job.MethodAll && !job.OldBrowser;

  // First wait: the browser's Save dialog in front. A dialog that another run drives (two
  // starts while one dialog shows) is left to that run, nothing sent to it: for every method
  // but "all" (whose re-find claims each dialog) the wait goes on for one that is not.
  const uint64_t firstBudget = allCurrent ? 3ull * job.TimeoutMs : job.TimeoutMs;
  uint32_t deadline = WaitDeadline(clock.TickCount(), firstBudget);
  std::string dialogCaption;
  WindowId dialog = 0;
  HeldLock claimed;
  while (dialog == 0) {
    if (IsPast(clock.TickCount(), deadline)) return DialogsEnd::TimedOut;
    dialog = ForegroundDialog(desktop, browserProcess, allCurrent, clock, dialogCaption);
    if (dialog != 0 && !job.MethodAll && claim && !(claimed = claim(dialog))) dialog = 0;
  }

  // The dialog whose Save was pressed last. Should it still be open (the browser refused the
  // save), it is not saved again, so method "all" cannot go round one dialog forever.
  WindowId pressed = 0;
  for (;;) {
    if (job.MethodAll) {
      claimed.reset();  // the dialog before, saved
      clock.Sleep(kRefindPauseMs);
      deadline = WaitDeadline(clock.TickCount(), job.TimeoutMs);
      for (;;) {
        if (IsPast(clock.TickCount(), deadline)) return DialogsEnd::TimedOut;
        clock.Sleep(kRefindPauseMs);
        dialog = FindBrowserDialog(desktop, dialogCaption, browserProcess, pressed);
        if (dialog != 0 && claim && !(claimed = claim(dialog))) dialog = 0;
        if (dialog != 0 && !job.OldBrowser) {
          if (!desktop.HotKey(dialog, AnswerBound(clock.TickCount(), deadline))) return DialogsEnd::Unanswered;
          clock.Sleep(kNudgePauseMs);
          if (!desktop.Enable(dialog, false, AnswerBound(clock.TickCount(), deadline))) return DialogsEnd::Unanswered;
          clock.Sleep(kNudgePauseMs);
          if (!desktop.Enable(dialog, true, AnswerBound(clock.TickCount(), deadline))) return DialogsEnd::Unanswered;
        }
        if (dialog != 0 && desktop.IsVisible(dialog)) break;
      }
    }

    // Every message to this dialog shares one deadline from here.
    const uint32_t answerDeadline = WaitDeadline(clock.TickCount(), job.TimeoutMs);
    const auto bound = [&] { return AnswerBound(clock.TickCount(), answerDeadline); };

    job.FileTypeIndex = FileTypeIndexFor(format, job.OldBrowser, job.FileTypeIndex);
    const WindowId saveButton = FindDialogControls(desktop, dialog, data);
    const std::optional<std::string> proposed = desktop.ControlText(data.EditBox, bound());
    if (!proposed) return DialogsEnd::Unanswered;
    const std::string& proposedName = *proposed;
    if (const auto text = NameBoxText(job, format, proposedName)) {
      if (!desktop.SetControlText(data.EditBox, *text, bound())) return DialogsEnd::Unanswered;
    }

    // A combo box notifies its own parent: where the type list lies deeper than the dialog
    // (the Common Item dialog's lies in a sink of its own), the dialog's notifications are
    // followed by the same ones to that parent, which is what takes the type there.
    const int comboId = desktop.ControlId(data.TypeCombo);
    const WindowId listParent = desktop.Parent(data.TypeCombo);
    std::vector<WindowId> notified = {dialog};
    if (listParent != 0 && listParent != dialog) notified.push_back(listParent);
    for (int index : {0, job.FileTypeIndex}) {
      if (!desktop.SelectIndex(data.TypeCombo, index, bound())) return DialogsEnd::Unanswered;
      for (WindowId window : notified) {
        if (!desktop.Command(window, comboId, kSelChange, data.TypeCombo, bound()) ||
            !desktop.Command(window, comboId, kSelEndOk, data.TypeCombo, bound())) {
          return DialogsEnd::Unanswered;
        }
      }
    }
    if (!job.AutoSave) return DialogsEnd::Done;  // left to the user

    // The free name is chosen, and its file awaited and recorded, under the locks of the
    // folders it touches, so that a second run for the same folder waits and then takes the
    // next free name instead of the one this save has not written yet.
    if (lockSave && !lockSave()) return DialogsEnd::LockNotHad;

    if (job.OldBrowser && !job.MethodAll) {
      if (!job.TextName.empty()) job.PageName = job.TextName;
      job.TargetFolder = MakeFilesFolder(fs, job.TargetFolder, job.PageName);
    }

    std::string nameBoxText = proposedName;
    std::string name = job.PageName;
    if (RereadsNameBox(proposedName, job.DefaultExtension)) {
      const std::optional<std::string> reread = desktop.ControlText(data.EditBox, bound());
      if (!reread) return DialogsEnd::Unanswered;
      nameBoxText = *reread;
      name = nameBoxText;
    }
    name = CleanFileName(NameWithExtension(job, CurrentName(job, name), url));
    job.PageName = name;
    if (DropsConverter(name)) job.Converter.clear();
    job.SavedPath = SavePath(fs, job, name);
    // No Save dialog can save at a longer path, and one may not even answer the press: the
    // dialog is left as prepared, nothing is recorded, and the job ends as after a wait.
    if (Utf16Length(job.SavedPath) > kMaxFilePathLength) return DialogsEnd::TimedOut;

    if (!desktop.SetControlText(data.EditBox, job.SavedPath, bound())) return DialogsEnd::Unanswered;
    clock.Sleep(kBeforeSavePressMs);
    // The press is a save in progress until it is answered: the browser writes the page, or
    // asks something, while it handles it. It gets the whole time-out of its own, and a press
    // still unanswered then goes on to AfterSave as an answered one does, whose wait for the
    // saved file tells whether the save happened; no further message is sent to a dialog
    // that keeps the press.
    const uint32_t pressedAt = clock.TickCount();
    const bool answered =
        saveButton == 0 || desktop.Click(saveButton, AnswerBound(pressedAt, WaitDeadline(pressedAt, job.TimeoutMs)));
    pressed = dialog;
    if (!afterSave(nameBoxText)) return DialogsEnd::Stopped;
    if (!answered) return DialogsEnd::Unanswered;

    if (!job.MethodAll) return DialogsEnd::Done;
  }
}

}  // namespace kembro
