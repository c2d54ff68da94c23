// Finding the browser's windows: its top-level window, the Save dialog's controls and the
// page view. Each search is a loop over the Desktop seam's enumeration (standing for
// EnumWindows / EnumChildWindows) that calls its callback per window and stops where the
// callback returns false. The searches never wait and never change a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace kembro {

inline constexpr char kBrowserClassCurrent[] = "OpWindow";          // versions 9 and later
inline constexpr char kBrowserClassOlder[] = "OperaWindowClass";
inline constexpr char kDialogClass[] = "#32770";
// What the browser appends to the page title in its window caption.
inline constexpr char kCaptionSuffix[] = " - Opera";

// What the searches find, created empty by the save job. The callbacks only ever set fields;
// no search clears one, so a dialog without an "Edit" or a "ComboBox" leaves the handle of an
// earlier dialog in place.
struct TEnumData {
  uint32_t ProcessId = 0;     // the top-level search accepts only this process's windows; 0: any
  std::string Title;          // the page title looked for among the browser window's descendants
  WindowId BrowserWindow = 0;
  WindowId EditBox = 0;       // the Save dialog's file-name box
  WindowId TypeCombo = 0;     // the Save dialog's file-type box
  WindowId PageWindow = 0;    // the descendant of BrowserWindow whose text is Title
};

// The process that started this one, or 0 when it cannot be found.
uint32_t GetParentProcessId(Desktop& desktop);

// Per top-level window: a visible window with a text and one of the two browser classes (the
// whole name, case-sensitive), of process ProcessId unless that is 0, becomes BrowserWindow and
// ends the search (false). Texts and class names are read as 255 bytes at most.
bool EnumBrowserWindowsProc(Desktop& desktop, WindowId window, TEnumData& data);
// Per descendant of BrowserWindow: the first whose whole text equals Title exactly becomes
// PageWindow and ends the search (false).
bool EnumPageTitleProc(Desktop& desktop, WindowId window, TEnumData& data);

// One descendant of a Save dialog as the control search sees it.
struct DialogWindow {
  WindowId window = 0;
  WindowId parent = 0;    // the dialog itself for a direct child
  std::string className;  // as GetClassNameW reads it
  int controlId = 0;      // read for the direct children only, the only ones the rules ask
};

// The dialog's descendants in the order EnumChildWindows delivers them (each parent before its
// children, siblings in window order). Each window of another process costs a call to the
// system per fact, so only what the rules need is read.
std::vector<DialogWindow> ReadDialogTree(Desktop& desktop, WindowId dialog);

// The controls of a Save dialog that the driver acts on; 0 where the dialog has none.
struct DialogControls {
  WindowId nameBox = 0;
  WindowId typeList = 0;
};

// Old layouts (the explorer dialog of Windows 2000 to XP and Wine, the plain one before it)
// and the Common Item Save dialog of Windows Vista to 11 (its controls inside a
// "DUIViewWndClassName", each in a "FloatNotifySink" of its own, behind an address band that
// holds an "Edit" and "ComboBox" of its own) are told apart by what the controls are; their
// order decides only in the last rule:
//   name box:  the "Edit" inside the direct child of id 0x47C (a "ComboBox", or a
//              "ComboBoxEx32" holding the "ComboBox"); else the first "Edit" in a "ComboBox"
//              in a "FloatNotifySink"; else the direct child "Edit" of id 0x480; else the last
//              "Edit".
//   type list: the direct child "ComboBox" of id 0x470; else the first "ComboBox" in a
//              "FloatNotifySink" that holds no "Edit"; else the last "ComboBox" that does not
//              hold the name box.
// No rule takes a control inside an address band or a search box (below a window of class
// "Address Band Root", "ReBarWindow32", "WorkerW" or "UniversalSearchBand").
DialogControls ChooseDialogControls(const std::vector<DialogWindow>& tree, WindowId dialog);

// The button that saves: the direct child "Button" of id IDOK (1); else the window that follows
// the first direct child "Button" in the window order; 0 when neither is there.
WindowId ChooseSaveButton(const std::vector<DialogWindow>& tree, WindowId dialog);

// The three searches: EnumWindows with EnumBrowserWindowsProc; the dialog's controls by
// ChooseDialogControls, each found one set into EditBox and TypeCombo (a dialog without one
// leaves the earlier handle in place), returning its Save button (ChooseSaveButton) from the
// same reading; EnumChildWindows on BrowserWindow with EnumPageTitleProc.
void FindBrowserWindow(Desktop& desktop, TEnumData& data);
WindowId FindDialogControls(Desktop& desktop, WindowId dialog, TEnumData& data);
void FindPageWindow(Desktop& desktop, TEnumData& data);

// The window that the png format captures in client mode: after the page-window search, the
// descent from PageWindow through the first children of classes "OperaWindowClass",
// "OpWindow", "OperaWindowClass", "OperaWindowClass" (a null parent searches the top-level
// windows, as FindWindowExA does); the last one found, or BrowserWindow when it finds nothing.
WindowId FindSnapshotWindow(Desktop& desktop, TEnumData& data);

}  // namespace kembro
