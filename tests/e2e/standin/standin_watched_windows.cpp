#include "standin/standin_watched_windows.h"

#include <cstdio>
#include <optional>
#include <string>

#include "standin/standin_open_dialog.h"
#include "standin/standin_text.h"
#include "support/window_texts_win32.h"

namespace kembro::standin {
namespace {

constexpr char kOldProc[] = "kembro.standin.proc";
constexpr char kRole[] = "kembro.standin.role";

// Watched windows' procedures running now on this thread: a message that arrives while one
// runs is the dialog's own doing, even when InSendMessage, which tells only that the outermost
// message came from another thread, says otherwise.
int g_handling = 0;

bool FromKembro() { return g_handling == 0 && InSendMessage(); }

std::string WithoutAmpersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '&') out += c;
  }
  return out;
}

int TypeBoxId(const OpenDialog* open) { return open && open->typeBox ? GetDlgCtrlID(open->typeBox) : -1; }

// A WM_COMMAND as the dialog's log words it: the type box's two notifications by name.
std::string CommandLine(WPARAM wParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == TypeBoxId(ShownDialog()) && code == CBN_SELCHANGE) return "notify selchange";
  if (id == TypeBoxId(ShownDialog()) && code == CBN_SELENDOK) return "notify selendok";
  return "command " + std::to_string(id) + " " + std::to_string(code);
}

std::string SinkLine(WPARAM wParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == TypeBoxId(ShownDialog()) && code == CBN_SELCHANGE) return "sink selchange";
  if (id == TypeBoxId(ShownDialog()) && code == CBN_SELENDOK) return "sink selendok";
  return "sink command " + std::to_string(id) + " " + std::to_string(code);
}

// " at <class> 0x<control id in lower-case hex>": where a message meant for another window went.
std::string Where(HWND window) {
  char id[16];
  std::snprintf(id, sizeof(id), "%x", static_cast<unsigned>(GetDlgCtrlID(window)));
  return " at " + ClassName(window) + " 0x" + id;
}

// The line a message from Kembro gets in this role; nothing for one the log does not tell.
std::optional<std::string> LineOf(Role role, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (role) {
    case Role::Dialog:
      if (message == WM_COMMAND) return CommandLine(wParam);
      if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_HOTKEY) return std::string("hotkey");
      if (message == WM_ENABLE) return std::string(wParam ? "enable" : "disable");
      break;
    case Role::NameBox:
      if (message == WM_SETTEXT) return "name \"" + SetTextParameter(lParam) + "\"";
      break;
    case Role::TypeBox:
      if (message == CB_SETCURSEL) return "select " + std::to_string(static_cast<int>(wParam));
      break;
    case Role::Button:
      if (message == BM_CLICK) return "press " + WithoutAmpersands(TextOf(window));
      break;
    case Role::TypeSink:
      if (message == WM_COMMAND) return SinkLine(wParam);
      break;
    case Role::Other:
      if (message == WM_SETTEXT) return "text \"" + SetTextParameter(lParam) + "\"" + Where(window);
      if (message == CB_SETCURSEL) return "select " + std::to_string(static_cast<int>(wParam)) + Where(window);
      if (message == WM_COMMAND) return CommandLine(wParam) + Where(window);
      if (message == BM_CLICK) return "press " + WithoutAmpersands(TextOf(window)) + Where(window);
      break;
  }
  return std::nullopt;
}

// The line of a message Kembro sends, in the log's words, when it is of the Hang setting's kind;
// nothing otherwise.
std::optional<std::string> HangLine(Role role, HWND window, UINT message, WPARAM wParam, LPARAM lParam, Hang hang) {
  switch (hang) {
    case Hang::NameRead:
      if (role == Role::NameBox && message == WM_GETTEXT) return std::string("read name");
      break;
    case Hang::NameSet:
      if (role == Role::NameBox && message == WM_SETTEXT) return LineOf(role, window, message, wParam, lParam);
      break;
    case Hang::TypeSelect:
      if (role == Role::TypeBox && message == CB_SETCURSEL) return LineOf(role, window, message, wParam, lParam);
      break;
    case Hang::Press:
      if (role == Role::Button && message == BM_CLICK) return LineOf(role, window, message, wParam, lParam);
      break;
    case Hang::Enable:
      if (role == Role::Dialog && message == WM_ENABLE) return LineOf(role, window, message, wParam, lParam);
      break;
    case Hang::None:
      break;
  }
  return std::nullopt;
}

// The messages Kembro sends, which a hung dialog no longer answers.
bool IsKembrosKind(Role role, UINT message) {
  switch (role) {
    case Role::Dialog: return message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_ENABLE;
    case Role::NameBox: return message == WM_SETTEXT || message == WM_GETTEXT;
    case Role::TypeBox: return message == CB_SETCURSEL;
    case Role::Button: return message == BM_CLICK;
    case Role::TypeSink: return message == WM_COMMAND;
    case Role::Other:
      return message == WM_SETTEXT || message == WM_GETTEXT || message == CB_SETCURSEL || message == WM_COMMAND ||
             message == BM_CLICK;
  }
  return false;
}

// Blocks this thread until Kembro has ended, at most the stand-in's bound.
void WaitForKembrosEnd(const OpenDialog& open) {
  const DWORD bound = static_cast<DWORD>(open.settings->timeOutMs);
  if (open.kembro) {
    WaitForSingleObject(open.kembro, bound);
  } else {
    Sleep(bound);
  }
}

// True when the message from outside is not to be answered: the dialog hangs at it (it blocks
// here until Kembro has ended, at most the stand-in's bound) or has hung before.
bool HangsAt(Role role, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  OpenDialog* open = ShownDialog();
  if (open == nullptr || !FromKembro()) return false;
  if (open->hung) return IsKembrosKind(role, message);
  const auto line = HangLine(role, window, message, wParam, lParam, open->settings->hang);
  if (!line || ++open->hangCount != open->settings->hangAt) return false;
  open->hung = true;
  Note("hang " + *line);
  WaitForKembrosEnd(*open);
  return true;
}

// PressAnswerMs: a press handled in full whose answer is held back, the dialog's thread busy.
void HoldPressAnswer(const OpenDialog& open) {
  const int ms = open.settings->pressAnswerMs;
  if (ms > 0) {
    Sleep(static_cast<DWORD>(ms));
  } else if (ms < 0) {
    WaitForKembrosEnd(open);
  }
}

LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto oldProc = reinterpret_cast<WNDPROC>(GetPropA(window, kOldProc));
  const auto role = static_cast<Role>(reinterpret_cast<uintptr_t>(GetPropA(window, kRole)) - 1);
  if (HangsAt(role, window, message, wParam, lParam)) return 0;
  OpenDialog* open = ShownDialog();
  const bool fromKembro = open && FromKembro();
  if (fromKembro) {
    if (const auto line = LineOf(role, window, message, wParam, lParam)) Note(*line);
  }
  if (message == WM_NCDESTROY) {
    SetWindowProc(window, oldProc);
    RemovePropA(window, kOldProc);
    RemovePropA(window, kRole);
  }
  AnswerClock* answers = fromKembro ? open->answers : nullptr;
  if (answers) answers->Arrived();
  ++g_handling;
  const LRESULT result = CallOldProc(oldProc, window, message, wParam, lParam);
  if (fromKembro && role == Role::Button && message == BM_CLICK) HoldPressAnswer(*open);
  --g_handling;
  if (answers) answers->Answered();
  return result;
}

}  // namespace

void Watch(HWND window, Role role) {
  if (!window || GetPropA(window, kOldProc)) return;
  SetPropA(window, kRole, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(role) + 1));
  SetPropA(window, kOldProc, reinterpret_cast<HANDLE>(WindowProcOf(window)));
  SetWindowProc(window, &Subclassed);
}

}  // namespace kembro::standin
