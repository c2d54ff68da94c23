// The save job's Windows host: its warning box and its Save dialog, read and answered from a
// second thread as a user would, and the local time texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "job/job_host_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "records/history_page_win32.h"
#include "support/scratch_folder_win32.h"
#include "support/window_texts_win32.h"

namespace kembro {
namespace {

constexpr DWORD kBoundMs = 20000;
constexpr char kLowSpaceText[] = "There is not enough free space on the disk!\rAre you sure what want to continue?";
constexpr char kHtmlFilter[] = "HTML Document (*.html)|*.html";

// The text as UTF-8, read through the wide call.
std::string WideTextOf(HWND window) {
  wchar_t text[4096];
  const int n = GetWindowTextW(window, text, 4096);
  return WideToUtf8(std::wstring_view(text, n > 0 ? n : 0));
}

BOOL CALLBACK AddWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> DescendantsOf(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, AddWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The first visible "#32770" window of this process whose owner is `owner`, waiting for it.
HWND WaitForDialog(HWND owner) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kBoundMs) {
    std::vector<HWND> windows;
    EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == GetCurrentProcessId() && IsWindowVisible(window) && ClassName(window) == "#32770" &&
          GetWindow(window, GW_OWNER) == owner) {
        return window;
      }
    }
    Sleep(20);
  }
  return nullptr;
}

void Press(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

DWORD WINAPI RunTask(void* task) {
  (*static_cast<std::function<void()>*>(task))();
  return 0;
}

// Runs `user` on a second thread while `work` (which shows a modal window) runs on this one.
template <typename Work>
auto WithUser(std::function<void()> user, Work work) {
  const ScopedHandle thread(CreateThread(nullptr, 0, RunTask, &user, 0, nullptr));
  auto result = work();
  if (thread) WaitForSingleObject(thread.get(), kBoundMs);
  return result;
}

struct BoxView {
  bool found = false;
  std::string caption, text;
  std::vector<int> buttons;
  bool warningIcon = false;
};

BoxView ReadBox(HWND box) {
  BoxView view;
  view.found = box != nullptr;
  if (!box) return view;
  view.caption = WindowText(box);
  for (HWND child : DescendantsOf(box)) {
    const std::string cls = ClassName(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (cls == "Button" && IsWindowVisible(child)) view.buttons.push_back(GetDlgCtrlID(child));
    if (cls == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
      view.warningIcon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) ==
                         LoadIconA(nullptr, IDI_EXCLAMATION);
    } else if (cls == "Static" && view.text.empty()) {
      view.text = WindowText(child);
    }
  }
  return view;
}

TEST(JobHostLowFreeSpace, IsAnOwnerlessWarningWithOkAndCancel) {
  const struct Case {
    int press;
    bool expected;
  } cases[] = {{IDOK, true}, {IDCANCEL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    Win32JobHost host;
    BoxView view;
    const bool chosen = WithUser(
        [&] {
          HWND box = WaitForDialog(nullptr);
          view = ReadBox(box);
          if (box) Press(box, c.press);
        },
        [&] { return host.ConfirmLowFreeSpace(kLowSpaceText); });
    ASSERT_TRUE(view.found) << "no box without owner";
    EXPECT_EQ(view.caption, "Kembro Error");
    EXPECT_EQ(view.text, kLowSpaceText);
    EXPECT_EQ(view.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_TRUE(view.warningIcon);
    EXPECT_EQ(chosen, c.expected);
  }
}

// What the user saw of the Save dialog.
struct DialogView {
  bool found = false;
  std::string nameBox;                 // the file-name box's text
  std::vector<std::string> types;      // the entries of the type box
  bool resizable = false;
  bool explorer = false;               // the explorer style's shell view is there
  bool readOnlyBoxShown = false;
  bool followUpBox = false;            // a box of the dialog's own came up after Save
};

// Reads the dialog owned by `owner`, types `typed` into its name box (unless empty), presses
// Save (or Cancel when `cancel`), and answers a box that the dialog shows with `answer` and
// then cancels the dialog.
DialogView UseSaveDialog(HWND owner, const std::string& typed, bool cancel, int answer) {
  DialogView view;
  HWND dialog = WaitForDialog(owner);
  if (!dialog) return view;
  view.found = true;
  view.resizable = (GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) != 0;
  HWND nameBox = nullptr, typeBox = nullptr;
  for (HWND child : DescendantsOf(dialog)) {
    const std::string cls = ClassName(child);
    if (cls == "Edit") nameBox = child;
    if (cls == "ComboBox") typeBox = child;
    if (cls == "SHELLDLL_DefView") view.explorer = true;
  }
  HWND readOnly = GetDlgItem(dialog, 0x410 /* chx1 */);
  view.readOnlyBoxShown = readOnly && IsWindowVisible(readOnly);
  if (nameBox) view.nameBox = WideTextOf(nameBox);
  if (typeBox) {
    const LRESULT count = SendMessageA(typeBox, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char entry[512] = {};
      SendMessageA(typeBox, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
      view.types.push_back(entry);
    }
  }
  if (!typed.empty() && nameBox) {
    const std::wstring wide = Utf8ToWide(typed);
    SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  Press(dialog, cancel ? IDCANCEL : IDOK);
  if (answer != 0) {
    HWND box = WaitForDialog(dialog);
    view.followUpBox = box != nullptr;
    if (box) Press(box, answer);
    if (answer != IDYES) Press(dialog, IDCANCEL);
  }
  return view;
}

class JobHostSaveDialog : public testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExA(0, "Static", "Browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override {
    // The owner stays hidden for the process's lifetime: destroying a shown window takes
    // Wine seconds.
    ShowWindow(owner_, SW_HIDE);
  }

  std::pair<std::optional<std::string>, DialogView> Ask(const std::string& proposed, const std::string& typed,
                                                        bool cancel = false, int answer = 0) {
    Win32JobHost host;
    DialogView view;
    auto chosen = WithUser([&] { view = UseSaveDialog(owner_, typed, cancel, answer); },
                           [&] { return host.AskSavePath(reinterpret_cast<WindowId>(owner_), kHtmlFilter, proposed); });
    return {chosen, view};
  }

  const ScratchFolder scratch_{"save-dialog"};
  const std::string folder_ = scratch_.path();
  HWND owner_ = nullptr;
};

// One dialog for the shape and the plain save: every dialog closed costs Wine seconds.
TEST_F(JobHostSaveDialog, IsOwnedResizableExplorerStyleAndGivesThePathAsTypedWithoutADefaultExtension) {
  const std::string proposed = "Page name " + std::string(290, 'n') + ".html";
  const auto [chosen, view] = Ask(proposed, folder_ + "typed name");
  ASSERT_TRUE(view.found) << "no Save dialog owned by the browser window";
  EXPECT_EQ(view.nameBox, proposed.substr(0, kProposedNameLimit)) << "the proposed name, cut";
  EXPECT_EQ(view.types, std::vector<std::string>{"HTML Document (*.html)"});
  EXPECT_TRUE(view.resizable);
  EXPECT_TRUE(view.explorer);
  EXPECT_FALSE(view.readOnlyBoxShown);
  EXPECT_EQ(chosen, folder_ + "typed name");
}

// Letters of any script pass both ways; the proposed name's cut at 261 UTF-16 units would fall
// inside the surrogate pair of the emoji, so the emoji goes whole.
TEST_F(JobHostSaveDialog, ProposesAndGivesNamesOutsideTheCodePage) {
  std::string page;
  for (int i = 0; i < 260; ++i) page += "\xE9\xA1\xB5";  // 页, one unit each
  const auto [chosen, view] = Ask(page + "\xF0\x9F\x94\xA5.html", folder_ + "\xE6\x96\xB0\xE9\x97\xBB \xCE\x91.html");
  ASSERT_TRUE(view.found);
  EXPECT_EQ(view.nameBox, page);
  EXPECT_EQ(chosen, folder_ + "\xE6\x96\xB0\xE9\x97\xBB \xCE\x91.html");
}

TEST_F(JobHostSaveDialog, GivesNothingWhenCancelled) {
  const auto [chosen, view] = Ask("Page.html", folder_ + "typed.html", /*cancel=*/true);
  ASSERT_TRUE(view.found);
  EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(JobHostSaveDialog, AsksBeforeReplacingAFileAndNeedsAnExistingFolder) {
  {
    const ScopedFileHandle file(
        CreateFileA((folder_ + "existing.html").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
  }
  const struct Case {
    std::string typed;
    int answer;
    std::optional<std::string> expected;
  } cases[] = {
      {folder_ + "existing.html", IDYES, folder_ + "existing.html"},
      {folder_ + "existing.html", IDNO, std::nullopt},
      {folder_ + "missing\\page.html", IDOK, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " answered " + std::to_string(c.answer));
    const auto [chosen, view] = Ask("Page.html", c.typed, false, c.answer);
    ASSERT_TRUE(view.found);
    EXPECT_TRUE(view.followUpBox) << "the dialog asked nothing";
    EXPECT_EQ(chosen, c.expected);
  }
}

TEST(JobHostFilter, SplitsDescriptionAndPatternAtTheBar) {
  EXPECT_EQ(SaveDialogFilter("HTML Document (*.html)|*.html"), std::string("HTML Document (*.html)\0*.html\0\0", 31));
  EXPECT_EQ(SaveDialogFilter("*.png"), std::string("*.png\0*.png\0\0", 13));
}

// The digits of `when` as yyyyMMddHHmmss.
std::string Digits(const SYSTEMTIME& when) {
  char text[32];
  wsprintfA(text, "%04u%02u%02u%02u%02u%02u", when.wYear, when.wMonth, when.wDay, when.wHour, when.wMinute,
            when.wSecond);
  return text;
}

TEST(JobHostClock, TimeStampIsTheLocalMomentAsFourteenDigits) {
  Win32JobHost host;
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  const std::string stamp = host.LocalTimeStamp();
  GetLocalTime(&after);
  ASSERT_EQ(stamp.size(), 14u) << stamp;
  EXPECT_TRUE(stamp == Digits(before) || stamp == Digits(after)) << stamp << " between " << Digits(before) << " and "
                                                                  << Digits(after);
}

TEST(JobHostClock, HistoryTextsAreTodays) {
  Win32JobHost host;
  const HistoryEnvironment env = host.HistoryNow();
  EXPECT_EQ(env.templateText, LoadHistoryTemplate().value_or(std::string()));
  EXPECT_EQ(env.date, LocalHistoryDate());
  ASSERT_EQ(env.time.size(), 8u) << env.time;
  EXPECT_EQ(env.time[2], ':');
  EXPECT_EQ(env.time[5], ':');
}

}  // namespace
}  // namespace kembro
