// The desktop seam's Windows half against the stand-in browser: the window searches find its
// windows through Win32Desktop, and every act on its Save dialog and on the input queue shows
// in the stand-in's log in the words the seam's fake writes (platform/desktop.h). Kembro is
// played by kembro_standin_child.exe, which only waits to be told to end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/window_search.h"
#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/standin.h"
#include "lib/system_texts.h"
#include "platform/win32/desktop_win32.h"

namespace kembro::e2e {
namespace {

constexpr uint32_t kAnswerMs = 5000;  // each message's bound

class DesktopAgainstTheStandIn : public testing::Test {
 protected:
  void SetUp() override { CopyFileA(StandInChildExePath().c_str(), (folder_.path() + "child.exe").c_str(), FALSE); }

  // Starts the stand-in with `settings` and this folder's child as its Kembro; its main window.
  WindowId Start(StandInSettings settings) {
    settings.insert(settings.begin(), {"Kembro", folder_.path() + "child.exe"});
    standIn_ = StartStandIn(folder_, settings);
    // A failed start gives 0, and the tests assert on that before anything dereferences standIn_.
    if (!standIn_) return 0;
    const HWND main = WaitForWindow(standIn_->id(), nullptr, nullptr, kBoundMs);
    // The stand-in starts its Kembro once its window is in front.
    for (DWORD start = GetTickCount(); !folder_.Exists("child.exe.cmdline") && GetTickCount() - start < kBoundMs;) {
      Sleep(kPollMs);
    }
    return reinterpret_cast<WindowId>(main);
  }

  // The foreground window once it is a visible Save dialog of the stand-in, through the seam.
  WindowId WaitForDialog() {
    // The unsigned difference of two tick counts stays right even when GetTickCount wraps round to
    // 0 during the wait.
    for (DWORD start = GetTickCount(); GetTickCount() - start < kBoundMs; Sleep(kPollMs)) {
      const WindowId window = desktop_.Foreground();
      // Windows may report no foreground window while activation changes hands, hence the null
      // test first. The process test keeps out another program's dialog, which can have the same
      // class.
      if (window && desktop_.ProcessOf(window) == standIn_->id() && desktop_.IsVisible(window) &&
          desktop_.ClassName(window) == kDialogClass) {
        return window;
      }
    }
    return 0;
  }

  // Ends the child, waits for the stand-in's end and gives its log.
  std::vector<std::string> Finish() {
    folder_.Write("end", "0");
    EXPECT_EQ(standIn_->WaitExit(kBoundMs), 0u);
    return StandInLog(folder_);
  }

  bool WaitForLogLine(const std::string& line) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < kBoundMs; Sleep(kPollMs)) {
      for (const std::string& logged : StandInLog(folder_)) {
        if (logged == line) return true;
      }
    }
    return false;
  }

  // Members are destroyed in reverse order, so standIn_ goes before the folder it was started in.
  ProgramFolder folder_{"desktop-standin"};
  std::optional<Process> standIn_;
  Win32Desktop desktop_;
};

TEST_F(DesktopAgainstTheStandIn, TheSearchesFindTheBrowserItsPageViewAndTheInnermostPageWindow) {
  const WindowId main = Start({{"Class", "OperaWindowClass"}, {"Title", "Desktop page"}});
  ASSERT_NE(main, 0u);
  TEnumData data;
  data.ProcessId = standIn_->id();
  FindBrowserWindow(desktop_, data);
  EXPECT_EQ(data.BrowserWindow, main);
  EXPECT_EQ(desktop_.Text(main), "Desktop page - Opera");
  // The browser search above needs only the process id. The page search gets the bare page title,
  // without the " - Opera" that the main window's text adds.
  data.Title = "Desktop page";
  const WindowId snapshot = FindSnapshotWindow(desktop_, data);
  const HWND pageView = GetWindow(reinterpret_cast<HWND>(main), GW_CHILD);
  // One search gives two results: PageWindow is the main window's first child, the return value
  // the deepest window below it.
  EXPECT_EQ(data.PageWindow, reinterpret_cast<WindowId>(pageView));
  HWND innermost = pageView;
  // FindWindowExA looks at direct children only, so each class in the list is one level further
  // down, four levels below the page view.
  for (const char* cls : {"OperaWindowClass", "OpWindow", "OperaWindowClass", "OperaWindowClass"}) {
    innermost = FindWindowExA(innermost, nullptr, cls, nullptr);
  }
  ASSERT_NE(innermost, nullptr);
  EXPECT_EQ(snapshot, reinterpret_cast<WindowId>(innermost));

  TEnumData other;
  other.ProcessId = GetCurrentProcessId();
  FindBrowserWindow(desktop_, other);
  EXPECT_EQ(other.BrowserWindow, 0u) << "a browser window of another process";
  EXPECT_EQ(Finish(), std::vector<std::string>{"kembro exit 0"});
}

TEST_F(DesktopAgainstTheStandIn, EveryActOnTheDialogShowsInTheStandInsLogInTheSeamsWords) {
  const WindowId main = Start({{"Title", "Desktop page"}, {"ProposedName", "page.htm"}});
  ASSERT_NE(main, 0u);
  // Queued input goes to whichever window is in front, so the keys below reach the browser only if
  // this holds.
  ASSERT_EQ(desktop_.Foreground(), main);
  // false presses and true releases. Control goes down first and comes up last, so S is struck
  // while Control is held.
  for (InputKey key : {InputKey::Control, InputKey::S}) desktop_.SendInput(key, false);
  Sleep(50);
  for (InputKey key : {InputKey::S, InputKey::Control}) desktop_.SendInput(key, true);
  const WindowId dialog = WaitForDialog();
  ASSERT_NE(dialog, 0u) << Joined(StandInLog(folder_));

  TEnumData data;
  FindDialogControls(desktop_, dialog, data);
  ASSERT_NE(data.EditBox, 0u);
  ASSERT_NE(data.TypeCombo, 0u);
  EXPECT_EQ(desktop_.ControlText(data.EditBox, kAnswerMs), "page.htm");
  desktop_.HotKey(dialog, kAnswerMs);
  desktop_.Enable(dialog, false, kAnswerMs);
  desktop_.Enable(dialog, true, kAnswerMs);
  desktop_.SelectIndex(data.TypeCombo, 2, kAnswerMs);
  // Setting a combo box's selection by message does not make it notify its parent, so the two
  // notifications are sent by hand: 1 is CBN_SELCHANGE and 9 is CBN_SELENDOK, logged as "notify
  // selchange" and "notify selendok".
  desktop_.Command(dialog, desktop_.ControlId(data.TypeCombo), 1, data.TypeCombo, kAnswerMs);
  desktop_.Command(dialog, desktop_.ControlId(data.TypeCombo), 9, data.TypeCombo, kAnswerMs);
  const std::string path = folder_.path() + "page.mht";
  desktop_.SetControlText(data.EditBox, path, kAnswerMs);
  // The button pressed is the window that follows the dialog's first Button; PressSaveLine() in
  // the expected log proves it is Save.
  desktop_.Click(desktop_.NextWindow(desktop_.FindChild(dialog, "Button")), kAnswerMs);
  // Finish ends the child, so waiting here keeps "saved" ahead of "kembro exit 0" in the log.
  ASSERT_TRUE(WaitForLogLine("saved " + path)) << Joined(StandInLog(folder_));

  // The whole log is compared, so an extra, missing or reordered message fails the test as well.
  const std::vector<std::string> expected = {
      "key ctrl+s", "dialog \"Save As\"", "hotkey", "disable", "enable", "select 2", "notify selchange",
      "notify selendok", "name \"" + path + "\"", PressSaveLine(), "saved " + path, "kembro exit 0"};
  const std::vector<std::string> log = Finish();
  EXPECT_EQ(log, expected) << Joined(log);
  EXPECT_TRUE(folder_.Exists("page.mht"));
}

TEST_F(DesktopAgainstTheStandIn, AMessageTheDialogHangsAtIsReportedUnansweredAtItsBound) {
  // With these settings the dialog opens without any keys being sent, which is why the expected
  // log has no "key ctrl+s" line.
  ASSERT_NE(Start({{"Title", "Desktop page"}, {"Dialogs", "1"}, {"DelayMs", "100"}, {"Hang", "name-set"}}), 0u);
  const WindowId dialog = WaitForDialog();
  ASSERT_NE(dialog, 0u) << Joined(StandInLog(folder_));
  TEnumData data;
  FindDialogControls(desktop_, dialog, data);
  ASSERT_NE(data.EditBox, 0u);
  const std::string path = folder_.path() + "page.html";
  struct Send {
    const char* name;
    std::function<bool()> send;  // true when answered
    uint32_t boundMs;
  };
  // The order matters: the first send leaves the dialog stuck, and the second shows that a later
  // message also returns at its own bound. The bounds differ so that one cannot pass for the
  // other.
  const Send sends[] = {
      {"the message it hangs at", [&] { return desktop_.SetControlText(data.EditBox, path, 600); }, 600},
      {"a later one", [&] { return desktop_.ControlText(data.EditBox, 300).has_value(); }, 300},
  };
  for (const Send& s : sends) {
    SCOPED_TRACE(s.name);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(s.send());
    const DWORD took = GetTickCount() - start;
    // GetTickCount moves in steps of roughly 10 to 16 ms, so a full 600 ms wait may measure as
    // 594; the 20 ms allowance accepts that. The upper limit, 2600 ms in that case, leaves room
    // for a busy machine.
    EXPECT_GE(took + 20, s.boundMs) << "gave up before its bound";
    EXPECT_LT(took, s.boundMs + 2000) << "waited on past its bound";
  }
  // Here "cancelled" follows "kembro exit 0": the test never closes the dialog, and it goes only
  // after the child has ended.
  const std::vector<std::string> expected = {"dialog \"Save As\"", "hang name \"" + path + "\"", "kembro exit 0",
                                             "cancelled"};
  const std::vector<std::string> log = Finish();
  EXPECT_EQ(log, expected) << Joined(log);
  EXPECT_FALSE(folder_.Exists("page.html"));
}

TEST_F(DesktopAgainstTheStandIn, ACtrlClickOpensTheImageDialog) {
  const WindowId main = Start({{"Title", "Desktop page"}, {"ImageType", "png"}});
  ASSERT_NE(main, 0u);
  desktop_.SendInput(InputKey::Control, false);
  // The button goes down and up while Control is held, so the browser sees one Ctrl+click, logged
  // as "click image".
  desktop_.SendInput(InputKey::LeftButton, false);
  Sleep(50);
  desktop_.SendInput(InputKey::LeftButton, true);
  desktop_.SendInput(InputKey::Control, true);
  const WindowId dialog = WaitForDialog();
  ASSERT_NE(dialog, 0u) << Joined(StandInLog(folder_));
  desktop_.Click(reinterpret_cast<WindowId>(GetDlgItem(reinterpret_cast<HWND>(dialog), IDCANCEL)), kAnswerMs);
  // The cancel must be logged before Finish ends the child; otherwise the last two lines could
  // come in the other order.
  ASSERT_TRUE(WaitForLogLine("cancelled")) << Joined(StandInLog(folder_));
  const std::vector<std::string> expected = {"click image", "dialog \"Save As\"", PressCancelLine(), "cancelled",
                                             "kembro exit 0"};
  const std::vector<std::string> log = Finish();
  EXPECT_EQ(log, expected) << Joined(log);
}

}  // namespace
}  // namespace kembro::e2e
