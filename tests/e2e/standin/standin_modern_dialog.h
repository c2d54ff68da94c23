// The modern layout of the stand-in's Save dialog: a replica of the Common Item Save dialog of
// Windows Vista to 11, as its window tree shows to another process (the tree, and where the
// type is taken: standin_settings.h), made from ordinary windows in a modal "#32770".
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "standin/standin_open_dialog.h"

namespace kembro::standin {

// Shows the replica, owned by `owner`, for `open` (whose settings, log and types are set), and
// returns once it has ended: the type taken and the path saved at, or nothing when it was
// cancelled. Once every window is made and watched, and the dialog is the foreground window, it
// logs `dialog "<caption>"`; its Save press goes to OnConfirmed.
std::optional<DialogChoice> RunModernDialog(HWND owner, const std::string& caption, const std::string& proposedName,
                                            OpenDialog& open);

}  // namespace kembro::standin
