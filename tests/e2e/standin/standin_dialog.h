// The stand-in's Save dialog, in the layout its settings choose: the system's own (explorer,
// standin_explorer_dialog.h) or the replica of the modern one (standin_modern_dialog.h), with
// the browser's types; it logs the messages Kembro sends it and, when confirmed, writes what
// the browser would save.
#pragma once

#include <windows.h>

#include <string>

#include "standin/standin_log.h"
#include "standin/standin_settings.h"

namespace kembro::standin {

// Shows one modal Save dialog owned by `owner` and returns when it has ended: logs
// `dialog "<caption>"`, the messages from outside, then `saved <path>` (or `failed <path>`
// when the file could not be written, `wrote nothing <path>` when told to write nothing) or
// `cancelled`. A hang of the settings' lasts until `kembro` (a process; null: none) has ended.
void RunSaveDialog(HWND owner, const Settings& settings, DialogKind kind, const std::string& caption,
                   const std::string& proposedName, Log& log, HANDLE kembro);

// Passes the open dialog's idle notice (WM_ENTERIDLE to its owner) to the clock of its answers.
void NoteDialogIdle();

// The Save dialog shown now (its top-level window), or null.
HWND OpenSaveDialog();

// Asks a box that the open dialog shows (one of the system dialog's own, about the name it was
// given) to close, logging `closed box "<caption>"` once for it; false when there is none.
bool CloseDialogsBox();

}  // namespace kembro::standin
