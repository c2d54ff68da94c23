#include "convert/converter_run_win32.h"

#include <shellapi.h>

#include <optional>
#include <vector>

#include "platform/win32/scoped_win32.h"
#include "platform/win32/system_library_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {

void RunAndWait(const std::string& commandLine, int showState, const std::string& folder) {
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  const std::wstring wideCommand = Utf8ToWide(commandLine);
  std::vector<wchar_t> command(wideCommand.begin(), wideCommand.end());
  command.push_back(L'\0');
  const std::wstring wideFolder = Utf8ToWide(folder);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showState);
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : wideFolder.c_str(), &startup, &started)) {
    return;
  }
  const ScopedHandle process(started.hProcess);
  const ScopedHandle thread(started.hThread);

  std::optional<WPARAM> quit;
  for (;;) {
    // Wakes early when a message arrives, so a message sent to the program's windows is
    // answered within the slice; still at most one is handled before the next wait.
    const DWORD woke = MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, kConverterWaitSliceMs, QS_ALLINPUT);
    if (woke != WAIT_TIMEOUT && woke != WAIT_OBJECT_0 + 1) break;  // ended, or the wait failed
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = message.wParam;
      } else {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  if (quit) PostQuitMessage(static_cast<int>(*quit));
}

void RemoveFolderTree(HWND owner, const std::string& folder) {
  // The source is a list of paths, each ended by a NUL and the list by a second one.
  std::wstring from = Utf8ToWide(folder);
  from.push_back(L'\0');
  from.push_back(L'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.hwnd = owner;
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  if (const auto fileOperation = SystemFunction<decltype(&SHFileOperationW)>("shell32.dll", "SHFileOperationW")) {
    fileOperation(&operation);
  }
}

void Win32ConverterRun::RunAndWait(const std::string& commandLine, int showState, const std::string& folder) {
  kembro::RunAndWait(commandLine, showState, folder);
}

void Win32ConverterRun::RemoveFolderTree(const std::string& folder) { kembro::RemoveFolderTree(owner_, folder); }

}  // namespace kembro
