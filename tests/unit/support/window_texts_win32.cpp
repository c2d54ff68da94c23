#include "support/window_texts_win32.h"

namespace kembro {

std::string ClassName(HWND window) {
  char name[256];  // a class name is at most 256 characters with its NUL
  const int n = GetClassNameA(window, name, sizeof(name));
  return std::string(name, n > 0 ? n : 0);
}

std::string WindowText(HWND window) {
  char text[4096];
  const int n = GetWindowTextA(window, text, sizeof(text));
  return std::string(text, n > 0 ? n : 0);
}

}  // namespace kembro
