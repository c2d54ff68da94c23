// The explorer layout of the stand-in's Save dialog: the system's own (GetSaveFileNameA, or
// GetSaveFileNameW in the Unicode mode; explorer style, with a hook) with the browser's types.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "standin/standin_open_dialog.h"

namespace kembro::standin {

// Shows the dialog, owned by `owner`, for `open` (whose settings, log and types are set), and
// returns once it has ended: what was chosen, or nothing when it was cancelled. Once every
// watched window is known it logs `dialog "<caption>"`; its Save press goes to OnConfirmed.
std::optional<DialogChoice> RunExplorerDialog(HWND owner, const std::string& caption, const std::string& proposedName,
                                              OpenDialog& open);

}  // namespace kembro::standin
