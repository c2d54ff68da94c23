// The desktop seam: what the save job and the Save-dialog driver ask of other programs'
// windows and of the input queue. The Win32 implementation calls one system function per
// member and decides nothing; every rule (which window is the browser, which control gets
// which text, how long to wait) lives in the core above it.
//
// Windows are named by opaque ids (the HWND's value; 0 is "no window"). Texts are ANSI bytes.
//
// The fake (platform/memory/memory_desktop.h) writes every act into a Transcript, one line per
// act, in the same words the stand-in browser logs what its dialog received, so that a native
// test and an end-to-end test state the same order the same way:
//   select <index>               CB_SETCURSEL to a combo box
//   notify selchange | selendok  WM_COMMAND to a dialog with CBN_SELCHANGE (1) / CBN_SELENDOK (9)
//   command <id> <code>          any other WM_COMMAND
//   name "<text>"                WM_SETTEXT to an edit box (the file-name box)
//   text <id> "<text>"           WM_SETTEXT to any other window
//   hotkey                       WM_SYSCOMMAND with SC_HOTKEY
//   disable | enable             EnableWindow on a dialog
//   press <button text>          BM_CLICK on a button ("press Save")
//   key <ctrl|s> <down|up>       keybd_event
//   mouse left <down|up>         mouse_event
//   restore | foreground         ShowWindow(SW_RESTORE) / SetForegroundWindow on the browser
// The fake clock adds "sleep <ms>" to the same transcript.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kembro {

using WindowId = uintptr_t;

// GetWindowTextA, GetClassNameA and WM_GETTEXT into a 256-byte buffer see at most this many
// bytes.
inline constexpr size_t kWindowTextBufferChars = 255;
// A window's text or class name as such a read gives it: its first kWindowTextBufferChars
// bytes.
inline std::string CutToWindowTextBuffer(std::string text) {
  if (text.size() > kWindowTextBufferChars) text.resize(kWindowTextBufferChars);
  return text;
}

enum class InputKey { Control, S, LeftButton };

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Finding windows.
  // Every top-level window in the order EnumWindows delivers them (Z order, topmost first).
  virtual std::vector<WindowId> TopLevelWindows() = 0;
  // Every descendant (children's children too) in the order EnumChildWindows delivers them.
  virtual std::vector<WindowId> Descendants(WindowId parent) = 0;
  // FindWindowA(className, caption): a top-level window with exactly that class and caption.
  virtual WindowId FindTopLevel(const std::string& className, const std::string& caption) = 0;
  // FindWindowExA(parent, 0, className, nullptr): the first direct child of that class; with
  // parent 0 the first top-level window of that class.
  virtual WindowId FindChild(WindowId parent, const std::string& className) = 0;
  // GetWindow(window, GW_HWNDNEXT): the next window in the window order, or 0.
  virtual WindowId NextWindow(WindowId window) = 0;
  virtual WindowId Foreground() = 0;

  // Reading windows.
  virtual bool IsWindow(WindowId window) = 0;
  virtual bool IsVisible(WindowId window) = 0;
  virtual bool IsMinimized(WindowId window) = 0;
  // The id of the process that made the window (GetWindowThreadProcessId), 0 when none.
  virtual uint32_t ProcessOf(WindowId window) = 0;
  // GetClassNameA into a 256-byte buffer: at most 255 bytes.
  virtual std::string ClassName(WindowId window) = 0;
  // The window's whole text: GetWindowTextLengthA, then GetWindowTextA with room for it.
  virtual std::string Text(WindowId window) = 0;
  // WM_GETTEXT into a 256-byte buffer: at most 255 bytes (the text of another process's
  // control, such as the Save dialog's file-name box).
  virtual std::string ControlText(WindowId control) = 0;
  // GetDlgCtrlID.
  virtual int ControlId(WindowId control) = 0;

  // Acting on windows; each message is sent (SendMessageA) and returns once handled.
  virtual void Restore(WindowId window) = 0;        // ShowWindow SW_RESTORE
  virtual void SetForeground(WindowId window) = 0;  // SetForegroundWindow, then raised on top
  virtual void SetControlText(WindowId control, const std::string& text) = 0;  // WM_SETTEXT
  virtual void SelectIndex(WindowId comboBox, int index) = 0;                  // CB_SETCURSEL
  // WM_COMMAND: controlId in the low word, code in the high word, control as lParam.
  virtual void Command(WindowId dialog, int controlId, int code, WindowId control) = 0;
  // WM_SYSCOMMAND with SC_HOTKEY and the dialog's own handle as lParam.
  virtual void HotKey(WindowId dialog) = 0;
  virtual void Enable(WindowId window, bool enable) = 0;  // EnableWindow
  virtual void Click(WindowId button) = 0;                // BM_CLICK

  // Input, which goes to whatever window has the focus or lies under the mouse pointer.
  // The high bit of GetKeyState.
  virtual bool IsKeyDown(InputKey key) = 0;
  // keybd_event for Control or S with the scan code MapVirtualKeyA gives; mouse_event for the
  // left button (no movement).
  virtual void SendInput(InputKey key, bool up) = 0;

  // Processes.
  virtual uint32_t OwnProcessId() = 0;
  // The parent process recorded for this process (a tool-help snapshot looked up at run
  // time); 0 when it cannot be found.
  virtual uint32_t ParentProcessId() = 0;
};

}  // namespace kembro
