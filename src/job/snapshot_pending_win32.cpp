// TEMPORARY, until the window snapshot of src/snapshot/window_snapshot_win32.cpp lands: this
// stands in for it so that the program links. It captures nothing and writes nothing. Delete
// this file when the real one is merged (the two definitions then collide at link time).
#include "snapshot/window_snapshot_win32.h"

namespace kembro {

bool SnapshotWindow(HWND, const std::string&, bool) { return false; }

}  // namespace kembro
