#include "snapshot/window_snapshot_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../e2e/paint_window/known_picture.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"
#include "support/file_tree.h"
#include "support/png_reader.h"
#include "support/scratch_folder_win32.h"
#include "support/window_texts_win32.h"

namespace kembro {
namespace {

using Bytes = std::vector<uint8_t>;
using paint::Rgb;

std::string ProgramFolder() {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

struct Geometry {
  RECT window;     // outer rectangle on the screen
  POINT page;      // the frame's position in the top-level window's client area
  SIZE pageSize;   // the page's client size
};

// The paint window of tests/e2e/paint_window, in a process of its own: a top-level window, a
// frame in it and a page in the frame, each painting its known picture.
class PaintWindow {
 public:
  explicit PaintWindow(const Geometry& g) {
    static int count = 0;
    const std::string event = "kembro-paint-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
    const ScopedHandle ready(CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
    std::string command = "\"" + ProgramFolder() + "e2e\\kembro_paint_window.exe\" " + event;
    for (LONG v : {g.window.left, g.window.top, g.window.right - g.window.left, g.window.bottom - g.window.top,
                   g.page.x, g.page.y, g.pageSize.cx, g.pageSize.cy}) {
      command += " " + std::to_string(v);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
      ADD_FAILURE() << "cannot start " << command;
      return;
    }
    process_.Reset(started.hProcess);
    const ScopedHandle thread(started.hThread);  // not waited for
    processId_ = started.dwProcessId;
    const HANDLE both[] = {ready.get(), process_.get()};
    const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 20000);
    if (woke != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the paint window did not get ready";
      return;
    }
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(this));
    frame_ = FindWindowExA(top_, nullptr, paint::FrameClass, nullptr);
    page_ = FindWindowExA(frame_, nullptr, paint::PageClass, nullptr);
    if (!top_ || !frame_ || !page_) {
      ADD_FAILURE() << "the paint window's windows are not there";
      return;
    }
    for (const auto& [handle, seed] : {std::pair{page_, paint::PageSeed}, std::pair{frame_, paint::FrameSeed},
                                       std::pair{top_, paint::TopSeed}}) {
      POINT origin{0, 0};
      RECT client{};
      ClientToScreen(handle, &origin);
      GetClientRect(handle, &client);
      layers_.push_back({origin, {client.right, client.bottom}, seed});
    }
  }
  ~PaintWindow() { Close(); }
  PaintWindow(const PaintWindow&) = delete;
  PaintWindow& operator=(const PaintWindow&) = delete;

  HWND top() const { return top_; }
  HWND frame() const { return frame_; }
  HWND page() const { return page_; }

  // Ends the process, which takes its windows with it, and waits until it has ended. (Asked
  // to close, Wine takes seconds to take down a framed window with no window manager about.)
  void Close() {
    if (!process_) return;
    TerminateProcess(process_.get(), 0);
    WaitForSingleObject(process_.get(), 10000);
    process_.Reset();
  }

  // What the screen shows at (x, y) inside the client area of one of the three windows: the
  // picture of the innermost window there. Nothing outside the top-level client area.
  std::optional<Rgb> At(LONG x, LONG y) const {
    for (const Layer& layer : layers_) {
      if (x >= layer.origin.x && y >= layer.origin.y && x < layer.origin.x + layer.size.cx &&
          y < layer.origin.y + layer.size.cy) {
        return paint::KnownPixel(layer.seed, x - layer.origin.x, y - layer.origin.y);
      }
    }
    return std::nullopt;
  }

 private:
  static BOOL CALLBACK FindTop(HWND window, LPARAM self) {
    auto* me = reinterpret_cast<PaintWindow*>(self);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != me->processId_ || ClassName(window) != paint::TopClass) return TRUE;
    me->top_ = window;
    return FALSE;
  }

  // A window's client area on the screen, innermost first.
  struct Layer {
    POINT origin;
    SIZE size;
    uint32_t seed;
  };

  ScopedHandle process_;
  DWORD processId_ = 0;
  HWND top_ = nullptr, frame_ = nullptr, page_ = nullptr;
  std::vector<Layer> layers_;
};

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.made());
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea_, 0));
    ASSERT_NE(GetFileAttributesA((ProgramFolder() + "e2e\\kembro_paint_window.exe").c_str()),
              INVALID_FILE_ATTRIBUTES)
        << "the paint window program is built beside this one, in e2e\\";
  }
  void TearDown() override { SystemParametersInfoA(SPI_SETWORKAREA, 0, &workArea_, 0); }
  // Every file below the folder, by its path relative to it.
  std::vector<std::string> Files() const {
    Win32FileSystem fs;
    return ListFiles(fs, folder_);
  }
  static void Put(const std::string& path, const std::string& bytes) {
    const ScopedFileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  // Makes the work area `area` for the rest of the test; false when the system keeps its own.
  static bool SetWorkArea(RECT area) {
    RECT now{};
    return SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0) && SystemParametersInfoA(SPI_GETWORKAREA, 0, &now, 0) &&
           EqualRect(&now, &area);
  }

  // The pixels of the picture `png`, whose top-left pixel lies at (left, top) on the screen,
  // that differ from what the paint window shows there, reporting the first three when
  // `report`; pixels outside the client areas (the frame and title bar the system draws) are
  // skipped. `checked` receives the number of pixels compared.
  static size_t WrongPixels(const PngFile& png, const PaintWindow& window, LONG left, LONG top, bool report,
                            size_t* checked = nullptr) {
    size_t compared = 0, wrong = 0;
    for (uint32_t y = 0; y < png.height; ++y) {
      for (uint32_t x = 0; x < png.width; ++x) {
        const std::optional<Rgb> expected = window.At(left + LONG(x), top + LONG(y));
        if (!expected) continue;
        ++compared;
        const uint8_t* p = &png.rgb[(size_t(y) * png.width + x) * 3];
        if (Rgb{p[0], p[1], p[2]} != *expected && ++wrong <= 3 && report) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{p[0]} << "," << int{p[1]} << "," << int{p[2]}
                        << ", the window shows " << int{expected->red} << "," << int{expected->green} << ","
                        << int{expected->blue};
        }
      }
    }
    if (checked != nullptr) *checked = compared;
    return wrong;
  }

  // Checks every pixel of the picture against the paint window; the number of pixels checked.
  static size_t ExpectPaintedPixels(const PngFile& png, const PaintWindow& window, LONG left, LONG top) {
    size_t checked = 0;
    EXPECT_EQ(WrongPixels(png, window, left, top, true, &checked), 0u);
    return checked;
  }

  // SnapshotWindow's picture of `captured` at `path`, or nothing when it wrote none. With a
  // `window` to compare with (its pixel at (left, top) the picture's first), the snapshot is
  // taken again for up to two seconds until it shows what the window paints: Wine shows a
  // window that another process has just placed a moment after that process is told it is
  // there, and reads black before that.
  static std::optional<PngFile> Snapshot(HWND captured, const std::string& path, bool whole,
                                         const PaintWindow* window = nullptr, LONG left = 0, LONG top = 0) {
    PngFile png;
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (!SnapshotWindow(captured, path, whole)) return std::nullopt;
      png = ReadPng(ReadFileBytes(path));
      if (!png.ok || window == nullptr || WrongPixels(png, *window, left, top, false) == 0) break;
      Sleep(100);
    }
    return png;
  }

  const ScratchFolder scratch_{"snapshot"};
  const std::string folder_ = scratch_.path();
  RECT workArea_{};
};

constexpr Geometry kOnScreen{{100, 80, 600, 480}, {20, 30}, {300, 200}};

// The page sits two levels deep in a window of another process, as a browser's page view does;
// Wine refuses to copy from such a window's own device context, so this also shows the copy
// through the top-level window's.
TEST_F(SnapshotTest, ClientModeWritesTheClientAreaPixelForPixel) {
  PaintWindow window(kOnScreen);
  ASSERT_TRUE(window.page());
  struct Case {
    const char* name;
    HWND captured;
  };
  const Case cases[] = {
      {"page window, two levels deep", window.page()},
      {"frame window, with the page in it", window.frame()},
      {"top-level window", window.top()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ + "client.png";
    POINT origin{0, 0};
    ClientToScreen(c.captured, &origin);
    const std::optional<PngFile> shot = Snapshot(c.captured, path, false, &window, origin.x, origin.y);
    ASSERT_TRUE(shot);
    const PngFile& png = *shot;
    ASSERT_TRUE(png.ok) << png.error;
    RECT client;
    GetClientRect(c.captured, &client);
    EXPECT_EQ(png.width, uint32_t(client.right));
    EXPECT_EQ(png.height, uint32_t(client.bottom));
    EXPECT_EQ(ExpectPaintedPixels(png, window, origin.x, origin.y), size_t(client.right) * client.bottom);
    EXPECT_EQ(Files(), std::vector<std::string>{"client.png"});
    DeleteFileA(path.c_str());
  }
}

TEST_F(SnapshotTest, WholeWindowModeKeepsThePartInsideTheWorkArea) {
  struct Case {
    const char* name;
    Geometry geometry;
    std::optional<RECT> workArea;  // nothing: the system's own
    // Wine copies another process's window that reaches past the screen's left or top edge
    // shifted (and the screen's pixels there black), so there only the size is checked.
    bool pixels;
  };
  const Case cases[] = {
      {"inside the screen", kOnScreen, std::nullopt, true},
      {"past the right and bottom screen edges", {{1000, 800, 1500, 1200}, {20, 30}, {300, 200}}, std::nullopt, true},
      {"past the left and top screen edges", {{-40, -30, 460, 370}, {20, 30}, {300, 200}}, std::nullopt, false},
      {"frame past every edge of the work area", {{52, 34, 1208, 906}, {20, 30}, {300, 200}},
       RECT{60, 40, 1200, 900}, true},
      {"across the bottom of a reduced work area", {{100, 400, 600, 800}, {20, 30}, {300, 200}}, RECT{0, 0, 1280, 600},
       true},
      {"beside a bar on the left", {{100, 80, 600, 480}, {20, 30}, {300, 200}}, RECT{150, 0, 1280, 1024}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.workArea && !SetWorkArea(*c.workArea)) {
      ADD_FAILURE() << "the work area cannot be set here";
      continue;
    }
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    PaintWindow window(c.geometry);
    ASSERT_TRUE(window.top());
    RECT placed;
    GetWindowRect(window.top(), &placed);
    ASSERT_TRUE(EqualRect(&placed, &c.geometry.window)) << "the window is not where it was put";
    RECT inside;
    ASSERT_TRUE(IntersectRect(&inside, &placed, &area));

    const std::string path = folder_ + "whole.png";
    const std::optional<PngFile> shot =
        Snapshot(window.top(), path, true, c.pixels ? &window : nullptr, inside.left, inside.top);
    ASSERT_TRUE(shot);
    const PngFile& png = *shot;
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, uint32_t(inside.right - inside.left));
    EXPECT_EQ(png.height, uint32_t(inside.bottom - inside.top));
    // The image's top-left pixel is the window's pixel at the clipped-off offset.
    if (c.pixels) {
      EXPECT_GT(ExpectPaintedPixels(png, window, inside.left, inside.top), 0u);
    }

    // Client mode of the same window is not clipped.
    ASSERT_TRUE(SnapshotWindow(window.top(), path, false));
    const PngFile client = ReadPng(ReadFileBytes(path));
    RECT clientRect;
    GetClientRect(window.top(), &clientRect);
    EXPECT_EQ(client.width, uint32_t(clientRect.right));
    EXPECT_EQ(client.height, uint32_t(clientRect.bottom));
    DeleteFileA(path.c_str());
    SystemParametersInfoA(SPI_SETWORKAREA, 0, &workArea_, 0);
  }
}

// Nothing to copy, or no window to copy from: no file is written, and a file of that name
// keeps its bytes.
TEST_F(SnapshotTest, NothingToCopyWritesNoFile) {
  enum class Before { Nothing, Minimise, Close };  // what happens to the window before the capture
  struct Case {
    const char* name;
    Geometry geometry;
    bool page;  // the page window is captured, else the top-level window
    bool wholeWindow;
    Before before;
    std::optional<RECT> workArea;
  };
  const Case cases[] = {
      {"a page of no width", {{100, 80, 600, 480}, {20, 30}, {0, 200}}, true, false, Before::Nothing, std::nullopt},
      {"a page of no height", {{100, 80, 600, 480}, {20, 30}, {300, 0}}, true, false, Before::Nothing, std::nullopt},
      {"a window outside the work area", {{100, 700, 500, 900}, {20, 30}, {300, 100}}, false, true, Before::Nothing,
       RECT{0, 0, 1280, 600}},
      {"a page in a minimised window", kOnScreen, true, false, Before::Minimise, std::nullopt},
      {"a minimised window, whole", kOnScreen, false, true, Before::Minimise, std::nullopt},
      {"a closed page window", kOnScreen, true, false, Before::Close, std::nullopt},
      {"a closed window, whole", kOnScreen, false, true, Before::Close, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.workArea && !SetWorkArea(*c.workArea)) {
      ADD_FAILURE() << "the work area cannot be set here";
      continue;
    }
    PaintWindow window(c.geometry);
    ASSERT_TRUE(window.page());
    const HWND captured = c.page ? window.page() : window.top();
    if (c.before == Before::Minimise) {
      ShowWindow(window.top(), SW_MINIMIZE);
      ASSERT_TRUE(IsIconic(window.top()));
    } else if (c.before == Before::Close) {
      window.Close();
      ASSERT_FALSE(IsWindow(captured));
    }
    const std::string fresh = folder_ + "fresh.png";
    EXPECT_FALSE(SnapshotWindow(captured, fresh, c.wholeWindow));
    const std::string existing = folder_ + "existing.png";
    Put(existing, "old");
    EXPECT_FALSE(SnapshotWindow(captured, existing, c.wholeWindow));
    EXPECT_EQ(Files(), std::vector<std::string>{"existing.png"});
    const Bytes kept = ReadFileBytes(existing);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
    DeleteFileA(existing.c_str());
    DeleteFileA(fresh.c_str());
    SystemParametersInfoA(SPI_SETWORKAREA, 0, &workArea_, 0);
  }
}

}  // namespace
}  // namespace kembro
