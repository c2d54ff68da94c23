// kembro_standin.exe <settings.ini>: the stand-in browser (what it does, its settings and its
// log: standin_settings.h).
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/scoped_win32.h"
#include "standin/standin_dialog.h"
#include "standin/standin_launch.h"
#include "standin/standin_log.h"
#include "standin/standin_settings.h"
#include "standin/standin_text.h"
#include "standin/standin_window.h"

namespace kembro::standin {
namespace {

constexpr UINT kOpenDialogMessage = WM_APP + 2;  // wParam: DialogKind; lParam: 1 when self-opened
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT_PTR kSelfOpenTimer = 2;
constexpr UINT_PTR kMainHangTimer = 3;
constexpr UINT kWatchMs = 20;

enum ExitCode { kEnded = 0, kStartFailed = 2, kTimedOut = 3 };

struct App {
  Settings settings;
  std::optional<Log> log;
  HWND main = nullptr;
  ScopedHandle kembro;
  DWORD startTick = 0;
  int dialogsOpened = 0;  // every dialog of the run, for ProposedName<n>
  int selfOpened = 0;     // of Dialogs, and the later one
  bool dialogOpen = false;
  bool kembroEnded = false;
  bool cancelPosted = false;
};

App g_app;

bool SelfOpenPending() {
  const Settings& s = g_app.settings;
  return g_app.selfOpened < s.dialogs + (s.laterCaption.empty() ? 0 : 1);
}

void OpenDialog(DialogKind kind, bool selfOpened) {
  const Settings& s = g_app.settings;
  if (g_app.kembroEnded) return;
  if (g_app.dialogOpen) {
    // One dialog at a time: a dialog of its own waits until the one open now has ended.
    if (selfOpened) SetTimer(g_app.main, kSelfOpenTimer, static_cast<UINT>(s.delayMs), nullptr);
    return;
  }
  std::string caption = s.caption;
  if (selfOpened) {
    if (!SelfOpenPending()) return;
    if (g_app.selfOpened >= s.dialogs) caption = s.laterCaption;
    ++g_app.selfOpened;
  }
  g_app.dialogOpen = true;
  ++g_app.dialogsOpened;
  RunSaveDialog(g_app.main, s, kind, caption, s.ProposedName(g_app.dialogsOpened), *g_app.log, g_app.kembro.get());
  g_app.dialogOpen = false;
  if (g_app.kembroEnded) {
    PostQuitMessage(kEnded);
  } else if (selfOpened && SelfOpenPending()) {
    SetTimer(g_app.main, kSelfOpenTimer, static_cast<UINT>(s.delayMs), nullptr);
  }
}

// Runs on every tick of the watch timer, also while a dialog is open.
void Watch() {
  if (!g_app.kembroEnded && g_app.kembro && WaitForSingleObject(g_app.kembro.get(), 0) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(g_app.kembro.get(), &code);
    g_app.log->Line("kembro exit " + std::to_string(code));
    g_app.kembroEnded = true;
    KillTimer(g_app.main, kSelfOpenTimer);
  }
  if (g_app.kembroEnded) {
    // A dialog still opening is cancelled once its window is known, on a later tick; a box of
    // the dialog's own is closed first, and the dialog cancelled once the box has gone.
    if (!g_app.dialogOpen) {
      PostQuitMessage(kEnded);
    } else if (CloseDialogsBox()) {
      return;
    } else if (HWND dialog = OpenSaveDialog(); dialog && !g_app.cancelPosted) {
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      g_app.cancelPosted = true;
    }
    return;
  }
  if (GetTickCount() - g_app.startTick >= static_cast<DWORD>(g_app.settings.timeOutMs)) {
    g_app.log->Line("timeout");
    if (g_app.kembro) {
      TerminateProcess(g_app.kembro.get(), 1);
      WaitForSingleObject(g_app.kembro.get(), 5000);
    }
    ExitProcess(kTimedOut);
  }
}

// MainHangMs: this thread, which runs the main window and every Save dialog, stops handling
// messages until Kembro has ended, at most the stand-in's bound.
void HangMainWindow() {
  KillTimer(g_app.main, kMainHangTimer);
  g_app.log->Line("hang main window");
  WaitForSingleObject(g_app.kembro.get(), static_cast<DWORD>(g_app.settings.timeOutMs));
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == 'S' && GetKeyState(VK_CONTROL) < 0 && !(lParam & (1 << 30))) {
        g_app.log->Line("key ctrl+s");
        PostMessageA(window, kOpenDialogMessage, static_cast<WPARAM>(DialogKind::Page), 0);
      }
      return 0;
    case kImageClickMessage:
      g_app.log->Line("click image");
      PostMessageA(window, kOpenDialogMessage, static_cast<WPARAM>(DialogKind::Image), 0);
      return 0;
    case kOpenDialogMessage:
      OpenDialog(static_cast<DialogKind>(wParam), lParam != 0);
      return 0;
    case WM_TIMER:
      if (wParam == kWatchTimer) {
        Watch();
      } else if (wParam == kMainHangTimer) {
        HangMainWindow();
      } else if (wParam == kSelfOpenTimer) {
        KillTimer(window, kSelfOpenTimer);
        PostMessageA(window, kOpenDialogMessage, static_cast<WPARAM>(g_app.settings.dialogKind), 1);
      }
      return 0;
    case WM_ENTERIDLE:
      if (wParam == MSGF_DIALOGBOX) NoteDialogIdle();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
      return 0;
    case WM_CLOSE:
      // The window stays until the process ends: destroying the active window makes Wine
      // look for another to activate, which can take seconds.
      PostQuitMessage(kEnded);
      return 0;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// Handles the window's first messages until it is the active window with the keyboard focus
// (or for a few seconds), so that Kembro, started next, finds a browser that takes its keys.
void WaitUntilInFront(HWND main) {
  constexpr DWORD kFrontMs = 3000;
  for (DWORD start = GetTickCount(); GetTickCount() - start < kFrontMs;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (GetForegroundWindow() == main && GetFocus() == main) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  UpdateWindow(main);
}

int Run(const std::string& iniPath) {
  g_app.settings = ReadSettings(iniPath);
  g_app.log.emplace(g_app.settings.log);
  g_app.startTick = GetTickCount();
  g_app.main = CreateBrowserWindow(g_app.settings, MainProc);
  if (!g_app.main) return kStartFailed;
  WaitUntilInFront(g_app.main);
  if (g_app.settings.minimized) ShowWindow(g_app.main, SW_MINIMIZE);
  if (g_app.settings.start != StartMode::None) {
    auto kembro = StartKembro(g_app.settings);
    if (!kembro) {
      g_app.log->Line("start failed");
      return kStartFailed;
    }
    g_app.kembro = std::move(*kembro);
  }
  SetTimer(g_app.main, kWatchTimer, kWatchMs, nullptr);
  if (SelfOpenPending()) SetTimer(g_app.main, kSelfOpenTimer, static_cast<UINT>(g_app.settings.delayMs), nullptr);
  if (g_app.kembro && g_app.settings.mainHangMs == 0) {
    HangMainWindow();
  } else if (g_app.kembro && g_app.settings.mainHangMs > 0) {
    SetTimer(g_app.main, kMainHangTimer, static_cast<UINT>(g_app.settings.mainHangMs), nullptr);
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return kEnded;
}

}  // namespace
}  // namespace kembro::standin

int main(int argc, char** argv) {
  if (argc != 2) return kembro::standin::kStartFailed;
  return kembro::standin::Run(argv[1]);
}
