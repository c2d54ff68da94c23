#include "platform/win32/desktop_win32.h"

#include <optional>
#include <vector>

#include "platform/win32/bounded_call_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

HWND Handle(WindowId window) { return reinterpret_cast<HWND>(window); }
WindowId Id(HWND window) { return reinterpret_cast<WindowId>(window); }

// Collects every window an enumeration delivers, in its order. Nothing may throw across the
// system's callback: a failed append ends the enumeration with what was collected so far.
BOOL CALLBACK CollectWindow(HWND window, LPARAM collected) {
  try {
    reinterpret_cast<std::vector<WindowId>*>(collected)->push_back(Id(window));
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

int VirtualKey(InputKey key) {
  switch (key) {
    case InputKey::Control: return VK_CONTROL;
    case InputKey::S: return 0x53;
    case InputKey::LeftButton: return VK_LBUTTON;
  }
  return 0;
}

// A text read into a buffer of kWindowTextBufferChars + 1 UTF-16 units, as UTF-8: the units
// the call reports, never past the buffer's last unit before its terminating zero. A pair the
// buffer cut is left out whole, as CutToWindowTextBuffer leaves it out.
std::string FromBuffer(const wchar_t* buffer, LRESULT reported) {
  if (reported <= 0) return std::string();
  return WideBufferToUtf8(buffer, static_cast<size_t>(reported), kWindowTextBufferChars);
}

// What SendMessageTimeoutW reported: the window's answer, or nothing when the window is there
// and did not answer within `boundMs` (a message to no window is refused at once, with the
// error of an invalid handle, and counts as answered with 0).
std::optional<LRESULT> SendWithin(WindowId window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t boundMs) {
  DWORD_PTR answer = 0;
  SetLastError(ERROR_SUCCESS);
  if (SendMessageTimeoutW(Handle(window), message, wParam, lParam, SMTO_ABORTIFHUNG, boundMs, &answer) != 0) {
    return static_cast<LRESULT>(answer);
  }
  if (GetLastError() == ERROR_INVALID_WINDOW_HANDLE) return 0;
  return std::nullopt;
}

// True when the window's thread answers WM_NULL within `boundMs`: it handles its messages, and
// with them an act queued to it before (or the window is gone).
bool ThreadAnswers(WindowId window, uint32_t boundMs) {
  return SendWithin(window, WM_NULL, 0, 0, boundMs).has_value();
}

// EnableWindow on a worker of CallWithin: the window is the worker's whole argument.
DWORD WINAPI EnableOnWorker(void* window) {
  EnableWindow(static_cast<HWND>(window), TRUE);
  return 0;
}
DWORD WINAPI DisableOnWorker(void* window) {
  EnableWindow(static_cast<HWND>(window), FALSE);
  return 0;
}

// A function of `module` by name, as the type the caller knows it has; null when missing.
template <typename Function>
Function Look(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

std::vector<WindowId> Win32Desktop::TopLevelWindows() {
  std::vector<WindowId> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<WindowId> Win32Desktop::Descendants(WindowId parent) {
  std::vector<WindowId> windows;
  EnumChildWindows(Handle(parent), CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

WindowId Win32Desktop::FindTopLevel(const std::string& className, const std::string& caption) {
  return Id(FindWindowW(Utf8ToWide(className).c_str(), Utf8ToWide(caption).c_str()));
}

WindowId Win32Desktop::FindChild(WindowId parent, const std::string& className) {
  return Id(FindWindowExW(Handle(parent), nullptr, Utf8ToWide(className).c_str(), nullptr));
}

WindowId Win32Desktop::NextWindow(WindowId window) { return Id(GetWindow(Handle(window), GW_HWNDNEXT)); }

WindowId Win32Desktop::Parent(WindowId window) {
  // GetParent would give a top-level window's owner; the desktop is no parent here.
  HWND parent = GetAncestor(Handle(window), GA_PARENT);
  return parent == GetDesktopWindow() ? 0 : Id(parent);
}

WindowId Win32Desktop::Foreground() { return Id(GetForegroundWindow()); }

bool Win32Desktop::IsWindow(WindowId window) { return ::IsWindow(Handle(window)) != FALSE; }

bool Win32Desktop::IsVisible(WindowId window) { return IsWindowVisible(Handle(window)) != FALSE; }

bool Win32Desktop::IsMinimized(WindowId window) { return IsIconic(Handle(window)) != FALSE; }

uint32_t Win32Desktop::ProcessOf(WindowId window) {
  DWORD process = 0;
  if (GetWindowThreadProcessId(Handle(window), &process) == 0) return 0;
  return process;
}

std::string Win32Desktop::ClassName(WindowId window) {
  wchar_t name[kWindowTextBufferChars + 1];
  return FromBuffer(name, GetClassNameW(Handle(window), name, kWindowTextBufferChars + 1));
}

std::string Win32Desktop::Text(WindowId window) {
  const int length = GetWindowTextLengthW(Handle(window));
  if (length <= 0) return std::string();
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
  const int read = GetWindowTextW(Handle(window), text.data(), length + 1);
  return WideToUtf8(std::wstring_view(text.data(), read > 0 && read <= length ? static_cast<size_t>(read) : 0));
}

std::optional<std::string> Win32Desktop::ControlText(WindowId control, uint32_t boundMs) {
  wchar_t text[kWindowTextBufferChars + 1] = {};
  const auto length =
      SendWithin(control, WM_GETTEXT, kWindowTextBufferChars + 1, reinterpret_cast<LPARAM>(text), boundMs);
  if (!length) return std::nullopt;
  return FromBuffer(text, *length);
}

int Win32Desktop::ControlId(WindowId control) { return GetDlgCtrlID(Handle(control)); }

bool Win32Desktop::Restore(WindowId window, uint32_t boundMs) {
  ShowWindowAsync(Handle(window), SW_RESTORE);
  return ThreadAnswers(window, boundMs);
}

// Another process's window made the foreground window is not always raised above the windows
// that cover it (Wine leaves it behind them); a capture of it must show the window itself. The
// raise is BringWindowToTop's, queued to the window's thread (SWP_ASYNCWINDOWPOS), which
// BringWindowToTop itself would wait for.
bool Win32Desktop::SetForeground(WindowId window, uint32_t boundMs) {
  SetForegroundWindow(Handle(window));
  SetWindowPos(Handle(window), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_ASYNCWINDOWPOS);
  return ThreadAnswers(window, boundMs);
}

bool Win32Desktop::SetControlText(WindowId control, const std::string& text, uint32_t boundMs) {
  const std::wstring wide = Utf8ToWide(text);
  return SendWithin(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), boundMs).has_value();
}

bool Win32Desktop::SelectIndex(WindowId comboBox, int index, uint32_t boundMs) {
  return SendWithin(comboBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0, boundMs).has_value();
}

bool Win32Desktop::Command(WindowId dialog, int controlId, int code, WindowId control, uint32_t boundMs) {
  return SendWithin(dialog, WM_COMMAND, MAKEWPARAM(controlId, code), static_cast<LPARAM>(control), boundMs)
      .has_value();
}

bool Win32Desktop::HotKey(WindowId dialog, uint32_t boundMs) {
  return SendWithin(dialog, WM_SYSCOMMAND, SC_HOTKEY, static_cast<LPARAM>(dialog), boundMs).has_value();
}

bool Win32Desktop::Click(WindowId button, uint32_t boundMs) {
  return SendWithin(button, BM_CLICK, 0, 0, boundMs).has_value();
}

bool Win32Desktop::Enable(WindowId window, bool enable, uint32_t boundMs) {
  return CallWithin(enable ? EnableOnWorker : DisableOnWorker, Handle(window), boundMs);
}

bool Win32Desktop::IsKeyDown(InputKey key) { return (GetKeyState(VirtualKey(key)) & 0x8000) != 0; }

void Win32Desktop::SendInput(InputKey key, bool up) {
  if (key == InputKey::LeftButton) {
    mouse_event(up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    return;
  }
  const int virtualKey = VirtualKey(key);
  const UINT scanCode = MapVirtualKeyA(static_cast<UINT>(virtualKey), 0 /* virtual key to scan code */);
  keybd_event(static_cast<BYTE>(virtualKey), static_cast<BYTE>(scanCode), up ? KEYEVENTF_KEYUP : 0, 0);
}

uint32_t Win32Desktop::OwnProcessId() { return GetCurrentProcessId(); }

uint32_t Win32Desktop::ParentProcessId() {
  static const ToolHelp toolHelp = FindToolHelp(GetModuleHandleA("kernel32.dll"));
  return ParentProcessIdOf(toolHelp, GetCurrentProcessId());
}

ToolHelp FindToolHelp(HMODULE module) {
  ToolHelp found;
  if (module == nullptr) return found;
  found.createSnapshot = Look<ToolHelp::SnapshotFunction>(module, "CreateToolhelp32Snapshot");
  found.first = Look<ToolHelp::WalkFunction>(module, "Process32First");
  found.next = Look<ToolHelp::WalkFunction>(module, "Process32Next");
  return found;
}

uint32_t ParentProcessIdOf(const ToolHelp& toolHelp, uint32_t processId) {
  if (!toolHelp.createSnapshot || !toolHelp.first || !toolHelp.next) return 0;
  const ScopedFileHandle snapshot(toolHelp.createSnapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = toolHelp.first(snapshot.get(), &entry); more; more = toolHelp.next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == processId) return entry.th32ParentProcessID;
  }
  return 0;
}

}  // namespace kembro
