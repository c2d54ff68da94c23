#include "lib/saved_history.h"

#include <windows.h>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "platform/file_helpers.h"
#include "platform/win32/file_system_win32.h"
#include "records/history_entries.h"
#include "records/history_page.h"

namespace kembro::e2e {

::testing::AssertionResult MakeSavedHistory(const std::string& quick, const std::vector<SavedPage>& pages) {
  if (pages.empty()) return ::testing::AssertionFailure() << "no pages";
  Win32FileSystem fs;
  CreateFolderTree(fs, quick);
  for (const SavedPage& page : pages) {
    if (!page.bytes) continue;
    const std::string path = quick + page.name;
    CreateFolderTree(fs, path.substr(0, path.find_last_of('\\') + 1));
    if (!fs.WriteWhole(path, *page.bytes)) return ::testing::AssertionFailure() << "cannot write " << path;
  }
  const SavedPage& first = pages.front();
  const std::string command = "\"" + HistoryWriterPath() + "\" \"" + quick.substr(0, quick.size() - 1) + "\" \"" +
                              first.title + "\" \"" + quick + first.name + "\" \"" + first.address + "\"";
  const std::optional<DWORD> code = RunProgram(command, kBoundMs, quick);
  if (code != std::optional<DWORD>(0)) return ::testing::AssertionFailure() << "the history writer failed: " << command;

  const std::string historyPath = quick + kHistoryFileName;
  std::string history = fs.ReadWhole(historyPath).value_or("");
  // The writer adds a later save of the day before the section's closing line.
  const size_t close = history.find(std::string("\r\n") + std::string(kHistoryTableCloseLine) + "\r\n");
  if (close == std::string::npos) return ::testing::AssertionFailure() << "no day section in\n" << history;
  // Each later save at the first one's time: no earlier than it, as a later save of the day is,
  // so that the page reads as written oldest first (find/history_order.h).
  const std::vector<RecordedEntry> written = ReadHistoryEntries(history);
  if (written.size() != 1) return ::testing::AssertionFailure() << written.size() << " entries written for one";
  std::string rows;
  for (size_t i = 1; i < pages.size(); ++i) {
    const SavedPage& page = pages[i];
    rows += "\r\n" + HistoryEntryRow(written[0].time, HistoryLink(quick + page.name, quick), page.title,
                                     ShownAddress(page.address, page.title));
  }
  history.insert(close, rows);
  if (!fs.WriteWhole(historyPath, history)) return ::testing::AssertionFailure() << "cannot write " << historyPath;
  const size_t entries = HistoryEntries(history).size();
  if (entries != pages.size()) {
    return ::testing::AssertionFailure() << entries << " history entries for " << pages.size() << " pages";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kembro::e2e
