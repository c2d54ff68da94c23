// The request handler: runs once, as the last step of building the hidden main window.
#pragma once

#include <windows.h>

namespace kembro {

// Reads the request and the settings and acts on them: the usage box, the silent end of a
// second method-"all" instance, the converter message, or the hand-over to the save job or
// the settings window. Every way that ends the program ends the process from in here.
void RunRequestHandler(HWND mainWindow);

}  // namespace kembro
