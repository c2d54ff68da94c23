// The description list "descript.ion": one line per described file, "name description",
// 8-bit ANSI text with CR LF line ends, in the folder that holds the file.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace kembro {

// Appends the line for the file saved at savedPath (in olderBrowserMode: for its frameset
// index page, FramesetIndexPath) to the list in that file's folder, with the address as its
// description. The name is quoted when it holds a blank; a CR or LF of the address is written
// as a blank, so that one call adds exactly one line. Existing lines stay byte for byte: a
// list that cannot be read is left alone, and the list is replaced through SafeReplaceFile.
// After a write the list carries the hidden attribute and no other; when nothing could be
// written (the name is taken by a folder, the disk is full) no attribute is changed.
//
// The caller holds the lock of the list's folder (DescriptionListFolder; LockFolder,
// platform/lock_names.h): no other run changes the list meanwhile, and the temporary files
// that replaces of it left are deleted first (RemoveLeftoverTemporaries).
void AddDescription(FileSystem& fs, const std::string& savedPath, const std::string& address,
                    bool olderBrowserMode);

// The folder of the list that describes the file saved at savedPath: the file's own folder,
// in olderBrowserMode the folder that holds its "_files" folder and its index page.
std::string DescriptionListFolder(const std::string& savedPath, bool olderBrowserMode);

}  // namespace kembro
