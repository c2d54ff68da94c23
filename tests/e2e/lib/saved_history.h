// Quick-save folders with a history of many saves, as the end-to-end tests of the index of
// saved pages need them: the saved files on the disk (or some of them missing) and a history
// page that records each, made by the product's own history writer.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kembro::e2e {

struct SavedPage {
  std::string name;                 // the file, relative to the quick-save folder
  std::string title;                // plain text: no character the history escapes
  std::string address;              // "" or an address of the web
  std::optional<std::string> bytes; // the file's bytes; nothing: recorded, but not on the disk
};

// Writes the files of `pages` below `quick` (a full path ending in "\") and records every page
// in its KembroHistory.html, in order: the first through the history writer, which makes the
// page from the template resource and its day section, every later one as the writer's own
// entry row (HistoryEntryRow with HistoryLink, at the first entry's time) added at the end of
// that section, as the writer adds a save of the same day. One writer run, whatever the number of pages.
::testing::AssertionResult MakeSavedHistory(const std::string& quick, const std::vector<SavedPage>& pages);

}  // namespace kembro::e2e
