// The start-up sequence: the hidden main window, the request handler, the message loop.
#pragma once

#include <windows.h>

namespace kembro {

inline constexpr char kMainWindowClass[] = "KembroMainWindow";
inline constexpr char kMainWindowCaption[] = "  Kembro 2.4";

// Builds the main window as a hidden tool window (caption, position, client size), runs the
// request handler as the last step of building it, then runs the message loop, which returns
// at once when the application has been marked terminated. Returns the process exit code.
int RunKembro(HINSTANCE instance);

// Called when the save job is done: the message loop that follows returns at once.
void MarkApplicationTerminated();

}  // namespace kembro
