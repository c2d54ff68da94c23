// Reading and driving another process's window from outside, as a user sees and uses it: wide
// texts, places in client pixels, styles, the pixels on the screen, and real mouse and keyboard
// input.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kembro::e2e {

// A control's text, asked of the control itself (WM_GETTEXT), as GetWindowText does not for a
// control of another process; the wide form lets no code page stand between.
std::wstring ControlTextW(HWND control);
std::string ControlText(HWND control);
// Sets a control's text as typed in, WM_SETTEXT from the ANSI code page.
bool SetControlText(HWND control, const std::string& text);
// The text as UTF-8, for failure messages.
std::string Utf8(const std::wstring& text);

// The client area's width and height.
SIZE ClientSize(HWND window);
// The child's rectangle in its parent's client pixels.
RECT ChildRect(HWND child);
// Every child of `window` in the system's child order (the order of creation).
std::vector<HWND> Children(HWND window);
// The window tree below `window`, one window a line (handle, class, control id, visibility,
// text), indented by depth: for a failure message.
std::string TreeOf(HWND window);

// The text of the selected item of a tree view of another process ("" when none), read through
// a buffer in that process.
std::string SelectedTreeItemText(HWND tree);

// The window that has the keyboard focus in the thread of `window`, or null.
HWND FocusOf(HWND window);

// Real input, as the system delivers a user's: a left click in the middle of `window`, and a
// key's press and release while `window`'s top-level window is in front. The window is brought
// to the front first.
void ClickOn(HWND window);
void PressKey(HWND window, WORD virtualKey);
// The cursor the system shows with the mouse resting in the middle of `window`.
HCURSOR CursorOver(HWND window);
// The two halves of a key press, for what happens in between.
void KeyDown(HWND window, WORD virtualKey);
void KeyUp(HWND window, WORD virtualKey);

// Polls `condition` until it holds or `timeoutMs` has passed; its last answer.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs);

// A screen area's pixels, 0x00RRGGBB, row by row.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  bool operator==(const Pixels&) const = default;
};

// Calls `paint(memory, screen)` to paint into a top-down 32-bit bitmap of `width` x `height`
// selected into the memory device context `memory` (`screen`: the screen's), and returns the
// bitmap's pixels; none when the size is empty or the bitmap cannot be made.
Pixels Render(int width, int height, const std::function<void(HDC memory, HDC screen)>& paint);

// What the screen shows of the client area of `window` now.
Pixels CaptureClient(HWND window);

// `text` drawn as a label draws it: on the button face colour, in `color`, with a font of cell
// height `cellHeight` of `face` (underlined or not), from the top left corner, single line,
// without prefix characters, in an area of `width` x `height`.
Pixels RenderLabel(const std::wstring& text, const char* face, int cellHeight, bool underlined, COLORREF color,
                   int width, int height);

// Counts the pixels that differ.
size_t Differences(const Pixels& a, const Pixels& b);

}  // namespace kembro::e2e
