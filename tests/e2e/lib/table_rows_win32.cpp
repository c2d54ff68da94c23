#include "lib/table_rows.h"

#include "lib/expected_lines.h"
#include "platform/win32/file_system_win32.h"
#include "support/file_tree.h"

namespace kembro::e2e {

std::vector<std::string> FilesBelow(const std::string& dir) {
  Win32FileSystem fs;
  std::vector<std::string> files = ListFiles(fs, dir);
  std::erase_if(files, [](const std::string& path) {
    return path == "Kembro.exe" || path == "Kembro.ini" || path == "standin.ini" || path == "standin.log";
  });
  return files;
}

std::string RowFolderName(const std::string& suite, int index) {
  return suite + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(index);
}

std::vector<std::string> WithDir(const std::vector<std::string>& lines, const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(Replaced(line, "{dir}", dir));
  return out;
}

StandInSettings WithDir(const StandInSettings& settings, const std::string& dir) {
  StandInSettings out;
  for (const auto& [key, value] : settings) out.emplace_back(key, Replaced(value, "{dir}", dir));
  return out;
}

StandInSettings WithDefaults(StandInSettings settings, int timeOutMs) {
  settings.insert(settings.end(), {{"Dialogs", "1"}, {"DelayMs", "100"}, {"TimeOutMs", std::to_string(timeOutMs)}});
  return settings;
}

std::string Ini(const std::vector<std::string>& lines) {
  std::string ini = "[Main]\r\n";
  for (const std::string& line : lines) ini += line + "\r\n";
  return ini;
}

::testing::AssertionResult SameLines(const std::string& what, const std::vector<std::string>& expected,
                                     const std::vector<std::string>& actual) {
  if (LinesMatch(expected, actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << "\nexpected:\n" << Joined(expected) << "found:\n" << Joined(actual);
}

}  // namespace kembro::e2e
