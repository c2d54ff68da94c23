// AddHistoryEntry over any existing page: it never fails to return, leaves the page exactly
// as it was unless it recorded the entry, and, unless the page is upgraded, keeps every row
// line of its day sections. The line list gives back its lines after a save and a load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/memory/memory_file_system.h"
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

bool Kept(const std::string& line) {
  const std::string closing = kHistoryClosingLine;
  return line.find("</body>") == std::string::npos && line.find("</html>") == std::string::npos &&
         closing.rfind(line, 0) != 0;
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
  HistoryEnvironment env{kTemplate, sameDay ? "Monday 04.03.2024" : "Tuesday 05.03.2024", "12:00:00",
                         [](const std::string& s) { return s; }};
  const HistoryResult result =
      AddHistoryEntry(fs, env, "Title", "C:\\Q\\saved.html", "http://example.com/", "C:\\Q\\", methodIsAll,
                      reverseOrder);
  const std::string after = fs.ReadWhole(path).value_or("");
  Check(!fs.Exists(path + ".~tmp"));
  if (result != HistoryResult::Recorded) {
    Check(after == page);
    return 0;
  }
  Check(!fs.Exists(path + ".tmp"));
  const std::vector<std::string> out = SplitLines(after);
  bool closing = false;
  for (const std::string& line : out) closing = closing || line == kHistoryClosingLine;
  Check(closing);
  Check(after.find(std::string("<h2>") + env.date + "</h2>") != std::string::npos);
  Check(after.find("<b>" + std::string(methodIsAll ? "saved" : "Title") + "</b>") != std::string::npos);

  const bool upgraded = lines.size() > 4 && lines[4].find(kHistoryMarker) == std::string::npos;
  if (!upgraded) {
    std::map<std::string, int> count;
    for (const std::string& line : out) ++count[line];
    bool inDays = false;
    for (const std::string& line : lines) {
      if (line.rfind("<h2>", 0) == 0) inDays = true;
      if (inDays && line.rfind("<tr><td>", 0) == 0 && Kept(line)) Check(count[line]-- > 0);
    }
  }
  return 0;
}
