// Test support: removing a whole folder tree through the FileSystem seam.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace kembro {

// Removes `folder` with everything in it, read-only files included. Missing is fine.
void RemoveTree(FileSystem& fs, const std::string& folder);

}  // namespace kembro
