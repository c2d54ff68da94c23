// Shared pieces of the records tests: the real template and a short summary of a history
// page's day sections.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "records/history_page.h"
#include "records/line_list.h"

namespace kembro::testing_records {

#ifdef KEMBRO_SOURCE_DIR
// res/kembro_history.html, byte for byte.
inline std::string TemplateText() {
  std::ifstream in(std::string(KEMBRO_SOURCE_DIR) + "/res/kembro_history.html", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
#endif

// The day sections of a page as "heading: title, title | heading: title": the text of each
// "<h2>...</h2>" and the bold title "<b>...</b>" of each row, in page order, found by content
// whatever the page's line breaks.
inline std::string Summary(const std::string& page) {
  std::string out;
  bool firstRow = true;
  size_t at = 0;
  while (true) {
    const size_t heading = page.find("<h2>", at);
    const size_t bold = page.find("<b>", at);
    if (heading == std::string::npos && bold == std::string::npos) break;
    if (heading < bold) {
      const size_t end = page.find("</h2>", heading);
      if (end == std::string::npos) break;
      if (!out.empty()) out += " | ";
      out += page.substr(heading + 4, end - heading - 4) + ":";
      firstRow = true;
      at = end;
    } else {
      const size_t end = page.find("</b>", bold);
      if (end == std::string::npos) break;
      out += (firstRow ? " " : ", ") + page.substr(bold + 3, end - bold - 3);
      firstRow = false;
      at = end;
    }
  }
  return out;
}

}  // namespace kembro::testing_records
