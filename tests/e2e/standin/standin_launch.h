// How the stand-in starts Kembro: the command line for each start mode, and the page file it
// writes first.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/scoped_win32.h"
#include "standin/standin_settings.h"

namespace kembro::standin {

// `text` with every "%U" replaced by `url` and every "%T" by `title`, left to right; the
// replacements themselves are not scanned again.
std::string FillTemplate(const std::string& text, const std::string& url, const std::string& title);
// Every byte outside A-Z a-z 0-9 - . _ ~ as "%" and two upper-case hex digits.
std::string UrlEscape(const std::string& text);
// The whole command line that starts Kembro in this start mode (empty for StartMode::None).
std::string KembroCommandLine(const Settings& settings);
// Writes the page file from PageSource or PageContent; false when that failed.
bool WritePageFile(const Settings& settings);
// Starts Kembro (writing the page file first in the pagefile mode); its process, or nothing.
std::optional<ScopedHandle> StartKembro(const Settings& settings);

}  // namespace kembro::standin
