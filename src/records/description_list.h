// The description list "descript.ion": one line per described file, "name description",
// CR LF line ends, in the folder that holds the file. A list is kept in the ANSI code page
// while every line fits it; a line that does not makes the list UTF-8 with a byte-order mark,
// which the file managers that read the list take as such, and a list that starts with a
// byte-order mark (UTF-8, UTF-16 LE or BE, as those file managers write it) stays in its form.
#pragma once

#include <string>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace kembro {

// Appends the line for the file saved at savedPath (in olderBrowserMode: for its frameset
// index page, FramesetIndexPath) to the list in that file's folder, with the address as its
// description. The name is quoted when it holds a blank; a CR or LF of the address is written
// as a blank, so that one call adds exactly one line. The line's form follows the list's:
// - no byte-order mark (or no list yet): the line in ANSI (Utf8ToAnsiExactly) when every
//   character of it has an ANSI form; otherwise the list becomes UTF-8: a byte-order mark and
//   CR LF (an empty first line), every existing line converted from ANSI (AnsiToUtf8; the end
//   marker 0x04 0xC2 of a comment of several lines stays that marker, U+0004 U+00C2), then the
//   line;
// - UTF-8 with a byte-order mark: the line in UTF-8;
// - UTF-16 LE or BE with a byte-order mark: the line in UTF-16 of that byte order.
// Apart from that one conversion, existing lines stay byte for byte: a list that cannot be
// read is left alone, and the list is replaced through SafeReplaceFile. After a write the list
// carries the hidden attribute and no other; when nothing could be written (the name is taken
// by a folder, the disk is full) no attribute is changed. True when the line is in the list;
// false leaves the list exactly as it was.
//
// The caller holds the lock of the list's folder (DescriptionListFolder; LockFolder,
// platform/lock_names.h): no other run changes the list meanwhile, and the temporary files
// that replaces of it left are deleted first (RemoveLeftoverTemporaries).
bool AddDescription(FileSystem& fs, Codepage& codepage, const std::string& savedPath, const std::string& address,
                    bool olderBrowserMode);

// The folder of the list that describes the file saved at savedPath: the file's own folder,
// in olderBrowserMode the folder that holds its "_files" folder and its index page.
std::string DescriptionListFolder(const std::string& savedPath, bool olderBrowserMode);

}  // namespace kembro
