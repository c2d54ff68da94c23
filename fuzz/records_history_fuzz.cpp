// AddHistoryEntry over any existing page, whatever its line breaks: it never fails to return,
// leaves the page exactly as it was unless it recorded the entry, and never loses an entry row
// of the page, counted by content ("<tr" to the first "</tr>" after it, CR and LF left out,
// each as many times as it occurs), whether it adds to the page, upgrades or rebuilds it. Until
// a page with all of them is written, the page as it was stays whole in some file. The line
// list gives back its lines after a save and a load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"
#include "records/history_page.h"
#include "records/line_list.h"

namespace {

using namespace kembro;

void Check(bool ok) {
  if (!ok) abort();
}

// A small template with the lines the writer relies on.
const std::string kTemplate =
    "<!DOCTYPE HTML>\r\n<html>\r\n<head>\r\n<meta charset>\r\n"
    "<meta name=\"description\" content=\"Kembro history ver 2.4+\">\r\n</head><body>\r\n" +
    std::string(kHistoryContentLine) + "\r\n" + kHistoryClosingLine + "\r\n";

std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// The rows of a page by content; a row that no "</tr>" ends comes back in `cut`.
std::map<std::string, int> RowsOf(const std::string& text, std::string* cut) {
  std::map<std::string, int> rows;
  for (size_t at = text.find("<tr"); at != std::string::npos;) {
    const size_t close = text.find("</tr>", at + 3);
    if (close == std::string::npos) {
      if (cut) *cut = WithoutLineBreaks(text.substr(at));
      break;
    }
    ++rows[WithoutLineBreaks(text.substr(at, close + 5 - at))];
    at = text.find("<tr", close + 5);
  }
  return rows;
}

bool EveryRowKept(const std::string& before, const std::string& after) {
  std::string cut;
  const std::map<std::string, int> old = RowsOf(before, &cut);
  const std::map<std::string, int> now = RowsOf(after, nullptr);
  for (const auto& [row, count] : old) {
    const auto it = now.find(row);
    if (it == now.end() || it->second < count) return false;
  }
  return cut.empty() || WithoutLineBreaks(after).find(cut) != std::string::npos;
}

// True when some file of the folder holds exactly `bytes`.
bool KeptWhole(MemoryFileSystem& fs, const std::string& folder, const std::string& bytes) {
  for (const FolderEntry& entry : fs.List(folder).value_or(std::vector<FolderEntry>{})) {
    if (!entry.isFolder && fs.ReadWhole(folder + entry.name) == bytes) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool reverseOrder = data[0] & 1;
  const bool methodIsAll = data[0] & 2;
  const bool sameDay = data[0] & 4;
  const std::string page(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<std::string> lines = SplitLines(page);
  {
    LineList list(page);
    Check(SplitLines(list.Text()) == lines);
  }

  MemoryFileSystem fs;
  const std::string path = "C:\\Q\\KembroHistory.html";
  fs.AddFile(path, page);
  HistoryEnvironment env{kTemplate, sameDay ? "Monday 04.03.2024" : "Tuesday 05.03.2024", "12:00:00"};
  const HistoryResult result =
      AddHistoryEntry(fs, env, {"Title", "C:\\Q\\saved.html", "http://example.com/", methodIsAll}, "C:\\Q\\",
                      reverseOrder);
  const std::string after = fs.ReadWhole(path).value_or("");
  Check(!fs.Exists(path + ".~tmp"));
  if (result != HistoryResult::Recorded) {
    Check(after == page);
    return 0;
  }
  const bool allRows = EveryRowKept(page, after);
  Check(allRows || KeptWhole(fs, "C:\\Q\\", page));
  Check(allRows);
  Check(!fs.Exists(path + ".tmp"));
  const std::vector<std::string> out = SplitLines(after);
  bool closing = false;
  for (const std::string& line : out) closing = closing || line == kHistoryClosingLine;
  Check(closing);
  Check(after.find(std::string("<h2>") + env.date + "</h2>") != std::string::npos);
  Check(after.find("<b>" + std::string(methodIsAll ? "saved" : "Title") + "</b>") != std::string::npos);
  return 0;
}
