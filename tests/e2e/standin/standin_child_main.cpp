// kembro_standin_child.exe: a stand-in for Kembro in the stand-in browser's own tests. It
// writes the command line it was started with to "<its own path>.cmdline", then waits until
// a file "end" appears in its folder, deletes it and ends with the decimal exit code that file
// holds (or ends with 99 after a minute). The test drives the browser's dialogs meanwhile.
#include <windows.h>

#include <string>

#include "platform/win32/scoped_win32.h"

namespace {

std::string OwnPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

bool WriteText(const std::string& path, const std::string& text) {
  const kembro::ScopedFileHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

int main() {
  const std::string self = OwnPath();
  WriteText(self + ".cmdline", GetCommandLineA());
  const std::string end = self.substr(0, self.find_last_of('\\') + 1) + "end";
  for (DWORD start = GetTickCount(); GetTickCount() - start < 60000; Sleep(20)) {
    char code[16] = {};
    {
      const kembro::ScopedFileHandle file(CreateFileA(end.c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file) continue;
      DWORD read = 0;
      // The test makes the file, then writes the code into it: an empty file is not written yet.
      if (!ReadFile(file.get(), code, sizeof(code) - 1, &read, nullptr) || read == 0) continue;
    }
    DeleteFileA(end.c_str());
    return atoi(code);
  }
  return 99;
}
