// The Find window made in this process, with actions that record what the window hands them:
// its controls and texts in both languages, measured in the fonts they are shown in, and real
// keys and clicks from the system's input queue. Runs in code page 1252 and, with
// LC_ALL=ru_RU.UTF-8, in 1251.
#include "ui/find_window_win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/wide_text_win32.h"
#include "support/scratch_folder_win32.h"
#include "ui/find_window_texts.h"

namespace kembro {
namespace {

constexpr DWORD kReactMs = 5000;  // a bound only a fault runs out

// Holds copies, so a test can still check a call after the window has closed.
struct FindCall {
  std::string query;
  FindOrder order;
  bool windowEnabled;  // the window's state while the action ran
};

// Answers the window from fields that a test sets beforehand and notes each call. `window` is null
// until the fixture's Show() fills it in, and a call made before that would be noted as made with
// the window disabled.
class RecordingActions : public FindWindowActions {
 public:
  IndexCounts Counts() override {
    ++countsCalls;
    return counts;
  }
  bool Find(const std::string& query, FindOrder order) override {
    // Recorded before duringAction runs, so a nested find, if the window let one through, would
    // add a second entry and fail the tests' size checks.
    finds.push_back({query, order, window != nullptr && IsWindowEnabled(window) != FALSE});
    if (duringAction) duringAction();
    return findOpens;
  }
  void Rebuild() override {
    ++rebuilds;
    rebuildEnabled = window != nullptr && IsWindowEnabled(window) != FALSE;
    if (duringAction) duringAction();
    // The counts change only once the rebuild is done, so the new numbers can appear only if the
    // window asks for Counts() again afterwards.
    counts = countsAfterRebuild;
  }

  HWND window = nullptr;
  IndexCounts counts{6, 0, 2};
  IndexCounts countsAfterRebuild{6, 0, 3};
  bool findOpens = false;
  std::function<void()> duringAction;
  int countsCalls = 0;
  int rebuilds = 0;
  // Starts as true, so a test expecting false passes only if Rebuild() ran and found the window
  // disabled.
  bool rebuildEnabled = true;
  std::vector<FindCall> finds;
};

std::wstring TextOf(HWND control) {
  // Room for 511 characters and the terminating null; GetWindowTextW cuts anything longer.
  wchar_t text[512] = {};
  GetWindowTextW(control, text, 512);
  return text;
}

// Holds one window at a time with its recorded actions and a scratch folder. Show() creates the
// window and waits for the focus, the input helpers queue real events and then pump messages, and
// quit_ keeps the news of a WM_QUIT for the test to check.
class FindWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.made()); }
  // Tests in this process share the thread's message queue, so a leftover WM_QUIT could reach the
  // next one. A timeout of 0 still drains the queue once, because Pump looks at the clock only
  // after handling messages.
  void TearDown() override {
    window_.reset();
    Pump([] { return false; }, 0);  // what the window left in the queue
  }

  // Shows the window with a settings file holding `ini` (none: "").
  void Show(bool english, const std::string& ini = "", FindWindowState state = {}) {
    Win32FileSystem fs;
    const std::string settings = folder_.path() + "Kembro.ini";
    // With an empty `ini` nothing is written, and a file from an earlier Show() in the same test
    // would still be there.
    if (!ini.empty()) {
      ASSERT_TRUE(fs.WriteWhole(settings, ini));
    }
    FindWindowSetup setup;
    setup.english = english;
    setup.settingsPath = settings;
    setup.left = 40;
    setup.top = 40;
    setup.state = state;
    window_ = std::make_unique<FindPagesWindow>(actions_);
    ASSERT_TRUE(window_->Show(GetModuleHandleW(nullptr), setup));
    actions_.window = window_->Handle();
    // Injected keys go to whichever control has the focus, so no test may send input before the
    // query box has it.
    ASSERT_TRUE(Pump([&] { return GetFocus() == Item(FindControl::QueryBox); }, kReactMs)) << "no focus in the box";
  }
  // Looked up by id each time, since each Show() makes new controls and old handles are then
  // useless.
  HWND Item(FindControl control) const { return GetDlgItem(window_->Handle(), FindControlId(control)); }
  bool Closed() const { return window_->Handle() == nullptr; }

  // Handles this thread's messages until `done` holds or `timeoutMs` has passed; its last answer.
  // A WM_QUIT is taken out of the queue and remembered.
  bool Pump(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The loop carries on after a WM_QUIT, so `done` is still asked and a test can wait for
        // the closing and the quit together.
        if (message.message == WM_QUIT) {
          quit_ = true;
          continue;
        }
        // TranslateMessage turns key presses into the WM_CHAR messages that an edit box needs.
        // This loop does not call IsDialogMessageW, so Tab, Enter and Esc work only if the
        // window's own code sees to them.
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      if (done()) return true;
      // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
      // gives 0x20, 32 ms.
      if (GetTickCount() - start >= timeoutMs) return false;
      Sleep(10);
    }
  }
  // Real input through the system's queue, with the window in front, then its messages handled.
  void Send(std::vector<INPUT> inputs) {
    SetForegroundWindow(window_->Handle());
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // The condition never holds, so this is a fixed 150 ms of message handling. What the input
    // sets off, such as a recorded find, happens inside this call, which lets tests check it right
    // after a press or click.
    Pump([] { return false; }, 150);
  }
  static INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
  }
  void Press(WORD key) { Send({Key(key, false), Key(key, true)}); }
  // Shift goes down first and comes up last, so the key arrives while it is held. Left down, it
  // would alter every later key press.
  void PressShifted(WORD key) { Send({Key(VK_SHIFT, false), Key(key, false), Key(key, true), Key(VK_SHIFT, true)}); }
  // Sends UTF-16 units instead of virtual keys, so any script can be typed whatever keyboard
  // layout is active. Each unit needs a press and a release: "ab" becomes four events.
  void Type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
      for (const bool up : {false, true}) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = unit;
        input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
        inputs.push_back(input);
      }
    }
    Send(inputs);
  }
  // Aims at the control's middle in screen coordinates: edges at 100 and 180 give 140. The mouse
  // events carry no position of their own and act where the cursor is, so the cursor has to be
  // moved first.
  void ClickOn(FindControl control) {
    RECT r{};
    GetWindowRect(Item(control), &r);
    SetForegroundWindow(window_->Handle());
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send({input[0], input[1]});
  }

  ScratchFolder folder_{"find-window"};
  RecordingActions actions_;
  // Declared after actions_, so it is destroyed before the object it was given.
  std::unique_ptr<FindPagesWindow> window_;
  bool quit_ = false;
};

// The width `text` takes in `control`'s own font.
int TextWidth(HWND control, const std::wstring& text) {
  ScopedWindowDC dc(control);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  // Text is measured in the font selected into the device context, which does not start out with
  // the control's font, so that font is selected first.
  ScopedSelection select(dc.get(), font);
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// What a control's frame takes of its width besides the text: a radio button's circle and gap,
// a push button's edges, an edit box's borders and margins.
int FrameWidth(FindControlKind kind) {
  switch (kind) {
    case FindControlKind::RadioButton: return GetSystemMetrics(SM_CXMENUCHECK) + 6;
    case FindControlKind::PushButton: return 8;
    case FindControlKind::EditBox: return 8;
    case FindControlKind::Label: return 0;
  }
  return 0;
}

TEST_F(FindWindowTest, ShowsEveryControlInItsLayoutWithTheChosenLanguagesTextsThatFit) {
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Russian");
    // The largest counts a folder is likely to hold, for the longest counts line.
    actions_.counts = {1234567, 123456, 123456};
    Show(english);
    HWND window = window_->Handle();
    EXPECT_EQ(WideToUtf8(TextOf(window)), "Kembro: find");
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(client.right, kFindClientWidth);
    EXPECT_EQ(client.bottom, kFindClientHeight);

    // Indexed by control. A control with no entry in the language table keeps the empty string, as
    // the query box does; the counts line is filled in separately.
    std::vector<std::string> expected(kFindControlCount);
    for (const FindLanguageEntry& entry : FindLanguageTable()) {
      expected[IndexOf(entry.control)] = english ? entry.english : entry.russian;
    }
    expected[IndexOf(FindControl::CountsLine)] = FindCountsLine(english, actions_.counts);
    for (const FindControlLayout& layout : FindControls()) {
      SCOPED_TRACE(layout.name);
      HWND control = Item(layout.control);
      ASSERT_NE(control, nullptr);
      RECT place{};
      GetWindowRect(control, &place);
      // GetWindowRect answers in screen coordinates and the layout is in client ones. The count of
      // 2 converts both corners of the rectangle.
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
      EXPECT_EQ(place.left, layout.left);
      EXPECT_EQ(place.top, layout.top);
      EXPECT_EQ(place.right - place.left, layout.width);
      EXPECT_EQ(place.bottom - place.top, layout.height);
      const std::wstring text = TextOf(control);
      EXPECT_EQ(WideToUtf8(text), expected[IndexOf(layout.control)]);
      // A push button 80 wide, for example, leaves 72 for its text.
      EXPECT_LE(TextWidth(control, text) + FrameWidth(layout.kind), layout.width) << "clipped: " << WideToUtf8(text);
      // A text with Cyrillic letters is drawn in a font that has them.
      if (!english && layout.control != FindControl::QueryBox) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
        // 1251 is itself the Cyrillic code page, so only under another one must the font name the
        // Russian character set.
        if (GetACP() != 1251) {
          EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET);
        }
      }
    }
    // No state was passed to Show(), so these are the defaults: newest first, best match off.
    EXPECT_EQ(SendMessageW(Item(FindControl::NewestFirstButton), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Item(FindControl::BestMatchButton), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // BS_TYPEMASK separates the button's type from its other style bits.
    EXPECT_EQ(GetWindowLongW(Item(FindControl::FindButton), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // Show() makes the next window object before it lets go of the old one, so without this reset
    // both would exist for a moment.
    window_.reset();
  }
}

// With `english` false, [Language] is the active section. Its empty BestMatch blanks that button,
// while FindWords, given only in [English], leaves the label with its built-in Russian text.
TEST_F(FindWindowTest, TakesItsTextsFromTheActiveSection) {
  Show(false,
       "[Language]\r\nFindButton=Search\r\nBestMatch=\r\nCancel=Close\r\n[English]\r\nFindWords=Not this one\r\n");
  EXPECT_EQ(WideToUtf8(TextOf(Item(FindControl::FindButton))), "Search");
  EXPECT_EQ(WideToUtf8(TextOf(Item(FindControl::BestMatchButton))), "");
  EXPECT_EQ(WideToUtf8(TextOf(Item(FindControl::CancelButton))), "Close");
  EXPECT_EQ(WideToUtf8(TextOf(Item(FindControl::QueryLabel))), "Найти сохранённые страницы со словами:");
}

TEST_F(FindWindowTest, TabGoesRoundQueryOrderFindRebuildCancelAndShiftTabBack) {
  Show(true);
  // The focus starts in the query box and the two radio buttons share one tab stop, so five
  // presses lead back to the start.
  const FindControl ring[] = {FindControl::NewestFirstButton, FindControl::FindButton, FindControl::RebuildButton,
                              FindControl::CancelButton, FindControl::QueryBox};
  for (const FindControl next : ring) {
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(next)) << "Tab did not reach " << LayoutOf(next).name;
  }
  PressShifted(VK_TAB);
  EXPECT_EQ(GetFocus(), Item(FindControl::CancelButton));
  // The arrows choose between the two orders; Tab then stops at the one chosen.
  ClickOn(FindControl::NewestFirstButton);
  Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), Item(FindControl::BestMatchButton));
  EXPECT_EQ(window_->State().Order, FindOrder::BestMatch);
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Item(FindControl::FindButton));
  PressShifted(VK_TAB);
  EXPECT_EQ(GetFocus(), Item(FindControl::BestMatchButton));
  // Moving the focus and choosing an order must not start a find.
  EXPECT_TRUE(actions_.finds.empty());
  EXPECT_FALSE(quit_);
}

// Enter in the query box hands the typed words, in any script, and the chosen order to the find;
// a find that opened nothing leaves the window open with the words, counted anew.
TEST_F(FindWindowTest, EnterHandsTheTypedQueryAndTheChosenOrderToTheFind) {
  const struct {
    const wchar_t* typed;
    bool bestMatch;
  } rows[] = {{L"aardvark bison", false}, {L"сохранённые Страницы", true}, {L"新闻 Αθήνα", false}};
  Show(true);
  for (const auto& row : rows) {
    SCOPED_TRACE(WideToUtf8(row.typed));
    // Leaves only this row's find in the list, so the size check and index 0 below refer to it.
    actions_.finds.clear();
    ClickOn(row.bestMatch ? FindControl::BestMatchButton : FindControl::NewestFirstButton);
    // Clicking the radio button took the focus, so the box needs it back before the typing.
    ClickOn(FindControl::QueryBox);
    // Empties the box directly, since the words of the previous row stay there after a find that
    // opened nothing.
    SendMessageW(Item(FindControl::QueryBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Type(row.typed);
    // Read just before Enter, so the one extra Counts() call can only belong to this find.
    const int countsBefore = actions_.countsCalls;
    Press(VK_RETURN);
    ASSERT_EQ(actions_.finds.size(), 1u);
    EXPECT_EQ(actions_.finds[0].query, WideToUtf8(row.typed));
    EXPECT_EQ(actions_.finds[0].order, row.bestMatch ? FindOrder::BestMatch : FindOrder::Newest);
    EXPECT_FALSE(actions_.finds[0].windowEnabled) << "the window took clicks while the find ran";
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(IsWindowEnabled(window_->Handle()));
    EXPECT_EQ(TextOf(Item(FindControl::QueryBox)), row.typed);
    EXPECT_EQ(GetFocus(), Item(FindControl::QueryBox));
    EXPECT_EQ(actions_.countsCalls, countsBefore + 1);
  }
  EXPECT_FALSE(quit_);
}

// The nested BM_CLICK is sent, not queued, so it arrives while Find() is still running; a single
// recorded find shows that it had no effect.
TEST_F(FindWindowTest, AFindThatOpenedItsPageClosesTheWindowAndEndsTheLoop) {
  actions_.findOpens = true;
  // The state given here fills in the words and the order, so the find receives both without any
  // typing.
  Show(true, "", FindWindowState{"zebra", FindOrder::BestMatch});
  // A second click while the find runs finds nothing more.
  actions_.duringAction = [&] { SendMessageW(Item(FindControl::FindButton), BM_CLICK, 0, 0); };
  ClickOn(FindControl::FindButton);
  ASSERT_TRUE(Pump([&] { return Closed(); }, kReactMs)) << "still open";
  ASSERT_EQ(actions_.finds.size(), 1u);
  EXPECT_EQ(actions_.finds[0].query, "zebra");
  EXPECT_EQ(actions_.finds[0].order, FindOrder::BestMatch);
  EXPECT_TRUE(quit_) << "no WM_QUIT: the program would not end";
}

// Only the missing count differs, 2 before and 3 after, so the final line proves that the counts
// were read again.
TEST_F(FindWindowTest, RebuildRunsWithTheWindowDisabledAndShowsTheNewCounts) {
  Show(true);
  EXPECT_EQ(WideToUtf8(TextOf(Item(FindControl::CountsLine))), "Pages in the index: 6; pending: 0; missing: 2");
  ClickOn(FindControl::RebuildButton);
  EXPECT_EQ(actions_.rebuilds, 1);
  EXPECT_FALSE(actions_.rebuildEnabled);
  EXPECT_EQ(WideToUtf8(TextOf(Item(FindControl::CountsLine))), "Pages in the index: 6; pending: 0; missing: 3");
  EXPECT_TRUE(IsWindowEnabled(window_->Handle()));
  // A disabled window cannot keep the keyboard focus, so it has to be given back to the button
  // once the rebuild is over.
  EXPECT_EQ(GetFocus(), Item(FindControl::RebuildButton));
  EXPECT_TRUE(actions_.finds.empty());
  EXPECT_FALSE(quit_);
}

// Two of these move the focus to a button first, because what a key does can depend on where the
// focus is.
enum class Closing { Esc, EscOnRebuild, CancelButton, EnterOnCancel, CloseBox };

TEST_F(FindWindowTest, EscCancelAndTheCloseBoxCloseWithoutAFind) {
  const struct {
    const char* name;
    Closing closing;
  } rows[] = {{"Esc", Closing::Esc},
              {"EscOnRebuild", Closing::EscOnRebuild},
              {"CancelButton", Closing::CancelButton},
              {"EnterOnCancel", Closing::EnterOnCancel},
              {"CloseBox", Closing::CloseBox}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // quit_ outlives each row's window, so a WM_QUIT from the row before would otherwise satisfy
    // the wait below.
    quit_ = false;
    Show(true, "", FindWindowState{"typed", FindOrder::Newest});
    switch (row.closing) {
      case Closing::Esc:
        Press(VK_ESCAPE);
        break;
      case Closing::EscOnRebuild:
        SetFocus(Item(FindControl::RebuildButton));
        Press(VK_ESCAPE);
        break;
      case Closing::CancelButton:
        ClickOn(FindControl::CancelButton);
        break;
      case Closing::EnterOnCancel:
        // Enter in the query box starts a find; with the focus on Cancel it must close the window
        // and leave `finds` empty.
        SetFocus(Item(FindControl::CancelButton));
        Press(VK_RETURN);
        break;
      case Closing::CloseBox:
        // Posts the command that a click on the close box produces, so the row does not depend on
        // where the frame draws that box.
        PostMessageW(window_->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    // Waits for both signs, since the window being gone does not by itself show that the message
    // loop was told to end.
    EXPECT_TRUE(Pump([&] { return Closed() && quit_; }, kReactMs)) << "not closed, or no WM_QUIT";
    EXPECT_TRUE(actions_.finds.empty());
    EXPECT_EQ(actions_.rebuilds, 0);
    window_.reset();
  }
}

}  // namespace
}  // namespace kembro
