// What every Desktop must do, as the system's window manager does.
#include "platform/desktop_contract.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/foreign_texts.h"
#include "support/window_text_cuts.h"

namespace kembro {
namespace {

constexpr char kFrameClass[] = "KembroContractFrame";
constexpr char kPanelClass[] = "KembroContractPanel";
constexpr char kOtherClass[] = "KembroContractOther";
constexpr uint32_t kBound = 5000;      // for a message that is answered
constexpr uint32_t kHangBound = 300;   // for one that is not

// A browser-like window: a top-level frame with a file-name box, a type box, a button and a
// panel that holds another edit box, made in that order.
struct Frame {
  WindowId top = 0, edit = 0, combo = 0, button = 0, panel = 0, inner = 0;
};

Frame MakeFrame(DesktopUnderTest& world) {
  Frame f;
  f.top = world.Make({.className = kFrameClass, .text = "Page - Opera"});
  f.edit = world.Make({.className = "Edit", .text = "proposed.htm", .parent = f.top, .controlId = 11});
  f.combo = world.Make({.className = "ComboBox", .parent = f.top, .controlId = 12});
  f.button = world.Make({.className = "Button", .text = "&Save", .parent = f.top, .controlId = 13});
  f.panel = world.Make({.className = kPanelClass, .text = "Page", .parent = f.top, .controlId = 14});
  f.inner = world.Make({.className = "Edit", .text = "inner", .parent = f.panel, .controlId = 15});
  return f;
}

// Whether `first` comes before `second` in the list, both being in it.
bool Before(const std::vector<WindowId>& windows, WindowId first, WindowId second) {
  const auto a = std::find(windows.begin(), windows.end(), first);
  const auto b = std::find(windows.begin(), windows.end(), second);
  return a != windows.end() && b != windows.end() && a < b;
}

bool Contains(const std::vector<WindowId>& windows, WindowId window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Finding windows.

TEST_P(DesktopContract, ChildrenComeDepthFirstInTheOrderTheyWereMadeAndEachKnowsItsParent) {
  const Frame f = MakeFrame(world());
  EXPECT_EQ(desktop().Descendants(f.top), (std::vector<WindowId>{f.edit, f.combo, f.button, f.panel, f.inner}));
  EXPECT_EQ(desktop().Descendants(f.panel), std::vector<WindowId>{f.inner});
  EXPECT_TRUE(desktop().Descendants(f.inner).empty());

  EXPECT_EQ(desktop().NextWindow(f.edit), f.combo);
  EXPECT_EQ(desktop().NextWindow(f.button), f.panel);
  EXPECT_EQ(desktop().NextWindow(f.panel), 0u) << "the last child has no next one";
  EXPECT_EQ(desktop().NextWindow(f.inner), 0u);

  EXPECT_EQ(desktop().Parent(f.inner), f.panel);
  EXPECT_EQ(desktop().Parent(f.edit), f.top);
  EXPECT_EQ(desktop().Parent(f.top), 0u) << "the desktop is no parent";
  EXPECT_EQ(desktop().Parent(0), 0u);
}

TEST_P(DesktopContract, FindsATopLevelWindowByClassAndWholeCaptionAndAChildAmongDirectChildren) {
  const Frame f = MakeFrame(world());
  const WindowId other = world().Make({.className = kOtherClass, .text = "Other", .visible = false});
  EXPECT_EQ(desktop().FindTopLevel(kFrameClass, "Page - Opera"), f.top);
  EXPECT_EQ(desktop().FindTopLevel(kFrameClass, "Page"), 0u) << "the caption is matched whole";
  EXPECT_EQ(desktop().FindTopLevel(kOtherClass, "Page - Opera"), 0u) << "and the class with it";
  EXPECT_EQ(desktop().FindTopLevel("Edit", "proposed.htm"), 0u) << "children are not top-level";

  EXPECT_EQ(desktop().FindChild(f.top, "Edit"), f.edit);
  EXPECT_EQ(desktop().FindChild(f.top, "Button"), f.button);
  EXPECT_EQ(desktop().FindChild(f.panel, "Edit"), f.inner);
  EXPECT_EQ(desktop().FindChild(f.inner, "Edit"), 0u);
  EXPECT_EQ(desktop().FindChild(f.top, "Static"), 0u);
  EXPECT_EQ(desktop().FindChild(0, kPanelClass), 0u) << "with no parent only top-level windows are searched";
  EXPECT_EQ(desktop().FindChild(0, kFrameClass), f.top);
  EXPECT_EQ(desktop().FindChild(0, kOtherClass), other) << "hidden windows are found too";
}

// The system compares class names and captions as it compares names everywhere: whole, and
// without regard to case.
TEST_P(DesktopContract, FindsWindowsWithoutRegardToCase) {
  const Frame f = MakeFrame(world());
  EXPECT_EQ(desktop().FindTopLevel(kFrameClass, "page - OPERA"), f.top);
  EXPECT_EQ(desktop().FindTopLevel("kembrocontractFRAME", "Page - Opera"), f.top);
  EXPECT_EQ(desktop().FindChild(f.top, "EDIT"), f.edit);
  EXPECT_EQ(desktop().FindChild(0, "KEMBROCONTRACTFRAME"), f.top);
  EXPECT_EQ(desktop().FindTopLevel(kFrameClass, "page - opera "), 0u) << "still whole";

  const std::string lower = "\xD0\xBA\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0";  // кириллица
  ASSERT_TRUE(desktop().SetControlText(f.top, kCyrillicText + " - Opera", kBound));
  EXPECT_EQ(desktop().FindTopLevel(kFrameClass, lower + " - opera"), f.top);
}

// A window made the foreground window is raised above the others: a capture of it must show
// the window itself.
TEST_P(DesktopContract, TopLevelWindowsComeTopmostFirstAndTheForegroundWindowIsRaised) {
  const Frame f = MakeFrame(world());
  const WindowId other = world().Make({.className = kOtherClass, .text = "Other"});
  for (const WindowId front : {other, f.top, other}) {
    SCOPED_TRACE(front == other ? "other" : "frame");
    const WindowId back = front == other ? f.top : other;
    EXPECT_TRUE(desktop().SetForeground(front, kBound));
    EXPECT_TRUE(world().Eventually([&] { return desktop().Foreground() == front; })) << "not the foreground";
    EXPECT_TRUE(world().Eventually([&] { return Before(desktop().TopLevelWindows(), front, back); }))
        << "not raised above the other";
  }
  EXPECT_FALSE(Contains(desktop().TopLevelWindows(), f.edit)) << "a child is no top-level window";
}

// Reading windows.

TEST_P(DesktopContract, ReadsStateClassTextControlIdAndProcess) {
  const Frame f = MakeFrame(world());
  EXPECT_TRUE(desktop().IsWindow(f.top));
  EXPECT_TRUE(desktop().IsWindow(f.inner));
  EXPECT_TRUE(desktop().IsVisible(f.top));
  EXPECT_TRUE(desktop().IsVisible(f.inner));
  EXPECT_FALSE(desktop().IsMinimized(f.top));
  EXPECT_NE(desktop().OwnProcessId(), 0u);
  EXPECT_EQ(desktop().ProcessOf(f.top), desktop().OwnProcessId());
  EXPECT_EQ(desktop().ProcessOf(f.inner), desktop().OwnProcessId());
  EXPECT_EQ(desktop().ClassName(f.top), kFrameClass);
  EXPECT_EQ(desktop().ClassName(f.combo), "ComboBox");
  EXPECT_EQ(desktop().Text(f.top), "Page - Opera");
  EXPECT_EQ(desktop().Text(f.button), "&Save");
  EXPECT_EQ(desktop().Text(f.combo), "");
  EXPECT_EQ(desktop().ControlText(f.edit, kBound), "proposed.htm");
  EXPECT_EQ(desktop().ControlId(f.combo), 12);
  EXPECT_EQ(desktop().ControlId(f.inner), 15);
}

TEST_P(DesktopContract, AChildOfAHiddenWindowIsNotVisible) {
  const WindowId hidden = world().Make({.className = kFrameClass, .text = "Hidden", .visible = false});
  const WindowId panel = world().Make({.className = kPanelClass, .parent = hidden});
  const WindowId edit = world().Make({.className = "Edit", .parent = panel});
  const WindowId shownTop = world().Make({.className = kFrameClass, .text = "Shown"});
  const WindowId hiddenChild = world().Make({.className = "Edit", .parent = shownTop, .visible = false});
  EXPECT_FALSE(desktop().IsVisible(hidden));
  EXPECT_FALSE(desktop().IsVisible(panel)) << "a child of a hidden window";
  EXPECT_FALSE(desktop().IsVisible(edit)) << "a grandchild of a hidden window";
  EXPECT_TRUE(desktop().IsVisible(shownTop));
  EXPECT_FALSE(desktop().IsVisible(hiddenChild)) << "a hidden child of a shown window";
  EXPECT_TRUE(desktop().IsWindow(edit)) << "hidden windows are windows";
}

TEST_P(DesktopContract, RestoreBringsAMinimizedWindowBack) {
  const WindowId window = world().Make({.className = kFrameClass, .text = "Minimized", .minimized = true});
  EXPECT_TRUE(desktop().IsMinimized(window));
  EXPECT_TRUE(desktop().Restore(window, kBound));
  EXPECT_TRUE(world().Eventually([&] { return !desktop().IsMinimized(window); })) << "not restored";
}

// What the system reads of a window it does not have: nothing, and no failure.
TEST_P(DesktopContract, NoWindowReadsAsNothing) {
  const WindowId top = world().Make({.className = kFrameClass, .text = "Gone", .visible = false});
  const WindowId child = world().Make({.className = "Edit", .text = "gone too", .parent = top, .controlId = 11});
  world().Destroy(top);
  for (const WindowId window : {WindowId{0}, top, child}) {
    SCOPED_TRACE(window == 0 ? "no window" : window == top ? "a window that is gone" : "a child that went with it");
    EXPECT_FALSE(desktop().IsWindow(window));
    EXPECT_FALSE(desktop().IsVisible(window));
    EXPECT_FALSE(desktop().IsMinimized(window));
    EXPECT_EQ(desktop().ProcessOf(window), 0u);
    EXPECT_EQ(desktop().ClassName(window), "");
    EXPECT_EQ(desktop().Text(window), "");
    EXPECT_EQ(desktop().ControlId(window), 0);
    EXPECT_EQ(desktop().Parent(window), 0u);
    EXPECT_EQ(desktop().NextWindow(window), 0u);
  }
  EXPECT_TRUE(desktop().Descendants(top).empty());
  EXPECT_EQ(desktop().FindChild(top, "Edit"), 0u);
  EXPECT_EQ(desktop().FindTopLevel(kFrameClass, "Gone"), 0u);
  EXPECT_FALSE(Contains(desktop().TopLevelWindows(), top));
}

// Window texts.

// A window's whole text is read whole; a control's, as another process's control is read,
// through the buffer of 256 UTF-16 units.
TEST_P(DesktopContract, ATextIsReadWholeAndAControlTextCutAt255Utf16Units) {
  const WindowId top = world().Make({.className = kFrameClass, .visible = false});
  const WindowId edit = world().Make({.className = "Edit", .parent = top, .controlId = 11});
  for (const WindowTextCut& row : WindowTextCuts()) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(desktop().SetControlText(top, row.text, kBound));
    ASSERT_TRUE(desktop().SetControlText(edit, row.text, kBound));
    EXPECT_EQ(world().TextOf(edit), row.text) << "the window holds what was sent whole";
    EXPECT_EQ(desktop().Text(top), row.text);
    EXPECT_EQ(desktop().Text(edit), row.text);
    EXPECT_EQ(desktop().ControlText(edit, kBound), row.read);
    EXPECT_EQ(desktop().ControlText(top, kBound), row.read);
  }
  const WindowId made = world().Make({.className = "Edit", .text = WindowTextCuts()[0].text, .parent = top});
  EXPECT_EQ(desktop().ControlText(made, kBound), WindowTextCuts()[0].read) << "a text the window was made with";
}

// Windows as the browser's are: of a class whose name holds letters that no ANSI code page has,
// with such a caption, and an edit box in it.
TEST_P(DesktopContract, CaptionsClassNamesAndControlTextsKeepEveryLetter) {
  const std::string className = "Kembro " + kChineseText + " " + kGreekText + " " + kEmojiText;
  const WindowId top = world().Make({.className = className, .visible = false});
  const WindowId edit = world().Make({.className = "Edit", .parent = top, .controlId = 11});
  EXPECT_EQ(desktop().ClassName(top), className);
  EXPECT_EQ(desktop().FindChild(0, className), top);
  EXPECT_EQ(desktop().FindChild(top, "Edit"), edit);
  for (const ForeignText& row : ForeignTexts()) {
    SCOPED_TRACE(row.name);
    const std::string caption = row.text + " - Opera";
    ASSERT_TRUE(desktop().SetControlText(top, caption, kBound));
    EXPECT_EQ(world().TextOf(top), caption);
    EXPECT_EQ(desktop().Text(top), caption);
    EXPECT_EQ(desktop().FindTopLevel(className, caption), top);
    EXPECT_EQ(desktop().FindTopLevel(className, row.text), 0u);

    const std::string path = "C:\\" + row.text + "\\" + row.text + ".html";
    EXPECT_TRUE(desktop().SetControlText(edit, path, kBound));
    EXPECT_EQ(world().TextOf(edit), path);
    EXPECT_EQ(desktop().ControlText(edit, kBound), path);
  }
}

// Messages and acts.

// Each is answered as soon as its window has handled it, long before its bound.
TEST_P(DesktopContract, AWindowThatAnswersTakesEachMessageAndAct) {
  const Frame f = MakeFrame(world());
  const uint32_t start = world().Ticks();
  EXPECT_TRUE(desktop().SetControlText(f.edit, "C:\\Saved pages\\Page.html", kBound));
  EXPECT_EQ(world().TextOf(f.edit), "C:\\Saved pages\\Page.html");
  EXPECT_EQ(desktop().ControlText(f.edit, kBound), "C:\\Saved pages\\Page.html");
  EXPECT_TRUE(desktop().SelectIndex(f.combo, 0, kBound));
  EXPECT_TRUE(desktop().Command(f.top, 12, 9, f.combo, kBound));
  EXPECT_TRUE(desktop().HotKey(f.top, kBound));
  EXPECT_TRUE(desktop().Click(f.button, kBound));
  EXPECT_TRUE(desktop().Enable(f.top, false, kBound));
  EXPECT_FALSE(world().IsEnabled(f.top));
  EXPECT_TRUE(desktop().Enable(f.top, true, kBound));
  EXPECT_TRUE(world().IsEnabled(f.top));
  EXPECT_TRUE(desktop().Restore(f.top, kBound));
  EXPECT_TRUE(desktop().SetForeground(f.top, kBound));
  EXPECT_LT(world().Ticks() - start, kBound) << "an answered message waited as for an unanswered one";
}

// A message or act to no window is refused by the system at once: nothing waits for it, and
// it counts as answered.
TEST_P(DesktopContract, AMessageOrActToNoWindowIsAnsweredAtOnce) {
  const WindowId gone = world().Make({.className = kFrameClass, .text = "Gone", .visible = false});
  world().Destroy(gone);
  for (const WindowId window : {WindowId{0}, gone}) {
    SCOPED_TRACE(window == 0 ? "no window" : "a window that is gone");
    const uint32_t start = world().Ticks();
    EXPECT_TRUE(desktop().SetControlText(window, "x", kBound));
    EXPECT_EQ(desktop().ControlText(window, kBound), std::optional<std::string>(""));
    EXPECT_TRUE(desktop().SelectIndex(window, 1, kBound));
    EXPECT_TRUE(desktop().Command(window, 12, 1, 0, kBound));
    EXPECT_TRUE(desktop().HotKey(window, kBound));
    EXPECT_TRUE(desktop().Click(window, kBound));
    EXPECT_TRUE(desktop().Restore(window, kBound));
    EXPECT_TRUE(desktop().SetForeground(window, kBound));
    EXPECT_TRUE(desktop().Enable(window, false, kBound));
    EXPECT_TRUE(desktop().Enable(window, true, kBound));
    EXPECT_LT(world().Ticks() - start, kBound) << "waited for no window";
  }
}

struct BoundedCall {
  const char* name;
  std::function<bool(Desktop&, WindowId)> call;  // true when answered
};

// Each call gives up at its bound, no sooner and not much later, and says it was unanswered.
void ExpectEachUnansweredAtItsBound(DesktopUnderTest& world, WindowId hung, const std::vector<BoundedCall>& calls) {
  for (const BoundedCall& c : calls) {
    SCOPED_TRACE(c.name);
    const uint32_t start = world.Ticks();
    EXPECT_FALSE(c.call(world.desktop(), hung));
    const uint32_t took = world.Ticks() - start;
    EXPECT_GE(took + 20, kHangBound) << "gave up before its bound";
    EXPECT_LT(took, kHangBound + 2000) << "waited on past its bound";
  }
  EXPECT_TRUE(world.desktop().IsWindow(hung)) << "a hung window is still there";
}

TEST_P(DesktopContract, AWindowThatHangsLeavesEachMessageUnansweredAtItsBound) {
  const WindowId hung = world().MakeHung();
  ASSERT_NE(hung, 0u);
  ExpectEachUnansweredAtItsBound(
      world(), hung,
      {
          {"WM_SETTEXT", [](Desktop& d, WindowId w) { return d.SetControlText(w, "C:\\Saved\\Page.html", kHangBound); }},
          {"WM_GETTEXT", [](Desktop& d, WindowId w) { return d.ControlText(w, kHangBound).has_value(); }},
          {"CB_SETCURSEL", [](Desktop& d, WindowId w) { return d.SelectIndex(w, 1, kHangBound); }},
          {"WM_COMMAND", [](Desktop& d, WindowId w) { return d.Command(w, 12, 1, 0, kHangBound); }},
          {"WM_SYSCOMMAND", [](Desktop& d, WindowId w) { return d.HotKey(w, kHangBound); }},
          {"BM_CLICK", [](Desktop& d, WindowId w) { return d.Click(w, kHangBound); }},
      });
}

// Each act would wait for the hung thread without end through the system's plain call
// (ShowWindow, BringWindowToTop, EnableWindow); here each gives up at its bound.
TEST_P(DesktopContract, AWindowThatHangsLeavesEachActUnansweredAtItsBound) {
  const WindowId hung = world().MakeHung();
  ASSERT_NE(hung, 0u);
  ExpectEachUnansweredAtItsBound(
      world(), hung,
      {
          {"ShowWindow SW_RESTORE", [](Desktop& d, WindowId w) { return d.Restore(w, kHangBound); }},
          {"SetForegroundWindow and the raise", [](Desktop& d, WindowId w) { return d.SetForeground(w, kHangBound); }},
          {"EnableWindow", [](Desktop& d, WindowId w) { return d.Enable(w, false, kHangBound); }},
      });
}

// Input.

TEST_P(DesktopContract, KeysAndTheLeftButtonSentShowAsDownUntilSentUp) {
  const Frame f = MakeFrame(world());
  world().ReadyForInput(f.panel);
  for (const InputKey key : {InputKey::Control, InputKey::S, InputKey::LeftButton}) {
    ASSERT_FALSE(desktop().IsKeyDown(key)) << static_cast<int>(key);
  }
  desktop().SendInput(InputKey::Control, false);
  desktop().SendInput(InputKey::S, false);
  EXPECT_TRUE(world().Eventually(
      [&] { return desktop().IsKeyDown(InputKey::Control) && desktop().IsKeyDown(InputKey::S); }));
  EXPECT_FALSE(desktop().IsKeyDown(InputKey::LeftButton));
  desktop().SendInput(InputKey::S, true);
  EXPECT_TRUE(world().Eventually([&] { return !desktop().IsKeyDown(InputKey::S); }));
  EXPECT_TRUE(desktop().IsKeyDown(InputKey::Control)) << "Ctrl is down until it is sent up";
  desktop().SendInput(InputKey::Control, true);
  EXPECT_TRUE(world().Eventually([&] { return !desktop().IsKeyDown(InputKey::Control); }));

  desktop().SendInput(InputKey::LeftButton, false);
  EXPECT_TRUE(world().Eventually([&] { return desktop().IsKeyDown(InputKey::LeftButton); }));
  desktop().SendInput(InputKey::LeftButton, true);
  EXPECT_TRUE(world().Eventually([&] { return !desktop().IsKeyDown(InputKey::LeftButton); }));
}

}  // namespace
}  // namespace kembro
