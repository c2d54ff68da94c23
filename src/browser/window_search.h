// Finding the browser's windows: its top-level window, the Save dialog's controls and the
// page view. Each search is a loop over the Desktop seam's enumeration (standing for
// EnumWindows / EnumChildWindows) that calls its callback per window and stops where the
// callback returns false. The searches never wait and never change a window.
#pragma once

#include <cstdint>
#include <string>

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
// Per descendant of a Save dialog: an "Edit" becomes EditBox, a "ComboBox" TypeCombo. Always
// true, so the last of each in enumeration order is kept.
bool EnumDialogControlsProc(Desktop& desktop, WindowId window, TEnumData& data);
// Per descendant of BrowserWindow: the first whose whole text equals Title exactly becomes
// PageWindow and ends the search (false).
bool EnumPageTitleProc(Desktop& desktop, WindowId window, TEnumData& data);

// The three searches: EnumWindows with EnumBrowserWindowsProc; EnumChildWindows on `dialog`
// with EnumDialogControlsProc; EnumChildWindows on BrowserWindow with EnumPageTitleProc.
void FindBrowserWindow(Desktop& desktop, TEnumData& data);
void FindDialogControls(Desktop& desktop, WindowId dialog, TEnumData& data);
void FindPageWindow(Desktop& desktop, TEnumData& data);

// The window that the png format captures in client mode: after the page-window search, the
// descent from PageWindow through the first children of classes "OperaWindowClass",
// "OpWindow", "OperaWindowClass", "OperaWindowClass" (a null parent searches the top-level
// windows, as FindWindowExA does); the last one found, or BrowserWindow when it finds nothing.
WindowId FindSnapshotWindow(Desktop& desktop, TEnumData& data);

}  // namespace kembro
