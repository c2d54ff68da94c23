// What the programs that write pages for the browser tests share: reading the template,
// writing the result, and recording a list of saves with the real history writer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kembro::web {

inline constexpr char kQuick[] = "C:\\Web\\";

// One save, with the clock texts it is recorded under; titles are ANSI in code page 1251.
struct Save {
  const char* date;
  const char* time;
  const char* title;
  const char* savedPath;
  const char* address;
  bool methodIsAll;
  // The setting ReverseOrder: the newest day and entry at the top.
  bool reverseOrder = false;
};

// The file's bytes; nothing when it cannot be read or is empty.
std::optional<std::string> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// The main of a program "<name> <template file> <output file>": records every save in kQuick's
// history page through AddHistoryEntry (code page 1251, as Windows converts it) and writes the
// page to the output file. The process exit code: 0, 1 on a failure, 2 on wrong arguments.
int WriteHistoryPage(const char* name, int argc, char** argv, const std::vector<Save>& saves);

}  // namespace kembro::web
