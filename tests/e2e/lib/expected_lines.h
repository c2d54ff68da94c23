// Comparing what a run left (the stand-in's log, the history page) with what a table row
// expects, for the end-to-end tables.
#pragma once

#include <string>
#include <vector>

#include "support/replaced_text.h"  // Replaced, for the rows' placeholders

namespace kembro::e2e {

// True when `actual` is `expected`, where in `expected` "{stamp}" stands for fourteen digits
// and "{any}" for any text (a history entry whose bytes the page's UTF-8 makes hard to write
// down, say).
bool Matches(const std::string& expected, const std::string& actual);
// Line by line Matches, the same number of lines.
bool LinesMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual);
// Matches in any order: each expected entry matches a different actual one, and nothing is left
// over.
bool SameSet(const std::vector<std::string>& expected, std::vector<std::string> actual);

// The entries of a history page as "title|link", in page order.
std::vector<std::string> HistoryEntries(const std::string& page);

// The stand-in's log of Kembro's type selection: type 0, then type `index`, each with both
// notifications.
std::vector<std::string> Selecting(int index);

// A log made of pieces: lines and runs of lines.
struct Log {
  std::vector<std::string> lines;
  Log& operator+(const std::string& line) {
    lines.push_back(line);
    return *this;
  }
  Log& operator+(const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return *this;
  }
  operator std::vector<std::string>() const { return lines; }
};

// A log that begins with `first`.
Log Start(const std::string& first);

// The stand-in's log of one save at `path`: the path typed, Save pressed, the stand-in's save.
// The press is logged with the button's text: the system Save dialog's own (PressSaveLine, as
// the stand-in's ANSI mode logs it), unless `pressLine` says
// otherwise (the replica of the modern dialog names its button itself).
std::vector<std::string> Saving(const std::string& path);
std::vector<std::string> Saving(const std::string& path, const std::string& pressLine);

// What the stand-in writes beside an HTML page it saves, after the page's name less its extension.
inline const std::string kPageFiles = "_files\\page.css";

}  // namespace kembro::e2e
