// A Desktop for tests: a window tree the test lays out, and scripted reactions with which the
// test plays the browser. Every act on a window or the input queue is written into the
// Transcript in the words of platform/desktop.h; reading windows writes nothing.
//
// A test adds the browser (main window, page view and its nested page windows) and Save
// dialogs of the explorer or the modern layout, each opened at once, after a delay, on Ctrl+S,
// on Ctrl + left click, or after the previous dialog's Save press. A dialog keeps its file-type
// list; on a type change it may replace the name's extension; "Save" writes a file at the full
// path in its name box into the FileSystem given and closes the dialog, giving the foreground
// back to its owner. A dialog may hang at a chosen message or act, and the browser's main window
// at a chosen act: that one and every later one to the window or its children go unanswered,
// each taking its whole bound (the clock is moved on by it, with no sleep) and writing
// "hang <line>" instead of its line; or a dialog may answer its buttons' clicks late, after
// handling them.
//
// Time comes from the clock given: scheduled dialogs open when the clock has passed their time,
// looked at on every call. A call with a window id that was never made fails loudly through the
// failure handler (by default: the message and State() on stderr, then abort).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/memory_clock.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "fakes/transcript.h"

namespace kembro {

class MemoryDesktop : public Desktop {
 public:
  // Class names and control ids of the parts of a Save dialog.
  static constexpr int kNameBoxId = 0x480;
  static constexpr int kTypeBoxId = 0x470;
  static constexpr int kReadOnlyId = 0x410;
  static constexpr int kSaveId = 1;
  static constexpr int kCancelId = 2;

  struct WindowSetup {
    std::string className;
    std::string text;
    uint32_t process = 0;
    WindowId parent = 0;       // 0: a top-level window, placed below the others
    bool visible = true;
    bool minimized = false;
    int controlId = 0;
    // A top-level window whose thread handles nothing: every message and act to it or to its
    // children goes unanswered from the start, each taking its whole bound.
    bool hangs = false;
  };

  // The message or act at which a window stops answering, as a browser whose window's thread
  // blocks in it (or shows a box of its own while handling it).
  enum class Hang {
    None,
    ReadName,    // WM_GETTEXT to the file-name box
    SetName,     // WM_SETTEXT to the file-name box
    SelectType,  // CB_SETCURSEL to the file-type box
    PressSave,   // BM_CLICK on Save
    Enable,      // EnableWindow on the dialog (its WM_ENABLE), disabling or enabling
    Restore,     // the browser's main window: ShowWindow SW_RESTORE
    Foreground,  // the browser's main window: SetForegroundWindow and the raise
  };

  struct BrowserSetup {
    std::string className = "OpWindow";
    std::string title = "Page";  // the caption is title + " - Opera"
    uint32_t process = 0;        // 0: the parent process of this one
    bool foreground = true;
    bool minimized = false;
    bool pageWindows = true;     // the page view and its four nested windows
    Hang hang = Hang::None;      // Restore or Foreground: the first such act hangs
  };

  // What a type change does to the file-name box, as the stand-in browser's setting says.
  enum class TypeChange {
    Keep,     // nothing
    Replace,  // an extension the name has becomes the new type's
    Set,      // as Replace, and a name without one gets it
  };

  // The window tree of a Save dialog.
  enum class Layout {
    Explorer,  // the system's explorer dialog of Windows XP and Wine: every control a direct child
    // The Common Item Save dialog of Windows Vista to 11: an address band (WorkerW ›
    // ReBarWindow32 › Address Band Root, holding a hidden ComboBoxEx32 › ComboBox › Edit of id
    // 0xA205), a size grip, Cancel (id 2), Save (id 1), a toolbar and the view
    // (DUIViewWndClassName › DirectUIHWND) with two FloatNotifySink windows: the name's
    // (ComboBox id 0x47C › Edit id 1001) and the type's (ComboBox id 0x470). A combo box
    // notifies its own parent, so the type is taken only when the type list's notification
    // reaches its sink; a CB_SETCURSEL to the name's combo box empties the name box, as it does
    // in Wine; Save with an empty name box does nothing.
    Modern,
  };

  struct DialogSetup {
    std::string caption = "Save as";
    Layout layout = Layout::Explorer;
    // Modern only: the order of the dialog's direct children, by the words "band", "grip",
    // "cancel", "save", "toolbar" and "view" (the default is Windows 11's), and whether the
    // type's sink comes before the name's.
    std::vector<std::string> modernOrder = {"band", "grip", "cancel", "save", "toolbar", "view"};
    bool typeSinkFirst = false;
    uint32_t process = 0;   // 0: the browser's process
    WindowId owner = 0;     // gets the foreground back on close; 0: the browser
    std::string proposedName;
    // The extension of each file type, in the list's order.
    std::vector<std::string> types = {".htm", ".html", ".mht", ".txt"};
    TypeChange typeChange = TypeChange::Keep;
    bool takesForeground = true;
    bool visible = true;
    bool nameBox = true;
    bool typeBox = true;
    bool closesOnSave = true;  // false: a refused save, the dialog stays open
    bool writesOnSave = true;  // false: closes on Save as confirmed, but writes nothing
    Hang hang = Hang::None;
    int hangAt = 1;            // the hang's message of this count (1: the first) hangs
    // A click on a button is handled at once (the save written) and answered this long after:
    // beyond the sender's bound it goes unanswered, the clock moved on by the bound.
    uint32_t pressAnswerMs = 0;
  };

  enum class Opens { Now, AfterDelay, OnCtrlS, OnCtrlClick, AfterSavePress };

  struct Save {
    std::string path;      // the name box's text at the Save press
    std::string caption;   // of the dialog
    int typeIndex = -1;    // selected at the press; -1 none
    bool written = false;  // a file was written (a full path in an existing folder)
  };

  MemoryDesktop(Transcript& transcript, MemoryClock& clock, FileSystem* files = nullptr);

  // The test's layout.
  void SetProcesses(uint32_t own, uint32_t parent);
  WindowId AddWindow(const WindowSetup& setup);
  WindowId AddBrowser(const BrowserSetup& setup);
  // The innermost page window of the last browser added (0 without page windows).
  WindowId InnermostPageWindow() const { return innermostPage_; }
  WindowId Browser() const { return browser_; }
  void MakeForeground(WindowId window);
  // SetForeground on `window` brings it to the front only after `delayMs`; nothing: never.
  void DelayForeground(WindowId window, std::optional<uint32_t> delayMs);
  void HoldKey(InputKey key, bool down);
  void Destroy(WindowId window);

  // Opens the dialog now, or schedules it. AfterDelay counts from now; OnCtrlS, OnCtrlClick
  // and AfterSavePress count `delayMs` from their event (each event opens the first dialog
  // waiting for it). Returns the dialog's id when it opened now, else 0.
  WindowId ScheduleDialog(Opens when, const DialogSetup& setup, uint32_t delayMs = 0);

  // What the test looks at.
  const std::vector<Save>& Saves() const { return saves_; }
  std::string TextOf(WindowId window) const;
  // The dialog's child of that control id (kNameBoxId ...), 0 when none.
  WindowId ControlOf(WindowId dialog, int controlId) const;
  bool IsOpen(WindowId window) const;
  // Whether the window is enabled (EnableWindow changes it, answered or not); false when none.
  bool IsEnabled(WindowId window) const;
  // The window tree, the foreground, the keys down and the dialogs still waiting.
  std::string State() const;

  // Called with a description of a call the test did not set up; the fake then goes on with a
  // harmless answer.
  void SetFailureHandler(std::function<void(const std::string&)> handler) { onFailure_ = std::move(handler); }

  // Desktop
  std::vector<WindowId> TopLevelWindows() override;
  std::vector<WindowId> Descendants(WindowId parent) override;
  WindowId FindTopLevel(const std::string& className, const std::string& caption) override;
  WindowId FindChild(WindowId parent, const std::string& className) override;
  WindowId NextWindow(WindowId window) override;
  WindowId Parent(WindowId window) override;
  WindowId Foreground() override;
  bool IsWindow(WindowId window) override;
  bool IsVisible(WindowId window) override;
  bool IsMinimized(WindowId window) override;
  uint32_t ProcessOf(WindowId window) override;
  std::string ClassName(WindowId window) override;
  std::string Text(WindowId window) override;
  int ControlId(WindowId control) override;
  std::optional<std::string> ControlText(WindowId control, uint32_t boundMs) override;
  bool SetControlText(WindowId control, const std::string& text, uint32_t boundMs) override;
  bool SelectIndex(WindowId comboBox, int index, uint32_t boundMs) override;
  bool Command(WindowId dialog, int controlId, int code, WindowId control, uint32_t boundMs) override;
  bool HotKey(WindowId dialog, uint32_t boundMs) override;
  bool Click(WindowId button, uint32_t boundMs) override;
  bool Restore(WindowId window, uint32_t boundMs) override;
  bool SetForeground(WindowId window, uint32_t boundMs) override;
  bool Enable(WindowId window, bool enable, uint32_t boundMs) override;
  bool IsKeyDown(InputKey key) override;
  void SendInput(InputKey key, bool up) override;
  uint32_t OwnProcessId() override { return ownProcess_; }
  uint32_t ParentProcessId() override { return parentProcess_; }

 private:
  struct Window {
    WindowId parent = 0;
    std::string className;
    std::string text;
    uint32_t process = 0;
    bool visible = true;
    bool minimized = false;
    bool enabled = true;
    bool destroyed = false;
    int controlId = 0;
    std::vector<WindowId> children;
    int comboSelection = -1;  // a combo box's own selection
    // Save dialogs only.
    bool isDialog = false;
    DialogSetup dialog;
    WindowId nameBox = 0;
    WindowId typeBox = 0;
    int selected = -1;  // the type the dialog has taken
    // Top-level windows only: where the window and its children stop answering.
    Hang hang = Hang::None;
    int hangAt = 1;
    int hangCount = 0;  // messages of the hang's kind so far
    bool hung = false;
  };
  struct Pending {
    Opens when;
    DialogSetup setup;
    uint32_t delayMs = 0;
    bool armed = false;       // its event came (or AfterDelay: from the start)
    uint32_t armedAt = 0;     // tick of the event
  };

  // Opens every armed dialog whose time has come.
  void Pump();
  void Arm(Opens event);
  WindowId OpenDialog(const DialogSetup& setup);
  // The controls of a dialog of each layout, made below `dialog`.
  void AddExplorerControls(WindowId dialog, const DialogSetup& setup, uint32_t process);
  void AddModernControls(WindowId dialog, const DialogSetup& setup, uint32_t process);
  // The Save dialog that `window` is or lies in; null when none.
  Window* DialogOf(WindowId window);
  // The top-level window that `window` is or lies in; null when none.
  Window* TopLevelOf(WindowId window);
  // " at <class> 0x<control id>": what a line gets when its message reached a window of a
  // dialog other than the one the message is for.
  std::string Elsewhere(const Window& w) const;
  // The type change after the dialog took type `index`: the name box may get its extension.
  void TakeType(Window& dialog, int index);
  // The window, or null after reporting: an id never made (0 is "no window" and is not
  // reported when `allowNone`).
  Window* Get(WindowId id, const char* call, bool allowNone = true);
  const Window* Peek(WindowId id) const;
  void CloseDialog(WindowId dialog);
  void PressSave(WindowId dialog);
  void Fail(const std::string& what);
  // True when the message or act to `window` goes unanswered: its top-level window hangs
  // already, or this is the one of `kind` at which it hangs. The hang then writes "hang " + `line` and takes
  // `boundMs`.
  bool Unanswered(WindowId window, Hang kind, const std::string& line, uint32_t boundMs);
  bool IsKeyDownConst(InputKey key) const;
  // Puts the window first among its siblings (SetWindowPos HWND_TOP), whether or not it
  // becomes the foreground window.
  void Raise(WindowId window);

  Transcript& transcript_;
  MemoryClock& clock_;
  FileSystem* files_;
  std::map<WindowId, Window> windows_;
  std::vector<WindowId> topLevel_;  // Z order, topmost first
  std::vector<Pending> pending_;
  std::vector<Save> saves_;
  std::map<WindowId, std::optional<uint32_t>> foregroundDelay_;
  std::optional<std::pair<WindowId, uint32_t>> foregroundRequest_;  // window, tick asked
  WindowId nextId_ = 0x100;
  WindowId foreground_ = 0;
  WindowId browser_ = 0;
  WindowId innermostPage_ = 0;
  uint32_t ownProcess_ = 4000;
  uint32_t parentProcess_ = 3000;
  bool ctrlDown_ = false, sDown_ = false, leftDown_ = false;        // sent by the program
  bool ctrlHeld_ = false, sHeld_ = false, leftHeld_ = false;        // held by the user
  std::function<void(const std::string&)> onFailure_;
};

}  // namespace kembro
