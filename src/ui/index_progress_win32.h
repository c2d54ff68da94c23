// The window that shows a rebuild of the index of saved pages: a line of how far it is, a
// progress bar and Cancel. It lives on the thread that made it, which runs the rebuild and
// hands the window its messages between batches (Show).
#pragma once

#include <windows.h>

#include <cstdint>

namespace kembro {

inline constexpr char kIndexProgressClass[] = "KembroIndexProgress";

class IndexProgressWindow {
 public:
  // Makes and shows the window in the middle of the screen, its texts in English or Russian.
  explicit IndexProgressWindow(bool english);
  ~IndexProgressWindow();
  IndexProgressWindow(const IndexProgressWindow&) = delete;
  IndexProgressWindow& operator=(const IndexProgressWindow&) = delete;

  // Shows `done` of `total` pages and handles the messages waiting for the thread. False once
  // the user chose Cancel or closed the window (or it could not be made).
  bool Show(int64_t done, int64_t total);
  HWND Window() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  bool english_;
  bool cancelled_ = false;
  HWND window_ = nullptr;
  HWND line_ = nullptr;
  HWND bar_ = nullptr;
};

}  // namespace kembro
