// The desktop contract on the system's window manager, and what only the system shows: the
// messages and input as their window procedures receive them, ANSI captions, acts on a window of
// another thread, a stalled thread doing what it was left once it runs again, and a child
// process that asks for its parent.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop_contract.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/scratch_folder_win32.h"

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

// A browser-like window whose procedures record what they receive: a top-level window with a
// file-name box, a type box, a button and a panel. They are made once for the suite (a shown
// window takes Wine seconds to destroy) and put back in shape before each test.
class DesktopWindows : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterOnce(kTestClass);
    RegisterOnce(kPanelClass);
    top_ = TopLevel("Page - Opera", 40);
    edit_ = Child("Edit", "", 11, 0, 400, 20);
    combo_ = Child("ComboBox", "", 12, CBS_DROPDOWNLIST, 30, 100);
    button_ = Child("Button", "&Save", 13, BS_PUSHBUTTON, 60, 20);
    panel_ = Child(kPanelClass, "Page", 14, 0, 90, 150);
    for (const char* type : {"HTML (*.htm)", "HTML (*.html)", "Archive (*.mht)"}) {
      SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    }
  }
  static void TearDownTestSuite() {
    DestroyWindow(top_);
    Pump();
  }
  void SetUp() override {
    ASSERT_NE(top_, nullptr);
    ASSERT_NE(panel_, nullptr);
    SetWindowTextA(top_, "Page - Opera");
    SetWindowTextA(edit_, "proposed.htm");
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
  static inline HWND top_ = nullptr, edit_ = nullptr, combo_ = nullptr, button_ = nullptr, panel_ = nullptr;
};

TEST_F(DesktopWindows, ReadsAWholeWindowTextButAControlTextOf255BytesAtMost) {
  const std::string longText(300, 'x');
  SetWindowTextA(top_, (longText + "\xE9").c_str());
  EXPECT_EQ(desktop_.Text(Id(top_)), longText + (GetACP() == 1251 ? "\xD0\xB9" : "\xC3\xA9"));  // й or é
  SetWindowTextA(edit_, longText.c_str());
  EXPECT_EQ(desktop_.ControlText(Id(edit_), kAnswerMs), longText.substr(0, 255));
  SetWindowTextA(edit_, "");
  EXPECT_EQ(desktop_.ControlText(Id(edit_), kAnswerMs), "");
}

// What each message carries as its window receives it (the contract sees that it is answered
// and what it does to a window's text and state).
TEST_F(DesktopWindows, SendsEachMessageInTheSystemsFormToItsWindow) {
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
}

TEST_F(DesktopWindows, KeysGoToTheFocusWithTheirScanCodes) {
  FocusPanel();
  desktop_.SendInput(InputKey::Control, false);
  desktop_.SendInput(InputKey::S, false);
  desktop_.SendInput(InputKey::S, true);
  desktop_.SendInput(InputKey::Control, true);
  PumpUntilReceived(4);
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
  desktop_.SendInput(InputKey::LeftButton, true);
  PumpUntilReceived(2);
  const std::vector<std::string> expected{"mouse left down", "mouse left up"};
  EXPECT_EQ(Received(), expected);
}

// A window of a thread of its own whose procedure, at the first of the messages the seam
// sends, stops handling anything until it is released: the hang of a browser's dialog thread
// inside the very message (the contract's hung window stalls before any message comes).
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

TEST(DesktopMessages, AWindowThatHangsInTheMessageItselfLeavesEachUnansweredAtItsBound) {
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

// A top-level window of a thread of its own, as a browser's window of another process is: its
// thread handles its messages until told to stall, and then nothing until released (or for a
// minute), as a browser's window thread that blocks. Once released it answers the messages the
// seam sends at once without looking at them: their senders have given up, and what their
// parameters point to may be gone.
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
        self->released_ = true;
        return 0;
      case WM_SETTEXT:
      case WM_GETTEXT:
      case CB_SETCURSEL:
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case BM_CLICK:
        if (self != nullptr && self->released_) return 0;
        break;
      case WM_CLOSE:
        DestroyWindow(window);
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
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
  bool released_ = false;  // the window's thread's own
};

// True once `holds` does, looked at every 10 ms for at most the input bound.
bool Eventually(const std::function<bool()>& holds) {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < kInputBoundMs; Sleep(10)) {
    if (holds()) return true;
  }
  return holds();
}

// The contract's windows, made on the test's thread with the wide functions (a class the
// system lacks registered on first use as a plain one, whose procedure is DefWindowProcW), and
// its hung windows stalled on threads of their own; all destroyed with the world.
class Win32DesktopUnderTest : public DesktopUnderTest {
 public:
  ~Win32DesktopUnderTest() override {
    for (HWND window : topLevel_) DestroyWindow(window);
    Pump();
    hung_.clear();
  }
  Desktop& desktop() override { return desktop_; }

  WindowId Make(const WindowToMake& wanted) override {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = Utf8ToWide(wanted.className);
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    if (!GetClassInfoExW(instance, className.c_str(), &known)) {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = instance;
      windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
      windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      windowClass.lpszClassName = className.c_str();
      if (RegisterClassW(&windowClass) == 0) ADD_FAILURE() << "cannot register " << wanted.className;
    }
    const HWND parent = reinterpret_cast<HWND>(wanted.parent);
    DWORD style = (parent != nullptr ? WS_CHILD : WS_OVERLAPPEDWINDOW) | (wanted.visible ? WS_VISIBLE : 0);
    if (wanted.className == "Edit") style |= ES_AUTOHSCROLL;
    if (wanted.className == "ComboBox") style |= CBS_DROPDOWNLIST;
    HWND window = nullptr;
    if (parent != nullptr) {
      // Children one below the other, so that each lies open to the mouse pointer.
      const int row = children_[parent]++;
      window = CreateWindowExW(0, className.c_str(), Utf8ToWide(wanted.text).c_str(), style, 10, 10 + 40 * row, 200,
                               wanted.className == "ComboBox" ? 100 : 30, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(wanted.controlId)), instance, nullptr);
    } else {
      const int at = 40 + 20 * static_cast<int>(topLevel_.size());
      window = CreateWindowExW(0, className.c_str(), Utf8ToWide(wanted.text).c_str(), style, at, at, 400, 300, nullptr,
                               nullptr, instance, nullptr);
      if (window != nullptr) topLevel_.push_back(window);
    }
    if (window == nullptr) ADD_FAILURE() << "cannot make a window of " << wanted.className;
    if (wanted.minimized) ShowWindow(window, SW_MINIMIZE);
    Pump();
    return Id(window);
  }

  void Destroy(WindowId window) override {
    const HWND handle = reinterpret_cast<HWND>(window);
    DestroyWindow(handle);
    topLevel_.erase(std::remove(topLevel_.begin(), topLevel_.end(), handle), topLevel_.end());
    Pump();
  }

  WindowId MakeHung() override {
    hung_.push_back(std::make_unique<StallingWindow>());
    if (hung_.back()->window() == nullptr) return 0;
    hung_.back()->Stall();
    return Id(hung_.back()->window());
  }

  std::string TextOf(WindowId window) override {
    const HWND handle = reinterpret_cast<HWND>(window);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(handle, &text[0], static_cast<int>(text.size()))));
    return WideToUtf8(text);
  }
  bool IsEnabled(WindowId window) override { return IsWindowEnabled(reinterpret_cast<HWND>(window)) != FALSE; }

  void ReadyForInput(WindowId window) override {
    const HWND handle = reinterpret_cast<HWND>(window);
    const HWND top = GetAncestor(handle, GA_ROOT);
    // The activation reaches this thread as its messages are handled (on Wine through the X
    // server), and only then does the focus stay where it is put.
    Eventually([&] {
      SetForegroundWindow(top);
      SetFocus(handle);
      return GetForegroundWindow() == top && GetFocus() == handle;
    });
    RECT area;
    GetWindowRect(handle, &area);
    SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    Pump();
  }

  uint32_t Ticks() override { return GetTickCount(); }
  bool Eventually(const std::function<bool()>& holds) override {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < kInputBoundMs; Sleep(10)) {
      Pump();
      if (holds()) return true;
    }
    Pump();
    return holds();
  }

 private:
  Win32Desktop desktop_;
  std::vector<HWND> topLevel_;
  std::map<HWND, int> children_;  // how many each parent has had
  std::vector<std::unique_ptr<StallingWindow>> hung_;
};

std::unique_ptr<DesktopUnderTest> MakeWin32Desktop() { return std::make_unique<Win32DesktopUnderTest>(); }

INSTANTIATE_TEST_SUITE_P(Win32, DesktopContract, testing::Values(DesktopImplementation{"Win32", &MakeWin32Desktop}),
                         DesktopImplementationName);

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

// An act that its window's stalled thread left unanswered is not lost: what it queued (the
// restore) and the EnableWindow left behind on its worker are done once the thread runs again.
TEST(DesktopActs, AStalledThreadDoesWhatItWasLeftOnceItRunsAgain) {
  StallingWindow stalling;
  ASSERT_NE(stalling.window(), nullptr);
  HWND window = stalling.window();
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  stalling.Stall();
  Win32Desktop desktop;
  EXPECT_FALSE(desktop.Restore(Id(window), 300));
  EXPECT_FALSE(desktop.Enable(Id(window), false, 300));
  stalling.Release();
  EXPECT_TRUE(Eventually([&] { return !IsIconic(window); })) << "the queued restore was lost";
  EXPECT_TRUE(Eventually([&] { return !IsWindowEnabled(window); })) << "the EnableWindow left behind was lost";
  EXPECT_TRUE(desktop.Enable(Id(window), true, kAnswerMs)) << "the window answers again";
  EXPECT_TRUE(IsWindowEnabled(window));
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
