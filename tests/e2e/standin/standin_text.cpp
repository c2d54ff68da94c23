#include "standin/standin_text.h"

#include <vector>

#include "platform/win32/wide_text_win32.h"

namespace kembro::standin {
namespace {

bool g_unicode = false;

}  // namespace

void UseUnicode(bool unicode) { g_unicode = unicode; }
bool UnicodeMode() { return g_unicode; }

std::string TextOf(HWND window) {
  if (g_unicode) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return "";
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
    const int n = GetWindowTextW(window, text.data(), length + 1);
    return WideToUtf8(std::wstring_view(text.data(), n > 0 ? static_cast<size_t>(n) : 0));
  }
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int n = GetWindowTextA(window, &text[0], length + 1);
  text.resize(n > 0 ? n : 0);
  return text;
}

bool SetText(HWND window, const std::string& text) {
  if (g_unicode) return SetWindowTextW(window, Utf8ToWide(text).c_str()) != 0;
  return SetWindowTextA(window, text.c_str()) != 0;
}

std::string SetTextParameter(LPARAM lParam) {
  if (lParam == 0) return "";
  if (g_unicode) return WideToUtf8(reinterpret_cast<const wchar_t*>(lParam));
  return reinterpret_cast<const char*>(lParam);
}

LRESULT DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_unicode ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

WNDPROC WindowProcOf(HWND window) {
  return reinterpret_cast<WNDPROC>(g_unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                             : GetWindowLongPtrA(window, GWLP_WNDPROC));
}

void SetWindowProc(HWND window, WNDPROC proc) {
  if (g_unicode) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  } else {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  }
}

LRESULT CallOldProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_unicode ? CallWindowProcW(proc, window, message, wParam, lParam)
                   : CallWindowProcA(proc, window, message, wParam, lParam);
}

bool RegisterWindowClass(const std::string& className, WNDPROC proc) {
  if (g_unicode) {
    const std::wstring name = Utf8ToWide(className);
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = name.c_str();
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className.c_str();
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateWindowWithText(const std::string& className, const std::string& text, DWORD style, int x, int y,
                          int width, int height, HWND parent) {
  if (g_unicode) {
    // Made without a text, which SetWindowTextW then gives it: the caption a browser sets.
    HWND window = CreateWindowExW(0, Utf8ToWide(className).c_str(), L"", style, x, y, width, height, parent, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window && !text.empty()) SetText(window, text);
    return window;
  }
  return CreateWindowExA(0, className.c_str(), text.c_str(), style, x, y, width, height, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HWND CreateControl(const std::string& className, const std::string& text, DWORD style, const RECT& place, HWND parent,
                   int id) {
  const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  const int width = place.right - place.left, height = place.bottom - place.top;
  if (g_unicode) {
    HWND window = CreateWindowExW(0, Utf8ToWide(className).c_str(), L"", style, place.left, place.top, width, height,
                                  parent, menu, GetModuleHandleW(nullptr), nullptr);
    if (window && !text.empty()) SetText(window, text);
    return window;
  }
  return CreateWindowExA(0, className.c_str(), text.c_str(), style, place.left, place.top, width, height, parent, menu,
                         GetModuleHandleA(nullptr), nullptr);
}

void AddComboItem(HWND combo, const std::string& text) {
  if (g_unicode) {
    const std::wstring wide = Utf8ToWide(text);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  } else {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

HANDLE CreateFileFor(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  if (g_unicode) {
    return CreateFileW(Utf8ToWide(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool MakeFolder(const std::string& path) {
  return g_unicode ? CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr) != 0
                   : CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION& info) {
  if (g_unicode) {
    std::wstring line = Utf8ToWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    return CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info) != 0;
  }
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info) != 0;
}

}  // namespace kembro::standin
