// kembro_history_writer <quick-save folder, without its trailing backslash> <title> <saved path> <address>
// Records one save in the history page exactly as Kembro.exe does after a save. The arguments
// are read from the wide command line, so a title of any script reaches the writer whole.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "paths/paths.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/system_library_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "records/history_page_win32.h"

int main() {
  const auto split = kembro::SystemFunction<decltype(&CommandLineToArgvW)>("shell32.dll", "CommandLineToArgvW");
  int argc = 0;
  LPWSTR* wide = split ? split(GetCommandLineW(), &argc) : nullptr;
  if (wide == nullptr) return 2;
  std::vector<std::string> argv;
  for (int i = 0; i < argc; ++i) argv.push_back(kembro::WideToUtf8(wide[i]));
  LocalFree(wide);
  if (argv.size() != 5) return 2;
  kembro::Win32FileSystem fs;
  kembro::AddHistoryEntry(fs, {argv[2], argv[3], argv[4]}, kembro::WithTrailingBackslash(argv[1]), false);
  return 0;
}
