// The desktop seam on the system: windows of known classes and texts made here, messages and
// input seen by their own window procedures, and a child process that asks for its parent.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/desktop_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/foreign_texts.h"
#include "support/scratch_folder_win32.h"
#include "support/window_text_cuts.h"

namespace kembro {
namespace {

constexpr char kTestClass[] = "KembroDesktopTest";
constexpr char kPanelClass[] = "KembroDesktopPanel";
constexpr char kReportVariable[] = "KEMBRO_DESKTOP_PARENT_REPORT";
constexpr DWORD kInputBoundMs = 5000;
constexpr uint32_t kAnswerMs = 5000;  // each message's bound

// What the test windows received, one line per message, in the seam's own words where it has
// them.
std::vector<std::string>& Received() {
  static std::vector<std::string> lines;
  return lines;
}

std::string Hex(uintptr_t value) {
  char text[32];
  wsprintfA(text, "%p", reinterpret_cast<void*>(value));
  return text;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Received().push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)) + " " +
                           Hex(static_cast<uintptr_t>(lParam)));
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_HOTKEY) {
        Received().push_back("hotkey " + Hex(static_cast<uintptr_t>(lParam)));
        return 0;
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      Received().push_back(std::string(message == WM_KEYDOWN ? "key down " : "key up ") + std::to_string(wParam) +
                           " scan " + std::to_string((lParam >> 16) & 0xFF));
      return 0;
    case WM_LBUTTONDOWN:
      Received().push_back("mouse left down");
      return 0;
    case WM_LBUTTONUP:
      Received().push_back("mouse left up");
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterOnce(const char* name) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);  // a second registration fails harmlessly
}

// Handles every message waiting for this thread.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Pumps until `count` lines have been received or the bound runs out.
void PumpUntilReceived(size_t count) {
  const DWORD start = GetTickCount();
  while (Received().size() < count && GetTickCount() - start < kInputBoundMs) {
    Pump();
    Sleep(10);
  }
}

WindowId Id(HWND window) { return reinterpret_cast<WindowId>(window); }

// A browser-like window: a top-level window with a file-name box, a type box, a button and a
// panel that holds another edit box; and a second top-level window. They are made once for the
// suite (a shown window takes Wine seconds to destroy) and put back in shape before each test.
class DesktopWindows : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterOnce(kTestClass);
    RegisterOnce(kPanelClass);
    top_ = TopLevel("Page - Opera", 40);
    other_ = TopLevel("Other", 80);
    edit_ = Child("Edit", "", 11, 0, 400, 20);
    combo_ = Child("ComboBox", "", 12, CBS_DROPDOWNLIST, 30, 100);
    button_ = Child("Button", "&Save", 13, BS_PUSHBUTTON, 60, 20);
    panel_ = Child(kPanelClass, "Page", 14, 0, 90, 150);
    inner_ = CreateWindowExA(0, "Edit", "inner", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, panel_,
                             reinterpret_cast<HMENU>(15), GetModuleHandleA(nullptr), nullptr);
    for (const char* type : {"HTML (*.htm)", "HTML (*.html)", "Archive (*.mht)"}) {
      SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    }
  }
  static void TearDownTestSuite() {
    DestroyWindow(top_);
    DestroyWindow(other_);
    Pump();
  }
  void SetUp() override {
    ASSERT_NE(top_, nullptr);
    ASSERT_NE(inner_, nullptr);
    SetWindowTextA(top_, "Page - Opera");
    SetWindowTextA(edit_, "proposed.htm");
    ShowWindow(panel_, SW_SHOW);
    ShowWindow(top_, SW_RESTORE);
    EnableWindow(top_, TRUE);
    Pump();
    Received().clear();
  }

  static HWND TopLevel(const char* caption, int at) {
    return CreateWindowExA(0, kTestClass, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, at, at, 400, 300, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  static HWND Child(const char* className, const char* text, int id, DWORD style, int y, int height) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, y, 150, height, top_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  }

  // Brings the window to the front with the keyboard focus on the panel, whose procedure
  // records what it receives.
  void FocusPanel() {
    SetForegroundWindow(top_);
    SetFocus(panel_);
    Pump();
    Received().clear();
  }

  Win32Desktop desktop_;
  static inline HWND top_ = nullptr, other_ = nullptr, edit_ = nullptr, combo_ = nullptr, button_ = nullptr,
                     panel_ = nullptr, inner_ = nullptr;
};

TEST_F(DesktopWindows, DescendantsComeDepthFirstInCreationOrder) {
  const std::vector<WindowId> expected{Id(edit_), Id(combo_), Id(button_), Id(panel_), Id(inner_)};
  EXPECT_EQ(desktop_.Descendants(Id(top_)), expected);
  EXPECT_EQ(desktop_.Descendants(Id(panel_)), std::vector<WindowId>{Id(inner_)});
  EXPECT_TRUE(desktop_.Descendants(Id(inner_)).empty());
}

TEST_F(DesktopWindows, TopLevelWindowsComeInZOrderTopmostFirst) {
  for (HWND front : {other_, top_}) {
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const HWND back = front == top_ ? other_ : top_;
    const std::vector<WindowId> windows = desktop_.TopLevelWindows();
    const auto first = std::find(windows.begin(), windows.end(), Id(front));
    const auto second = std::find(windows.begin(), windows.end(), Id(back));
    ASSERT_NE(first, windows.end());
    ASSERT_NE(second, windows.end());
    EXPECT_LT(first, second) << "the window brought to the top comes first";
    EXPECT_EQ(std::find(windows.begin(), windows.end(), Id(edit_)), windows.end()) << "a child is no top-level window";
  }
}

TEST_F(DesktopWindows, FindsByClassAndCaptionAndWalksTheWindowOrder) {
  EXPECT_EQ(desktop_.FindTopLevel(kTestClass, "Page - Opera"), Id(top_));
  EXPECT_EQ(desktop_.FindTopLevel(kTestClass, "Other - Opera"), 0u);
  EXPECT_EQ(desktop_.FindTopLevel("Edit", "proposed.htm"), 0u) << "children are not top-level";
  EXPECT_EQ(desktop_.FindChild(Id(top_), "Edit"), Id(edit_));
  EXPECT_EQ(desktop_.FindChild(Id(top_), "Button"), Id(button_));
  EXPECT_EQ(desktop_.FindChild(Id(panel_), "Edit"), Id(inner_));
  EXPECT_EQ(desktop_.FindChild(Id(inner_), "Edit"), 0u);
  EXPECT_EQ(desktop_.FindChild(0, kPanelClass), 0u) << "with no parent only top-level windows are searched";
  EXPECT_NE(desktop_.FindChild(0, kTestClass), 0u);
  EXPECT_EQ(desktop_.NextWindow(Id(edit_)), Id(combo_));
  EXPECT_EQ(desktop_.NextWindow(Id(button_)), Id(panel_));
  EXPECT_EQ(desktop_.NextWindow(Id(panel_)), 0u);
  EXPECT_EQ(desktop_.Parent(Id(inner_)), Id(panel_));
  EXPECT_EQ(desktop_.Parent(Id(edit_)), Id(top_));
  EXPECT_EQ(desktop_.Parent(Id(top_)), 0u) << "the desktop is no parent";
  EXPECT_EQ(desktop_.Parent(0), 0u);
}

TEST_F(DesktopWindows, ReadsStateClassTextAndProcess) {
  EXPECT_TRUE(desktop_.IsWindow(Id(top_)));
  EXPECT_TRUE(desktop_.IsVisible(Id(top_)));
  EXPECT_FALSE(desktop_.IsMinimized(Id(top_)));
  EXPECT_EQ(desktop_.ProcessOf(Id(top_)), GetCurrentProcessId());
  EXPECT_EQ(desktop_.ProcessOf(0), 0u);
  EXPECT_EQ(desktop_.ClassName(Id(top_)), kTestClass);
  EXPECT_EQ(desktop_.ClassName(Id(combo_)), "ComboBox");
  EXPECT_EQ(desktop_.Text(Id(top_)), "Page - Opera");
  EXPECT_EQ(desktop_.Text(Id(combo_)), "");
  EXPECT_EQ(desktop_.ControlText(Id(edit_), kAnswerMs), "proposed.htm");
  EXPECT_EQ(desktop_.ControlId(Id(combo_)), 12);
  EXPECT_EQ(desktop_.ControlId(Id(inner_)), 15);

  ShowWindow(panel_, SW_HIDE);
  EXPECT_FALSE(desktop_.IsVisible(Id(panel_)));
  EXPECT_FALSE(desktop_.IsVisible(Id(inner_))) << "a child of a hidden window is not visible";
  ShowWindow(top_, SW_MINIMIZE);
  EXPECT_TRUE(desktop_.IsMinimized(Id(top_)));
  desktop_.Restore(Id(top_), kAnswerMs);
  EXPECT_FALSE(desktop_.IsMinimized(Id(top_)));

  HWND gone = CreateWindowExA(0, kTestClass, "Gone", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  DestroyWindow(gone);
  EXPECT_FALSE(desktop_.IsWindow(Id(gone)));
  EXPECT_EQ(desktop_.ClassName(Id(gone)), "");
  EXPECT_EQ(desktop_.Text(Id(gone)), "");
}

TEST_F(DesktopWindows, ReadsAWholeWindowTextButAControlTextOf255BytesAtMost) {
  const std::string longText(300, 'x');
  SetWindowTextA(top_, (longText + "\xE9").c_str());
  EXPECT_EQ(desktop_.Text(Id(top_)), longText + (GetACP() == 1251 ? "\xD0\xB9" : "\xC3\xA9"));  // й or é
  SetWindowTextA(edit_, longText.c_str());
  EXPECT_EQ(desktop_.ControlText(Id(edit_), kAnswerMs), longText.substr(0, 255));
  SetWindowTextA(edit_, "");
  EXPECT_EQ(desktop_.ControlText(Id(edit_), kAnswerMs), "");
}

// Unicode windows, as the browser's are: a window of a class whose name holds letters that no
// ANSI code page has, with such a caption, and an edit box in it.
class UnicodeWindows : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    className_ = "Kembro " + kChineseText + " " + kGreekText + " " + kEmojiText;
    const std::wstring wideClass = Utf8ToWide(className_);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = wideClass.c_str();
    RegisterClassW(&windowClass);
    top_ = CreateWindowExW(0, wideClass.c_str(), L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    edit_ = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 20, top_,
                            reinterpret_cast<HMENU>(11), GetModuleHandleW(nullptr), nullptr);
  }
  static void TearDownTestSuite() {
    DestroyWindow(top_);
    Pump();
  }
  void SetUp() override {
    ASSERT_NE(top_, nullptr);
    ASSERT_NE(edit_, nullptr);
  }

  Win32Desktop desktop_;
  static inline std::string className_;
  static inline HWND top_ = nullptr, edit_ = nullptr;
};

TEST_F(UnicodeWindows, CaptionsClassNamesAndControlTextsKeepEveryLetter) {
  for (const ForeignText& row : ForeignTexts()) {
    SCOPED_TRACE(row.name);
    const std::string caption = row.text + " - Opera";
    SetWindowTextW(top_, Utf8ToWide(caption).c_str());
    EXPECT_EQ(desktop_.Text(Id(top_)), caption);
    EXPECT_EQ(desktop_.ClassName(Id(top_)), className_);
    EXPECT_EQ(desktop_.FindTopLevel(className_, caption), Id(top_));
    EXPECT_EQ(desktop_.FindTopLevel(className_, row.text), 0u);
    EXPECT_EQ(desktop_.FindChild(0, className_), Id(top_));
    EXPECT_EQ(desktop_.FindChild(Id(top_), "Edit"), Id(edit_));

    const std::string path = "C:\\" + row.text + "\\" + row.text + ".html";
    EXPECT_TRUE(desktop_.SetControlText(Id(edit_), path, kAnswerMs));
    wchar_t typed[256] = {};
    GetWindowTextW(edit_, typed, 256);
    EXPECT_EQ(WideToUtf8(typed), path);
    EXPECT_EQ(desktop_.ControlText(Id(edit_), kAnswerMs), path);
  }
}

TEST_F(UnicodeWindows, ControlTextsAreCutAt255Utf16UnitsAndCaptionsAreWhole) {
  for (const WindowTextCut& row : WindowTextCuts()) {
    SCOPED_TRACE(row.name);
    SetWindowTextW(edit_, Utf8ToWide(row.text).c_str());
    EXPECT_EQ(desktop_.ControlText(Id(edit_), kAnswerMs), row.read);
    SetWindowTextW(top_, Utf8ToWide(row.text).c_str());
    EXPECT_EQ(desktop_.Text(Id(top_)), row.text);
  }
}

TEST_F(DesktopWindows, SendsEachMessageToItsWindowAndReturnsOnceHandled) {
  desktop_.SetControlText(Id(edit_), "C:\\Saved pages\\Page.html", kAnswerMs);
  char text[256] = {};
  GetWindowTextA(edit_, text, sizeof(text));
  EXPECT_STREQ(text, "C:\\Saved pages\\Page.html");
  Received().clear();  // the box's own change notifications

  desktop_.SelectIndex(Id(combo_), 2, kAnswerMs);
  EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 2);
  desktop_.SelectIndex(Id(combo_), 0, kAnswerMs);
  EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 0);

  desktop_.Command(Id(top_), 12, 9, Id(combo_), kAnswerMs);
  desktop_.HotKey(Id(top_), kAnswerMs);
  desktop_.Click(Id(button_), kAnswerMs);
  const std::vector<std::string> expected{"command 12 9 " + Hex(Id(combo_)), "hotkey " + Hex(Id(top_)),
                                          "command 13 " + std::to_string(BN_CLICKED) + " " + Hex(Id(button_))};
  EXPECT_EQ(Received(), expected);

  desktop_.Enable(Id(top_), false, kAnswerMs);
  EXPECT_FALSE(IsWindowEnabled(top_));
  desktop_.Enable(Id(top_), true, kAnswerMs);
  EXPECT_TRUE(IsWindowEnabled(top_));
}

TEST_F(DesktopWindows, ForegroundIsTheWindowBroughtToTheFront) {
  for (HWND window : {other_, top_}) {
    desktop_.SetForeground(Id(window), kAnswerMs);
    Pump();
    EXPECT_EQ(desktop_.Foreground(), Id(window));
  }
}

TEST_F(DesktopWindows, KeysGoToTheFocusWithTheirScanCodesAndShowAsDown) {
  FocusPanel();
  ASSERT_FALSE(desktop_.IsKeyDown(InputKey::Control));
  desktop_.SendInput(InputKey::Control, false);
  desktop_.SendInput(InputKey::S, false);
  PumpUntilReceived(2);
  EXPECT_TRUE(desktop_.IsKeyDown(InputKey::Control));
  EXPECT_TRUE(desktop_.IsKeyDown(InputKey::S));
  desktop_.SendInput(InputKey::S, true);
  desktop_.SendInput(InputKey::Control, true);
  PumpUntilReceived(4);
  EXPECT_FALSE(desktop_.IsKeyDown(InputKey::Control));
  EXPECT_FALSE(desktop_.IsKeyDown(InputKey::S));
  // Scan codes are the keys' places on the keyboard: Ctrl 0x1D, S 0x1F, in every layout.
  const std::vector<std::string> expected{"key down 17 scan 29", "key down 83 scan 31", "key up 83 scan 31",
                                          "key up 17 scan 29"};
  EXPECT_EQ(Received(), expected);
}

TEST_F(DesktopWindows, TheLeftButtonClicksWhereThePointerIs) {
  FocusPanel();
  RECT panel;
  GetWindowRect(panel_, &panel);
  SetCursorPos((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2);
  Pump();
  Received().clear();
  desktop_.SendInput(InputKey::LeftButton, false);
  PumpUntilReceived(1);
  EXPECT_TRUE(desktop_.IsKeyDown(InputKey::LeftButton));
  desktop_.SendInput(InputKey::LeftButton, true);
  PumpUntilReceived(2);
  EXPECT_FALSE(desktop_.IsKeyDown(InputKey::LeftButton));
  const std::vector<std::string> expected{"mouse left down", "mouse left up"};
  EXPECT_EQ(Received(), expected);
}

// A window of a thread of its own whose procedure, at the first of the messages the seam
// sends, stops handling anything until it is released: the hang of a browser's dialog thread.
// Once released it answers every message of those kinds at once without looking at it (their
// senders have given up, and what their parameters point to may be gone).
class HangingWindow {
 public:
  HangingWindow()
      : release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    g_release = release_.get();
    thread_ = ScopedHandle(CreateThread(nullptr, 0, Run, this, 0, nullptr));
    WaitForSingleObject(ready_.get(), kInputBoundMs);
  }
  ~HangingWindow() {
    SetEvent(release_.get());
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_.get(), kInputBoundMs);
    g_release = nullptr;
  }
  HangingWindow(const HangingWindow&) = delete;
  HangingWindow& operator=(const HangingWindow&) = delete;

  HWND window() const { return window_; }

 private:
  static inline HANDLE g_release = nullptr;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_SETTEXT:
      case WM_GETTEXT:
      case CB_SETCURSEL:
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case BM_CLICK:
        WaitForSingleObject(g_release, 60000);
        return 0;
      case WM_CLOSE:
        DestroyWindow(window);
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
  }

  static DWORD WINAPI Run(void* self) {
    auto* hanging = static_cast<HangingWindow*>(self);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KembroHangingWindow";
    RegisterClassA(&windowClass);  // a second registration fails harmlessly
    hanging->window_ = CreateWindowExA(0, "KembroHangingWindow", "hangs", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    SetEvent(hanging->ready_.get());
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
  }

  ScopedHandle release_;
  ScopedHandle ready_;
  ScopedHandle thread_;
  HWND window_ = nullptr;
};

TEST(DesktopMessages, AWindowThatHangsLeavesEachMessageUnansweredAtItsBound) {
  HangingWindow hanging;
  ASSERT_NE(hanging.window(), nullptr);
  Win32Desktop desktop;
  const WindowId window = Id(hanging.window());
  constexpr uint32_t kBound = 300;
  struct Case {
    const char* name;
    std::function<bool()> send;  // true when answered
  };
  const Case cases[] = {
      {"WM_SETTEXT", [&] { return desktop.SetControlText(window, "C:\\Saved\\Page.html", kBound); }},
      {"WM_GETTEXT", [&] { return desktop.ControlText(window, kBound).has_value(); }},
      {"CB_SETCURSEL", [&] { return desktop.SelectIndex(window, 1, kBound); }},
      {"WM_COMMAND", [&] { return desktop.Command(window, 12, 1, 0, kBound); }},
      {"WM_SYSCOMMAND", [&] { return desktop.HotKey(window, kBound); }},
      {"BM_CLICK", [&] { return desktop.Click(window, kBound); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(c.send());
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took + 20, kBound) << "gave up before its bound";
    EXPECT_LT(took, kBound + 2000) << "waited on past its bound";
  }
}

TEST(DesktopMessages, AMessageToNoWindowIsAnsweredAtOnce) {
  Win32Desktop desktop;
  HWND gone = CreateWindowExA(0, "Static", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  DestroyWindow(gone);
  for (const WindowId window : {WindowId{0}, Id(gone)}) {
    SCOPED_TRACE(window);
    EXPECT_TRUE(desktop.SetControlText(window, "x", 5000));
    EXPECT_EQ(desktop.ControlText(window, 5000), "");
    EXPECT_TRUE(desktop.SelectIndex(window, 1, 5000));
    EXPECT_TRUE(desktop.Command(window, 12, 1, 0, 5000));
    EXPECT_TRUE(desktop.HotKey(window, 5000));
    EXPECT_TRUE(desktop.Click(window, 5000));
  }
}

// A top-level window of a thread of its own, as a browser's window of another process is: its
// thread handles its messages until told to stall, and then nothing until released (or for a
// minute), as a browser's window thread that blocks.
class StallingWindow {
 public:
  StallingWindow()
      : stalled_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = ScopedHandle(CreateThread(nullptr, 0, Run, this, 0, nullptr));
    WaitForSingleObject(ready_.get(), kInputBoundMs);
  }
  ~StallingWindow() {
    SetEvent(release_.get());
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_.get(), kInputBoundMs);
  }
  StallingWindow(const StallingWindow&) = delete;
  StallingWindow& operator=(const StallingWindow&) = delete;

  HWND window() const { return window_; }
  // Returns once the window's thread has stopped handling messages.
  void Stall() {
    PostMessageA(window_, kStallMessage, 0, 0);
    WaitForSingleObject(stalled_.get(), kInputBoundMs);
  }
  void Release() { SetEvent(release_.get()); }

 private:
  static constexpr UINT kStallMessage = WM_APP + 3;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<StallingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
      case kStallMessage:
        SetEvent(self->stalled_.get());
        WaitForSingleObject(self->release_.get(), 60000);
        return 0;
      case WM_CLOSE:
        DestroyWindow(window);
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
  }

  static DWORD WINAPI Run(void* param) {
    auto* self = static_cast<StallingWindow*>(param);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KembroStallingWindow";
    RegisterClassA(&windowClass);  // a second registration fails harmlessly
    HWND window = CreateWindowExA(0, "KembroStallingWindow", "stalls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 120,
                                  300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
    SetEvent(self->ready_.get());
    MSG message;
    while (window && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
  }

  ScopedHandle stalled_;
  ScopedHandle release_;
  ScopedHandle ready_;
  ScopedHandle thread_;
  HWND window_ = nullptr;
};

// True once `holds` does, looked at every 10 ms for at most the input bound.
bool Eventually(const std::function<bool()>& holds) {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < kInputBoundMs; Sleep(10)) {
    if (holds()) return true;
  }
  return holds();
}

TEST(DesktopActs, EachActOnAWindowOfAnotherThreadTakesEffectAndIsAnswered) {
  StallingWindow other;
  ASSERT_NE(other.window(), nullptr);
  HWND window = other.window();
  Win32Desktop desktop;
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  EXPECT_TRUE(desktop.Restore(Id(window), kAnswerMs));
  EXPECT_TRUE(Eventually([&] { return !IsIconic(window); })) << "not restored";
  EXPECT_TRUE(desktop.SetForeground(Id(window), kAnswerMs));
  EXPECT_TRUE(Eventually([&] { return GetForegroundWindow() == window; })) << "not in front";
  EXPECT_TRUE(desktop.Enable(Id(window), false, kAnswerMs));
  EXPECT_FALSE(IsWindowEnabled(window)) << "an answered EnableWindow has been made";
  EXPECT_TRUE(desktop.Enable(Id(window), true, kAnswerMs));
  EXPECT_TRUE(IsWindowEnabled(window));
}

// Each act would wait for the stalled thread without end through the system's plain call
// (ShowWindow, BringWindowToTop, EnableWindow); here each gives up at its bound, and what it
// queued is done once the thread runs again.
TEST(DesktopActs, AWindowWhoseThreadStallsLeavesEachActUnansweredAtItsBound) {
  StallingWindow stalling;
  ASSERT_NE(stalling.window(), nullptr);
  HWND window = stalling.window();
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  stalling.Stall();
  Win32Desktop desktop;
  constexpr uint32_t kBound = 300;
  struct Case {
    const char* name;
    std::function<bool()> act;  // true when answered
  };
  const Case cases[] = {
      {"ShowWindow SW_RESTORE", [&] { return desktop.Restore(Id(window), kBound); }},
      {"SetForegroundWindow and the raise", [&] { return desktop.SetForeground(Id(window), kBound); }},
      {"EnableWindow", [&] { return desktop.Enable(Id(window), false, kBound); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(c.act());
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took + 20, kBound) << "gave up before its bound";
    EXPECT_LT(took, kBound + 2000) << "waited on past its bound";
  }
  stalling.Release();
  EXPECT_TRUE(Eventually([&] { return !IsIconic(window); })) << "the queued restore was lost";
  EXPECT_TRUE(Eventually([&] { return !IsWindowEnabled(window); })) << "the EnableWindow left behind was lost";
  EXPECT_TRUE(desktop.Enable(Id(window), true, kAnswerMs)) << "the window answers again";
  EXPECT_TRUE(IsWindowEnabled(window));
}

TEST(DesktopActs, AnActOnNoWindowIsAnsweredAtOnce) {
  Win32Desktop desktop;
  HWND gone = CreateWindowExA(0, "Static", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  DestroyWindow(gone);
  for (const WindowId window : {WindowId{0}, Id(gone)}) {
    SCOPED_TRACE(window);
    EXPECT_TRUE(desktop.Restore(window, 5000));
    EXPECT_TRUE(desktop.SetForeground(window, 5000));
    EXPECT_TRUE(desktop.Enable(window, false, 5000));
    EXPECT_TRUE(desktop.Enable(window, true, 5000));
  }
}

std::string TestProgramPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// Run in a child process only (the parent test sets the variable): writes what the seam says
// of the process's parent into the file the variable names.
TEST(DesktopChildProcess, WritesItsParentProcessId) {
  char report[MAX_PATH] = {};
  if (GetEnvironmentVariableA(kReportVariable, report, MAX_PATH) == 0) GTEST_SKIP() << "run by the parent test";
  Win32Desktop desktop;
  const std::string text = std::to_string(desktop.ParentProcessId());
  ScopedFileHandle file(CreateFileA(report, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(file.valid());
  DWORD written = 0;
  WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

TEST(DesktopProcesses, AChildFindsTheProcessThatStartedIt) {
  const ScratchFolder scratch("parent");
  const std::string report = scratch.path() + "report.txt";
  ASSERT_TRUE(SetEnvironmentVariableA(kReportVariable, report.c_str()));
  std::string command = "\"" + TestProgramPath() + "\" --gtest_filter=DesktopChildProcess.*";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  const BOOL started =
      CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
  SetEnvironmentVariableA(kReportVariable, nullptr);
  ASSERT_TRUE(started);
  ScopedHandle process(info.hProcess);
  ScopedHandle thread(info.hThread);
  ASSERT_EQ(WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0);

  ScopedFileHandle file(CreateFileA(report.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file.valid()) << "the child wrote no report";
  char text[32] = {};
  DWORD read = 0;
  ReadFile(file.get(), text, sizeof(text) - 1, &read, nullptr);
  file.Reset();
  EXPECT_EQ(std::strtoul(text, nullptr, 10), GetCurrentProcessId());
}

HANDLE WINAPI FailingSnapshot(DWORD, DWORD) { return INVALID_HANDLE_VALUE; }

TEST(DesktopProcesses, OwnIdIsTheSystemsAndAMissingFacilityGivesNoParent) {
  Win32Desktop desktop;
  EXPECT_EQ(desktop.OwnProcessId(), GetCurrentProcessId());
  const ToolHelp kernel = FindToolHelp(GetModuleHandleA("kernel32.dll"));
  ASSERT_NE(kernel.createSnapshot, nullptr);
  EXPECT_EQ(ParentProcessIdOf(kernel, GetCurrentProcessId()), desktop.ParentProcessId());
  EXPECT_EQ(ParentProcessIdOf(kernel, 0xFFFFFFF0u), 0u) << "a process that is not listed";
  EXPECT_EQ(ParentProcessIdOf(FindToolHelp(GetModuleHandleA("user32.dll")), GetCurrentProcessId()), 0u);
  EXPECT_EQ(ParentProcessIdOf(FindToolHelp(nullptr), GetCurrentProcessId()), 0u);
  ToolHelp failing = kernel;
  failing.createSnapshot = FailingSnapshot;
  EXPECT_EQ(ParentProcessIdOf(failing, GetCurrentProcessId()), 0u);
}

}  // namespace
}  // namespace kembro
