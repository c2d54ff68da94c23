// Format "png" end to end: the real Kembro.exe, started by the stand-in browser (or, where the
// test must first move, cover or minimise the browser, by this runner), captures the stand-in's
// page picture into a PNG file, which is decoded here pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/dialogs.h"
#include "lib/e2e.h"
#include "lib/standin.h"
#include "lib/window_view.h"
#include "support/png_reader.h"

namespace kembro::e2e {
namespace {

constexpr const char* kUrl = "http://example.com/page.html";
// The stand-in's page window: its client size, and the picture it paints there.
constexpr LONG kPageWidth = 400;
constexpr LONG kPageHeight = 300;

struct Rgb {
  uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Quarters: red top left, green top right, blue bottom left, white bottom right.
Rgb PagePixel(LONG x, LONG y) {
  if (y < kPageHeight / 2) return x < kPageWidth / 2 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
  return x < kPageWidth / 2 ? Rgb{0, 0, 255} : Rgb{255, 255, 255};
}

// Checks the pixels of `png`, whose top-left pixel shows page pixel (left, top) (which may lie
// outside the page), that show the page; the rest (the browser's frame) is not looked at.
// The number of page pixels in the picture.
size_t ExpectPagePixels(const PngFile& png, LONG left, LONG top) {
  size_t checked = 0, wrong = 0;
  for (uint32_t y = 0; y < png.height; ++y) {
    for (uint32_t x = 0; x < png.width; ++x) {
      const LONG px = left + LONG(x), py = top + LONG(y);
      if (px < 0 || py < 0 || px >= kPageWidth || py >= kPageHeight) continue;
      ++checked;
      const uint8_t* p = &png.rgb[(size_t(y) * png.width + x) * 3];
      const Rgb expected = PagePixel(px, py);
      if (Rgb{p[0], p[1], p[2]} != expected && ++wrong <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{p[0]} << "," << int{p[1]} << "," << int{p[2]}
                      << ", page pixel (" << px << ", " << py << ") is " << int{expected.red} << ","
                      << int{expected.green} << "," << int{expected.blue};
      }
    }
  }
  EXPECT_EQ(wrong, 0u);
  return checked;
}

void ExpectWholePage(const std::optional<std::string>& file) {
  ASSERT_TRUE(file) << "no picture";
  const PngFile png = ReadPng(std::vector<uint8_t>(file->begin(), file->end()));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.width, uint32_t(kPageWidth));
  EXPECT_EQ(png.height, uint32_t(kPageHeight));
  EXPECT_EQ(ExpectPagePixels(png, 0, 0), size_t(kPageWidth) * kPageHeight);
}

// A program folder with Kembro.exe, its settings, and the quick-save folder "Saved\".
struct SnapshotFolder {
  explicit SnapshotFolder(const std::string& name, const std::string& extraSettings = "") : folder(name) {
    folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=" + folder.path() + "Saved\r\nDescription=1\r\nTimeOut=2\r\n" +
                                   extraSettings);
  }
  std::string Saved(const std::string& name) const { return folder.path() + "Saved\\" + name; }
  std::optional<std::string> Read(const std::string& name) const { return folder.Read("Saved\\" + name); }
  ProgramFolder folder;
};

// The stand-in's windows while it runs.
struct BrowserView {
  HWND main = nullptr;
  HWND page = nullptr;  // the innermost page window
};

BrowserView WaitForBrowser(const Process& standIn) {
  BrowserView view;
  view.main = WaitForWindow(standIn.id(), "OpWindow", nullptr, kBoundMs);
  HWND page = view.main;
  for (int depth = 0; page && depth < 5; ++depth) page = GetWindow(page, GW_CHILD);
  view.page = page;
  return view;
}

// Checks the dialog's proposed name and its one type, then confirms it with `path` or (when
// empty) cancels it.
void AnswerOwnDialog(HWND dialog, const std::string& proposed, const std::string& path) {
  const DialogView controls = ViewOf(dialog);
  ASSERT_TRUE(controls.nameBox && controls.typeBox);
  EXPECT_EQ(ControlText(controls.nameBox), proposed);
  EXPECT_EQ(SendMessageA(controls.typeBox, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(ControlText(controls.typeBox), "Portable Network Graphics (*.png)");
  if (path.empty()) {
    PressButton(dialog, IDCANCEL);
  } else {
    SendMessageA(controls.nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PressButton(dialog, IDOK);
  }
}

// The stand-in started with `arguments` for Kembro: the browser as it runs Kembro.
StandInSettings Browser(const std::string& arguments, const std::string& start = "command") {
  return {{"Title", "Snapshot"}, {"Url", kUrl}, {"Start", start}, {"Arguments", arguments}};
}

// ---------------------------------------------------------------------------------------------

// Method "quick": no question; the page picture lands in the quick-save folder under the page
// name, made unique, and each save is recorded in the history page and the description list.
TEST(SnapshotEndToEnd, QuickSaveWritesThePagePictureAndRecordsIt) {
  SnapshotFolder run("snapshot-quick");
  const StandInSettings browser = Browser("/format=png /method=quick /url=''%U''");
  for (const char* name : {"Snapshot.png", "Snapshot_1.png"}) {
    SCOPED_TRACE(name);
    const StandInResult result = RunStandIn(run.folder, browser, kBoundMs);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, std::optional<DWORD>(0)) << Joined(result.log);
    EXPECT_EQ(result.log, (std::vector<std::string>{"kembro exit 0"}));
    ExpectWholePage(run.Read(name));
  }
  const std::optional<std::string> history = run.Read("KembroHistory.html");
  ASSERT_TRUE(history);
  for (const char* name : {"href=\"Snapshot.png\"", "href=\"Snapshot_1.png\""}) {
    EXPECT_NE(history->find(name), std::string::npos) << name << " is not linked in\n" << *history;
  }
  EXPECT_EQ(run.Read("descript.ion"),
            std::optional<std::string>(std::string("Snapshot.png ") + kUrl + "\r\nSnapshot_1.png " + kUrl + "\r\n"));
}

// Methods "simple" and "all" ask with the program's own Save dialog, owned by the browser
// window; "simple" captures the page, "all" the whole browser window. Neither records.
TEST(SnapshotEndToEnd, OwnSaveDialogSavesWhereTheUserSays) {
  struct Case {
    const char* name;
    const char* method;
    const char* chosen;  // empty: the dialog is cancelled
    bool wholeWindow;
  };
  const Case cases[] = {
      {"simple, confirmed", "simple", "Chosen.png", false},
      {"simple, cancelled", "simple", "", false},
      {"all, confirmed", "all", "Whole.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotFolder run("snapshot-dialog");
    CreateDirectoryA(run.Saved("").c_str(), nullptr);
    auto standIn = StartStandIn(run.folder, Browser(std::string("/format=png /method=") + c.method + " /url=''%U''"));
    ASSERT_TRUE(standIn);
    const BrowserView browser = WaitForBrowser(*standIn);
    ASSERT_TRUE(browser.page);
    RECT window;
    GetWindowRect(browser.main, &window);
    POINT page{0, 0};
    ClientToScreen(browser.page, &page);
    const HWND dialog = WaitForDialog({.owner = browser.main});  // the program's own Save dialog
    ASSERT_TRUE(dialog) << "no Save dialog owned by the browser window";
    AnswerOwnDialog(dialog, "Snapshot.png", *c.chosen ? run.Saved(c.chosen) : "");
    ASSERT_EQ(standIn->WaitExit(kBoundMs), std::optional<DWORD>(0));
    EXPECT_EQ(StandInLog(run.folder), (std::vector<std::string>{"kembro exit 0"}));
    EXPECT_FALSE(run.folder.Exists("Saved\\KembroHistory.html"));
    EXPECT_FALSE(run.folder.Exists("Saved\\descript.ion"));
    if (!*c.chosen) {
      EXPECT_FALSE(run.folder.Exists("Saved\\Snapshot.png"));
      continue;
    }
    if (!c.wholeWindow) {
      ExpectWholePage(run.Read(c.chosen));
      continue;
    }
    const std::optional<std::string> file = run.Read(c.chosen);
    ASSERT_TRUE(file);
    const PngFile png = ReadPng(std::vector<uint8_t>(file->begin(), file->end()));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, uint32_t(window.right - window.left));
    EXPECT_EQ(png.height, uint32_t(window.bottom - window.top));
    EXPECT_EQ(ExpectPagePixels(png, window.left - page.x, window.top - page.y), size_t(kPageWidth) * kPageHeight);
  }
}

// Waits for the process to end while the runner's own windows get their messages.
std::optional<DWORD> WaitExitPumping(const Process& process, DWORD timeoutMs) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs;) {
    HANDLE handle = process.handle();
    MsgWaitForMultipleObjects(1, &handle, FALSE, kPollMs, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    if (auto code = process.WaitExit(0)) return code;
  }
  return std::nullopt;
}

// A plain grey window of the runner's own over `area`, in front.
struct Cover {
  explicit Cover(const RECT& area) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = "KembroE2eCover";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "KembroE2eCover", "Cover", WS_POPUP | WS_VISIBLE, area.left, area.top,
                             area.right - area.left, area.bottom - area.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    SetForegroundWindow(window);
    UpdateWindow(window);
  }
  ~Cover() { DestroyWindow(window); }
  HWND window = nullptr;
};

// The browser minimised behind another window, or partly off the screen, when Kembro starts:
// Kembro brings it to the front first, so the picture is the page. Here this runner starts
// Kembro, once it has put the browser so (settings: any browser window).
TEST(SnapshotEndToEnd, TheBrowserIsBroughtToTheFrontFirst) {
  enum class Setup { Minimised, PartlyOffScreen };
  struct Case {
    const char* name;
    Setup setup;
    const char* method;
  };
  const Case cases[] = {
      {"minimised, quick", Setup::Minimised, "quick"},
      {"partly off the screen, all", Setup::PartlyOffScreen, "all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotFolder run("snapshot-front", "CheckParent=0\r\n");
    CreateDirectoryA(run.Saved("").c_str(), nullptr);
    auto standIn = StartStandIn(run.folder, Browser("", "none"));
    ASSERT_TRUE(standIn);
    const BrowserView browser = WaitForBrowser(*standIn);
    ASSERT_TRUE(browser.page);
    RECT window;
    GetWindowRect(browser.main, &window);
    std::optional<Cover> cover;
    switch (c.setup) {
      case Setup::Minimised:
        // Minimised, and another window in front (Wine leaves a minimised window the
        // foreground window, and the browser would be taken for in front).
        ShowWindow(browser.main, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(browser.main));
        cover.emplace(RECT{700, 600, 900, 700});
        ASSERT_EQ(GetForegroundWindow(), cover->window);
        break;
      case Setup::PartlyOffScreen: {
        const int width = window.right - window.left, height = window.bottom - window.top;
        const int left = GetSystemMetrics(SM_CXSCREEN) - width / 2, top = GetSystemMetrics(SM_CYSCREEN) - height / 2;
        SetWindowPos(browser.main, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(browser.main, &window);
        ASSERT_EQ(window.left, left);
        break;
      }
    }
    auto kembro = Process::Start("\"" + run.folder.exe() + "\" /format=png /method=" + c.method + " /url=''" + kUrl + "''",
                                 run.folder.path());
    ASSERT_TRUE(kembro);
    const bool all = std::string(c.method) == "all";
    if (all) {
      HWND dialog = nullptr;
      for (DWORD start = GetTickCount(); !dialog && GetTickCount() - start < kBoundMs;) {
        WaitExitPumping(*kembro, 100);
        dialog = WaitForDialog({.owner = browser.main}, 0);
      }
      ASSERT_TRUE(dialog) << "no Save dialog owned by the browser window";
      AnswerOwnDialog(dialog, "Snapshot.png", run.Saved("Snapshot.png"));
    }
    ASSERT_EQ(WaitExitPumping(*kembro, kBoundMs), std::optional<DWORD>(0));
    if (!all) {
      ExpectWholePage(run.Read("Snapshot.png"));
      continue;
    }
    GetWindowRect(browser.main, &window);
    POINT page{0, 0};
    ClientToScreen(browser.page, &page);
    RECT area, inside;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    ASSERT_TRUE(IntersectRect(&inside, &window, &area));
    const std::optional<std::string> file = run.Read("Snapshot.png");
    ASSERT_TRUE(file);
    const PngFile png = ReadPng(std::vector<uint8_t>(file->begin(), file->end()));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, uint32_t(inside.right - inside.left));
    EXPECT_EQ(png.height, uint32_t(inside.bottom - inside.top));
    EXPECT_GT(ExpectPagePixels(png, inside.left - page.x, inside.top - page.y), 0u);
  }
}

}  // namespace
}  // namespace kembro::e2e
