// Running the rows of an end-to-end table: a program folder of each row's own, the row's
// settings with the program folder filled in, and the checks of lines against the row's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/standin.h"

namespace kembro::e2e {

// The name of a program folder of a row's own: "<suite>-<test>-<index>". A program of an earlier
// row that is slow to end then never holds the files of this one.
std::string RowFolderName(const std::string& suite, int index);

// Runs `runCase(row, index)` for the rows in order, each failure naming its row.
template <typename Case, typename RunCase>
void RunRows(const std::vector<Case>& cases, RunCase runCase) {
  int index = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    runCase(row, index++);
  }
}

// The lines, or the settings' values, with every "{dir}" made `dir` (the program folder).
std::vector<std::string> WithDir(const std::vector<std::string>& lines, const std::string& dir);
StandInSettings WithDir(const StandInSettings& settings, const std::string& dir);

// `settings`, then the stand-in's settings that a row may set otherwise (the first line of a key
// counts): one dialog, opened after 100 ms, and the stand-in's own bound of `timeOutMs`.
StandInSettings WithDefaults(StandInSettings settings, int timeOutMs);

// Every file below the program folder `dir`, relative to it and sorted (ListFiles), but
// Kembro.exe, Kembro.ini and the stand-in's settings and log.
std::vector<std::string> FilesBelow(const std::string& dir);

// The bytes of an INI file of a section "Main" with `lines`, each ending in CR LF.
std::string Ini(const std::vector<std::string>& lines);

// Success when `actual` matches `expected` line by line (LinesMatch); a failure shows both under
// the heading `what` ("the stand-in's log", "the history entries"). For EXPECT_TRUE, which then
// names the caller's line.
::testing::AssertionResult SameLines(const std::string& what, const std::vector<std::string>& expected,
                                     const std::vector<std::string>& actual);

}  // namespace kembro::e2e
