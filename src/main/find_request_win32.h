// A find as the user starts it, from the Find window or from "/find=''words''": the index
// brought up to date with a progress window once that takes over a second, the results page
// written, and the page opened the way the shell opens an HTML file.
#pragma once

#include <string>

#include "app/intake.h"
#include "find/page_search.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace kembro {

// Finds `query` in the index of the quick-save folder of `intake.settings` and opens the
// results page. True when the page was written and handed to the shell; false when the user
// cancelled, or after a box that tells why nothing could be found.
bool RunFindAndOpen(const Intake& intake, FileSystem& fs, Codepage& codepage, const std::string& query,
                    FindOrder order);

}  // namespace kembro
