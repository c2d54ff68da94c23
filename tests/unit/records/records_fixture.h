// Shared pieces of the records tests: the real template, a fixed clock, a stand-in for the
// ANSI-to-UTF-8 conversion, and a short summary of a history page's day sections.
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

// Windows-1252 for the bytes the tests use: ASCII as it is, 0xA0-0xFF as Latin-1.
inline std::string Latin1ToUtf8(const std::string& ansi) {
  std::string out;
  for (unsigned char c : ansi) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The day sections of a page as "heading: title, title | heading: title": the text of each
// h2 line and the bold title of each row's link line, in page order.
inline std::string Summary(const std::string& page) {
  std::string out;
  bool firstRow = true;
  for (const std::string& line : SplitLines(page)) {
    if (line.rfind("<h2>", 0) == 0) {
      if (!out.empty()) out += " | ";
      out += line.substr(4, line.size() - 9) + ":";
      firstRow = true;
    } else if (line.rfind("<td><a href=", 0) == 0) {
      const size_t b = line.find("<b>");
      const size_t e = line.find("</b>");
      out += (firstRow ? " " : ", ") + line.substr(b + 3, e - b - 3);
      firstRow = false;
    }
  }
  return out;
}

}  // namespace kembro::testing_records
