// The stand-in's edge to the Windows text functions. In the ANSI mode (the default) every text
// is bytes of the ANSI code page and the "A" functions take it as it is; in the Unicode mode
// (the setting Unicode=1) every text is UTF-8, the windows are Unicode windows and the "W"
// functions take the text as UTF-16, so that no letter outside the code page is lost on the
// browser's side of the save.
#pragma once

#include <windows.h>

#include <string>

namespace kembro::standin {

// Chooses the mode for the whole run; called once, before any window or file is made.
void UseUnicode(bool unicode);
bool UnicodeMode();

// The window's text (GetWindowTextA / GetWindowTextW).
std::string TextOf(HWND window);
// Sets the window's text (SetWindowTextA / SetWindowTextW); false when it failed.
bool SetText(HWND window, const std::string& text);
// The text a WM_SETTEXT carries in its lParam, read as the mode's kind of string.
std::string SetTextParameter(LPARAM lParam);

// DefWindowProcA / DefWindowProcW.
LRESULT DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// GetWindowLongPtrA / W of GWLP_WNDPROC, SetWindowLongPtrA / W and CallWindowProcA / W: a
// subclassed window keeps its own kind of messages.
WNDPROC WindowProcOf(HWND window);
void SetWindowProc(HWND window, WNDPROC proc);
LRESULT CallOldProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// RegisterClassA / RegisterClassW of a class of this program's; true when it is registered now.
bool RegisterWindowClass(const std::string& className, WNDPROC proc);
// CreateWindowExA / CreateWindowExW of a window of `className`, its text set by SetText.
HWND CreateWindowWithText(const std::string& className, const std::string& text, DWORD style, int x, int y,
                          int width, int height, HWND parent);
// The same for a child window with a control id, at `place` in its parent's client pixels.
HWND CreateControl(const std::string& className, const std::string& text, DWORD style, const RECT& place, HWND parent,
                   int id);
// CB_ADDSTRING of `text`, the mode's kind of string.
void AddComboItem(HWND combo, const std::string& text);

// CreateFileA / CreateFileW.
HANDLE CreateFileFor(const std::string& path, DWORD access, DWORD share, DWORD disposition);
// CreateDirectoryA / CreateDirectoryW.
bool MakeFolder(const std::string& path);
// CreateProcessA / CreateProcessW of the command line, no handles inherited.
bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION& info);

}  // namespace kembro::standin
