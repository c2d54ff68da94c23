// The frameset index page of the older-browser mode: a small page beside a "_files" folder,
// named after that folder less "_files", that shows the saved page in a single frame and
// keeps the page address in a comment. The page is an ANSI file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace kembro {

// The index page's bytes for a page saved at savedPath (directly inside a folder whose name
// ends in "_files"): the frameset whose source is the folder's name less "_files", "_files/"
// and the file name, escaped for the attribute (EscapeUrlPathInHtml), CR LF, and the comment
// "<!-- This document saved from <address> -->" with the address through
// EscapeHtmlCommentText. No line break at the end. The text is in the ANSI code page: each
// character that has an ANSI form of its own (Utf8ToAnsiExactly) as those bytes, each other one
// (and a byte that starts no well-formed UTF-8 sequence) as its UTF-8 bytes percent-encoded,
// which a browser reads back as that character in the frame source and is the same address in
// the comment.
std::string FramesetIndexText(Codepage& codepage, const std::string& savedPath, const std::string& address);

// Where the index page for this save lies: the first of <folder less "_files">.html,
// <...>_1.html, <...>_2.html ... (the sequence of UniqueFileName) that is no record name
// (IsRecordName, platform/record_names.h) and that no file takes or that already holds exactly
// FramesetIndexText(codepage, savedPath, address). So an existing file of
// another content is never replaced, and WriteFramesetIndex and AddDescription name the same
// file.
std::string FramesetIndexPath(FileSystem& fs, Codepage& codepage, const std::string& savedPath,
                              const std::string& address);

// The bytes that the "_files" folder of a saved page ends in: "_files\".
inline constexpr size_t kFramesetFilesSuffixLength = 7;

// Writes the index page at FramesetIndexPath. Nothing is reported. The caller holds the lock of
// the index page's folder (DescriptionListFolder in older-browser mode), under which the name
// is chosen and the page written; the temporary files that a write of that name left behind
// are deleted first.
void WriteFramesetIndex(FileSystem& fs, Codepage& codepage, const std::string& savedPath,
                        const std::string& address);

}  // namespace kembro
