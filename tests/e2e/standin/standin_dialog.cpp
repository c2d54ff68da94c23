/*
 * Runs one modal Save dialog at a time on the calling thread and lets other code on that thread
 * reach it meanwhile. The run's state lives on the stack of RunSaveDialog and is published through
 * SetShownDialog for just as long as the layout's function runs. The idle notice, the handle
 * lookup and the closing of boxes all go through that pointer, and do nothing when it is null.
 */
#include "standin/standin_dialog.h"

#include <cstdio>
#include <optional>

#include "standin/standin_answer_clock.h"
#include "standin/standin_explorer_dialog.h"
#include "standin/standin_modern_dialog.h"
#include "standin/standin_open_dialog.h"
#include "standin/standin_text.h"
#include "support/window_texts_win32.h"

namespace kembro::standin {
namespace {

struct BoxSearch {
  HWND owner;
  HWND found = nullptr;
};

BOOL CALLBACK NoteOwnedBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  // "#32770" is the window class of system dialogs and message boxes; the owner test keeps out the
  // Save dialog itself.
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner && ClassName(window) == "#32770") {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The first visible box of this thread that `dialog` owns, or null.
HWND OwnedBox(HWND dialog) {
  BoxSearch search{dialog};
  EnumThreadWindows(GetCurrentThreadId(), NoteOwnedBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

void NoteDialogIdle() {
  if (OpenDialog* open = ShownDialog(); open && open->answers) open->answers->Idle();
}

HWND OpenSaveDialog() { return ShownDialog() ? ShownDialog()->dialog : nullptr; }

bool CloseDialogsBox() {
  static HWND closed = nullptr;  // the box asked to close last, logged once
  HWND dialog = OpenSaveDialog();
  HWND box = dialog ? OwnedBox(dialog) : nullptr;
  if (box == nullptr) return false;
  if (box != closed) {
    Note("closed box \"" + TextOf(box) + "\"");
    closed = box;
  }
  // Posted rather than sent, so the caller returns before the box has handled it. Until the box is
  // gone, further calls post again and still return true.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return true;
}

void RunSaveDialog(HWND owner, const Settings& settings, DialogKind kind, const std::string& caption,
                   const std::string& proposedName, Log& log, HANDLE kembro) {
  OpenDialog open;
  open.settings = &settings;
  open.log = &log;
  open.kembro = kembro;
  open.types = TypesOf(settings, kind);

  // Lives outside the dialog call because open.answers points into it and its figures are read
  // after the dialog has ended.
  std::optional<AnswerClock> answers;
  if (settings.timeAnswers) open.answers = &answers.emplace();
  SetShownDialog(&open);
  const std::optional<DialogChoice> chosen = settings.layout == Layout::Modern
                                                 ? RunModernDialog(owner, caption, proposedName, open)
                                                 : RunExplorerDialog(owner, caption, proposedName, open);
  SetShownDialog(nullptr);
  if (answers) {
    // Without an idle notice the waits would hold the sender's own time: no figure then.
    char line[96];
    if (answers->IdleNotices() > 0) {
      std::snprintf(line, sizeof(line), "answered %.3f ms in %d messages", answers->Milliseconds(),
                    answers->Messages());
    } else {
      std::snprintf(line, sizeof(line), "answered unknown: the dialog never told it was idle");
    }
    log.Line(line);
  }
  if (!chosen) {
    log.Line("cancelled");
    return;
  }
  if (!open.written) {
    // The index is 1-based: with four types, 4 picks types[3], while 0 or 5 falls back to 1, so
    // types[0].
    const DWORD index = chosen->filterIndex >= 1 && chosen->filterIndex <= open.types.size() ? chosen->filterIndex : 1;
    if (open.writeLater) Sleep(static_cast<DWORD>(settings.writeAfterMs));
    WriteAndLog(open, open.types[index - 1], chosen->file);
  }
}

}  // namespace kembro::standin
