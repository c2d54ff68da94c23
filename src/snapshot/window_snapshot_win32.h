// The page snapshot: a window's picture written as a PNG file.
#pragma once

#include <windows.h>

#include <string>

namespace kembro {

// Captures `window` into a 24-bit picture and writes it to `path` as PNG: with `wholeWindow`
// the whole window (frame included) clipped to the work area, otherwise its client area.
// True only when the file was written; a zero-sized capture writes nothing and leaves an
// existing file of that name untouched.
bool SnapshotWindow(HWND window, const std::string& path, bool wholeWindow);

}  // namespace kembro
