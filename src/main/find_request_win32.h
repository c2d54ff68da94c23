// The find run: the user's words looked up in the quick-save folder's index of saved pages, the
// results page written and opened.
#pragma once

#include <string>

#include "app/intake.h"
#include "find/page_search.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace kembro {

// Finds `query` (UTF-8, the user's text) in `order` in the index of the quick-save folder of
// `intake.settings`, indexing what is pending first with a progress window of its own, writes
// the results page and asks the shell to open it. True when the page was opened.
bool RunFindAndOpen(const Intake& intake, FileSystem& fs, Codepage& codepage, const std::string& query,
                    FindOrder order);

}  // namespace kembro
