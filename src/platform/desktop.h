// The desktop seam: what the save job and the Save-dialog driver ask of other programs'
// windows and of the input queue. The Win32 implementation makes one system call per member
// (with what bounds its wait, where the call would wait for another program) and decides
// nothing; every rule (which window is the browser, which control gets which text, how long
// to wait) lives in the core above it.
//
// Windows are named by opaque ids (the HWND's value; 0 is "no window"). Texts are UTF-8; the
// Win32 implementation reads and sends them through the wide functions.
//
// The fake (fakes/memory_desktop.h) writes every act into a Transcript, one line per
// act, in the same words the stand-in browser logs what its dialog received, so that a native
// test and an end-to-end test state the same order the same way:
//   select <index>               CB_SETCURSEL to a combo box
//   notify selchange | selendok  WM_COMMAND to a dialog with CBN_SELCHANGE (1) / CBN_SELENDOK (9)
//   sink selchange | selendok    the same to the type list's own parent where that is not the
//                                dialog (the modern dialog's FloatNotifySink)
//   command <id> <code>          any other WM_COMMAND
//   name "<text>"                WM_SETTEXT to an edit box (the file-name box)
//   text <id> "<text>"           WM_SETTEXT to any other window
//   hotkey                       WM_SYSCOMMAND with SC_HOTKEY
//   disable | enable             EnableWindow on a dialog
//   press <button text>          BM_CLICK on a button ("press Save")
//   hang <line>                  a message or act the window did not answer within its bound:
//                                the line it would have had ("hang name \"C:\\x.html\"", "hang
//                                press Save", "hang disable", "hang restore"), or "hang read
//                                name" for WM_GETTEXT to an edit box
//   key <ctrl|s> <down|up>       keybd_event
//   mouse left <down|up>         mouse_event
//   restore | foreground         ShowWindow(SW_RESTORE) / SetForegroundWindow on the browser
// A selection, command or press that reaches another window of a dialog than the one it is
// meant for (the modern dialog's address band, its name's combo box) gets " at <class>
// 0x<control id>" after its line.
// The fake clock adds "sleep <ms>" to the same transcript.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "paths/utf8.h"

namespace kembro {

using WindowId = uintptr_t;

// GetWindowTextW, GetClassNameW and WM_GETTEXT into a buffer of 256 UTF-16 units see at most
// this many units.
inline constexpr size_t kWindowTextBufferChars = 255;
// A window's text or class name as such a read gives it: its head of at most
// kWindowTextBufferChars UTF-16 units, never ending inside a character (a surrogate pair that
// the buffer would split is left out whole).
inline std::string CutToWindowTextBuffer(std::string text) {
  if (text.size() <= kWindowTextBufferChars) return text;  // no more units than bytes
  return CutToUtf16Units(text, kWindowTextBufferChars);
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
  // FindWindowW(className, caption): a top-level window with that class and caption, each
  // matched whole and, as the system matches them, without regard to case.
  virtual WindowId FindTopLevel(const std::string& className, const std::string& caption) = 0;
  // FindWindowExW(parent, 0, className, nullptr): the first direct child of that class (matched
  // as above); with parent 0 the first top-level window of that class.
  virtual WindowId FindChild(WindowId parent, const std::string& className) = 0;
  // GetWindow(window, GW_HWNDNEXT): the next window in the window order, or 0.
  virtual WindowId NextWindow(WindowId window) = 0;
  // GetAncestor(window, GA_PARENT): the window a child window lies in; 0 for a top-level
  // window and for no window.
  virtual WindowId Parent(WindowId window) = 0;
  virtual WindowId Foreground() = 0;

  // Reading windows.
  virtual bool IsWindow(WindowId window) = 0;
  virtual bool IsVisible(WindowId window) = 0;
  virtual bool IsMinimized(WindowId window) = 0;
  // The id of the process that made the window (GetWindowThreadProcessId), 0 when none.
  virtual uint32_t ProcessOf(WindowId window) = 0;
  // GetClassNameW into a buffer of 256 units: at most 255 UTF-16 units (CutToWindowTextBuffer).
  virtual std::string ClassName(WindowId window) = 0;
  // The window's whole text: GetWindowTextLengthW, then GetWindowTextW with room for it.
  virtual std::string Text(WindowId window) = 0;
  // GetDlgCtrlID.
  virtual int ControlId(WindowId control) = 0;

  // Messages to another process's window. Each is sent with SendMessageTimeoutW and
  // SMTO_ABORTIFHUNG and waits at most `boundMs` for the window to handle it. The result is
  // "unanswered" (false, or nothing) only when the window is there and did not answer in time:
  // its thread hangs, or is busy with something else, such as a box of its own that it shows
  // while handling this very message. A message to no window (0, or one that is gone) is
  // refused by the system at once and counts as answered: nothing waits for it.
  //
  // WM_GETTEXT into a buffer of 256 units: at most 255 UTF-16 units (CutToWindowTextBuffer;
  // the text of another process's control, such as the Save dialog's file-name box); empty
  // for no window.
  virtual std::optional<std::string> ControlText(WindowId control, uint32_t boundMs) = 0;
  virtual bool SetControlText(WindowId control, const std::string& text, uint32_t boundMs) = 0;  // WM_SETTEXT
  virtual bool SelectIndex(WindowId comboBox, int index, uint32_t boundMs) = 0;                  // CB_SETCURSEL
  // WM_COMMAND: controlId in the low word, code in the high word, control as lParam.
  virtual bool Command(WindowId dialog, int controlId, int code, WindowId control, uint32_t boundMs) = 0;
  // WM_SYSCOMMAND with SC_HOTKEY and the dialog's own handle as lParam.
  virtual bool HotKey(WindowId dialog, uint32_t boundMs) = 0;
  virtual bool Click(WindowId button, uint32_t boundMs) = 0;  // BM_CLICK

  // Acting on another process's window. The system does each act through the window's
  // thread, and its plain functions wait for that thread without end; here each waits at most
  // `boundMs`, and the result is "unanswered" (false) as for the messages above: the window is
  // there and its thread did not take the act within the bound (it hangs, or is busy with
  // something else). An act on no window (0, or one that is gone) counts as answered.
  //
  // ShowWindow SW_RESTORE, as ShowWindowAsync, which queues the restore to the window's thread
  // and returns; then WM_NULL sent as above, whose answer tells that the thread handles its
  // messages, the restore among them.
  virtual bool Restore(WindowId window, uint32_t boundMs) = 0;
  // SetForegroundWindow, which hands the activation to the window's thread without waiting for
  // it; then the window raised to the top (SetWindowPos HWND_TOP with SWP_ASYNCWINDOWPOS,
  // queued as the restore is) and WM_NULL sent as above.
  virtual bool SetForeground(WindowId window, uint32_t boundMs) = 0;
  // EnableWindow, which sends WM_ENABLE and waits for its answer: made on a worker thread that
  // is given `boundMs` to finish. A worker still waiting then is left behind, to end with its
  // call or with the process; it holds nothing of its caller's.
  virtual bool Enable(WindowId window, bool enable, uint32_t boundMs) = 0;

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
