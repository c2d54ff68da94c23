// Test support: listing and removing a whole folder tree through the FileSystem seam, so that
// the in-memory and the Windows tests walk folders the same way.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kembro {

// Every file and folder below `root` (a folder, with or without its trailing "\"), as paths
// relative to it, a folder's ending in "\" ("a\", "a\b.txt"), sorted bytewise (so a folder
// comes before its content). Nothing when `root` cannot be listed.
std::vector<std::string> ListTree(FileSystem& fs, const std::string& root);

// The files of ListTree alone, in its order.
std::vector<std::string> ListFiles(FileSystem& fs, const std::string& root);

// Removes `folder` with everything in it, read-only files included. Missing is fine.
void RemoveTree(FileSystem& fs, const std::string& folder);

}  // namespace kembro
