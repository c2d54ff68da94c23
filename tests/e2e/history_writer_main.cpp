// kembro_history_writer <quick-save folder, without its trailing backslash> <title> <saved path> <address>
// Records one save in the history page exactly as Kembro.exe does after a save.
#include <windows.h>

#include <cstdlib>

#include "paths/paths.h"
#include "platform/win32/file_system_win32.h"
#include "records/history_page_win32.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  kembro::Win32FileSystem fs;
  kembro::AddHistoryEntry(fs, argv[2], argv[3], argv[4], kembro::WithTrailingBackslash(argv[1]), false, false);
  return 0;
}
