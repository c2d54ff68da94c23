// The start-up sequence: the hidden main window, the request handler, the message loop.
#pragma once

#include <windows.h>

namespace kembro {

// Builds the main window, which is the settings window, hidden (caption, position, client size;
// its controls come when it is shown), runs the request handler as the last step of building
// it, then runs the message loop, which returns at once when the application has been marked
// terminated, and otherwise when the settings window has closed. Returns the process exit code.
int RunKembro(HINSTANCE instance);

// Called when the save job is done: the message loop that follows returns at once.
void MarkApplicationTerminated();

}  // namespace kembro
