#include "lib/window_view.h"

#include <commctrl.h>

#include <cstdio>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/scoped_win32.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kInputSettleMs = 150;  // the other process takes the input in

}  // namespace

std::wstring ControlTextW(HWND control) {
  wchar_t text[4096] = {};
  const LRESULT n = SendMessageW(control, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string ControlText(HWND control) {
  char text[4096] = {};
  const LRESULT n = SendMessageA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

bool SetControlText(HWND control, const std::string& text) {
  return SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != FALSE;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

RECT ChildRect(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

namespace {

void DescribeTree(HWND parent, int depth, std::string& out) {
  for (HWND child : Children(parent)) {
    char line[300];
    snprintf(line, sizeof(line), "%*s%p %s id=0x%x visible=%d text=%s\n", depth * 2, "", static_cast<void*>(child),
             ClassName(child).c_str(), static_cast<unsigned>(GetDlgCtrlID(child)), IsWindowVisible(child),
             WindowText(child).c_str());
    out += line;
    DescribeTree(child, depth + 1, out);
  }
}

}  // namespace

std::string TreeOf(HWND window) {
  std::string tree;
  DescribeTree(window, 0, tree);
  return tree;
}

std::string SelectedTreeItemText(HWND tree) {
  const LRESULT item = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  if (item == 0) return std::string();
  DWORD processId = 0;
  GetWindowThreadProcessId(tree, &processId);
  const ScopedHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (!process) return std::string();
  constexpr size_t kTextSize = 512;
  struct Remote {
    TVITEMA item;
    char text[kTextSize];
  };
  auto* remote = static_cast<Remote*>(
      VirtualAllocEx(process.get(), nullptr, sizeof(Remote), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (remote == nullptr) return std::string();
  Remote local{};
  local.item.mask = TVIF_TEXT;
  local.item.hItem = reinterpret_cast<HTREEITEM>(item);
  local.item.pszText = remote->text;
  local.item.cchTextMax = kTextSize;
  std::string text;
  if (WriteProcessMemory(process.get(), remote, &local, sizeof(local), nullptr) &&
      SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&remote->item)) &&
      ReadProcessMemory(process.get(), remote, &local, sizeof(local), nullptr)) {
    local.text[kTextSize - 1] = '\0';
    text = local.text;
  }
  VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
  return text;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void ClickOn(HWND window) {
  HWND top = GetAncestor(window, GA_ROOT);
  SetForegroundWindow(top);
  RECT r{};
  GetWindowRect(window, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Sleep(kPollMs);
  INPUT input[2]{};
  input[0].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].type = INPUT_MOUSE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
  Sleep(kInputSettleMs);
}

HCURSOR CursorOver(HWND window) {
  SetForegroundWindow(GetAncestor(window, GA_ROOT));
  RECT r{};
  GetWindowRect(window, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Sleep(kInputSettleMs);
  CURSORINFO info{};
  info.cbSize = sizeof(info);
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

namespace {

void SendKey(HWND window, WORD virtualKey, DWORD flags) {
  SetForegroundWindow(GetAncestor(window, GA_ROOT));
  Sleep(kPollMs);
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof(INPUT));
  Sleep(kInputSettleMs);
}

}  // namespace

void KeyDown(HWND window, WORD virtualKey) { SendKey(window, virtualKey, 0); }
void KeyUp(HWND window, WORD virtualKey) { SendKey(window, virtualKey, KEYEVENTF_KEYUP); }

void PressKey(HWND window, WORD virtualKey) {
  KeyDown(window, virtualKey);
  KeyUp(window, virtualKey);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= timeoutMs) return condition();
    Sleep(kPollMs);
  }
}

Pixels Render(int width, int height, const std::function<void(HDC memory, HDC screen)>& paint) {
  Pixels out;
  if (width <= 0 || height <= 0) return out;
  ScopedWindowDC screen(nullptr);
  ScopedMemoryDC memory(CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ScopedBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !memory) return out;
  {
    ScopedSelection select(memory.get(), bitmap.get());
    paint(memory.get(), screen.get());
    GdiFlush();
  }
  const auto* p = static_cast<const uint32_t*>(bits);
  out.width = width;
  out.height = height;
  out.rgb.reserve(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) out.rgb.push_back(p[i] & 0x00FFFFFF);
  return out;
}

Pixels CaptureClient(HWND window) {
  const SIZE size = ClientSize(window);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return Render(size.cx, size.cy, [&](HDC memory, HDC screen) {
    BitBlt(memory, 0, 0, size.cx, size.cy, screen, origin.x, origin.y, SRCCOPY);
  });
}

Pixels RenderLabel(const std::wstring& text, const char* face, int cellHeight, bool underlined, COLORREF color,
                   int width, int height) {
  return Render(width, height, [&](HDC memory, HDC) {
    RECT all{0, 0, width, height};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    const ScopedFont font(CreateFontA(cellHeight, 0, 0, 0, FW_NORMAL, FALSE, underlined ? TRUE : FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, face));
    const ScopedSelection select(memory, font.get());
    SetTextColor(memory, color);
    SetBkMode(memory, TRANSPARENT);
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &all,
              DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX | DT_SINGLELINE);
  });
}

size_t Differences(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height) return static_cast<size_t>(-1);
  size_t count = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) count += a.rgb[i] != b.rgb[i];
  return count;
}

}  // namespace kembro::e2e
