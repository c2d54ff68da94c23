// The script that keeps a compiled help file's pages quiet: every staged page gets, right
// after its first "<head>" tag, a handler that swallows script errors.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace kembro {

// The 78 bytes inserted after the head tag.
inline constexpr char kOnErrorScript[] =
    "<script type=\"text/javascript\">window.onerror=function(){return true}</script>";

// `content` with kOnErrorScript inserted right after its first "<head>" (the six bytes matched
// without regard to ASCII case, kept as written); nothing when it holds no such tag. A tag
// with attributes or blanks ("<head id=x>", "<head >") is no match.
std::optional<std::string> WithOnErrorScript(const std::string& content);

// True for a file whose name ends in a page extension (IsPageExtension, any ASCII case): the
// files that receive the script. Images, style sheets and scripts never do.
bool ReceivesOnErrorScript(const std::string& fileName);

// Gives every page file below `folder`, at any depth, the script. A file that cannot be read
// or has no head tag is left alone; each rewrite goes through SafeReplaceFile, so a failed
// write leaves the page as the browser wrote it. Nothing is reported.
void InjectOnErrorScript(FileSystem& fs, const std::string& folder);

}  // namespace kembro
