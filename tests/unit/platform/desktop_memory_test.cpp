#include "fakes/memory_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_contract.h"
#include "support/desktop_world.h"
#include "support/window_text_cuts.h"

namespace kembro {
namespace {

using testing_support::DesktopWorld;
using Opens = MemoryDesktop::Opens;

constexpr uint32_t kBound = 1000;  // for each message

// The contract's windows laid out in the fake, all of this process; nothing waits, so what
// the contract looks for eventually holds at once or never.
class MemoryDesktopUnderTest : public DesktopUnderTest {
 public:
  Desktop& desktop() override { return world_.desktop; }
  WindowId Make(const WindowToMake& wanted) override {
    return world_.desktop.AddWindow({.className = wanted.className,
                                     .text = wanted.text,
                                     .process = world_.desktop.OwnProcessId(),
                                     .parent = wanted.parent,
                                     .visible = wanted.visible,
                                     .minimized = wanted.minimized,
                                     .controlId = wanted.controlId});
  }
  void Destroy(WindowId window) override { world_.desktop.Destroy(window); }
  WindowId MakeHung() override {
    return world_.desktop.AddWindow({.className = "KembroHung", .text = "hangs",
                                     .process = world_.desktop.OwnProcessId(), .hangs = true});
  }
  std::string TextOf(WindowId window) override { return world_.desktop.TextOf(window); }
  bool IsEnabled(WindowId window) override { return world_.desktop.IsEnabled(window); }
  void ReadyForInput(WindowId) override {}
  uint32_t Ticks() override { return world_.clock.TickCount(); }
  bool Eventually(const std::function<bool()>& holds) override { return holds(); }

 private:
  DesktopWorld world_;
};

std::unique_ptr<DesktopUnderTest> MakeMemoryDesktop() { return std::make_unique<MemoryDesktopUnderTest>(); }

INSTANTIATE_TEST_SUITE_P(Memory, DesktopContract,
                         testing::Values(DesktopImplementation{"Memory", &MakeMemoryDesktop}),
                         DesktopImplementationName);

TEST(MemoryDesktop, WritesEveryActInTheSharedWords) {
  DesktopWorld world;
  MemoryDesktop& d = world.desktop;
  d.AddBrowser({});
  const WindowId dialog = d.ScheduleDialog(Opens::Now, {});
  const WindowId name = d.ControlOf(dialog, MemoryDesktop::kNameBoxId);
  const WindowId type = d.ControlOf(dialog, MemoryDesktop::kTypeBoxId);
  const WindowId label = d.FindChild(dialog, "Static");
  struct Case {
    std::function<void()> act;
    std::string line;
  };
  const Case cases[] = {
      {[&] { d.SelectIndex(type, 2, kBound); }, "select 2"},
      {[&] { d.Command(dialog, MemoryDesktop::kTypeBoxId, 1, type, kBound); }, "notify selchange"},
      {[&] { d.Command(dialog, MemoryDesktop::kTypeBoxId, 9, type, kBound); }, "notify selendok"},
      {[&] { d.Command(dialog, 1, 0, 0, kBound); }, "command 1 0"},
      {[&] { d.SetControlText(name, "a b", kBound); }, "name \"a b\""},
      {[&] { d.SetControlText(label, "x", kBound); }, "text 0 \"x\""},
      {[&] { d.HotKey(dialog, kBound); }, "hotkey"},
      {[&] { d.Enable(dialog, false, kBound); }, "disable"},
      {[&] { d.Enable(dialog, true, kBound); }, "enable"},
      {[&] { d.SendInput(InputKey::Control, false); }, "key ctrl down"},
      {[&] { d.SendInput(InputKey::S, true); }, "key s up"},
      {[&] { d.SendInput(InputKey::LeftButton, false); }, "mouse left down"},
      {[&] { d.Restore(d.Browser(), kBound); }, "restore"},
      {[&] { d.SetForeground(d.Browser(), kBound); }, "foreground"},
      {[&] { world.clock.Sleep(30); }, "sleep 30"},
      {[&] { d.Click(d.ControlOf(dialog, MemoryDesktop::kCancelId), kBound); }, "press Cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    world.transcript.Clear();
    c.act();
    EXPECT_EQ(world.transcript.Lines(), std::vector<std::string>{c.line});
  }
  // Reading writes nothing; acts on "no window" reach nobody.
  world.transcript.Clear();
  d.Text(d.Browser());
  d.ControlText(0, kBound);
  d.SetControlText(0, "lost", kBound);
  d.Click(0, kBound);
  EXPECT_TRUE(world.transcript.Lines().empty());
}

TEST(MemoryDesktop, ASaveDialogSavesAtTheTypedPathAndHandsTheForegroundBack) {
  DesktopWorld world;
  MemoryDesktop& d = world.desktop;
  world.fs.AddFolder("C:\\S");
  const WindowId browser = d.AddBrowser({});
  MemoryDesktop::DialogSetup setup;
  setup.proposedName = "page.htm";
  setup.typeChange = MemoryDesktop::TypeChange::Replace;
  const WindowId dialog = d.ScheduleDialog(Opens::Now, setup);
  d.ScheduleDialog(Opens::AfterSavePress, {}, 100);
  EXPECT_EQ(d.Foreground(), dialog);
  EXPECT_EQ(d.TopLevelWindows().front(), dialog);

  const WindowId type = d.ControlOf(dialog, MemoryDesktop::kTypeBoxId);
  const WindowId name = d.ControlOf(dialog, MemoryDesktop::kNameBoxId);
  d.SelectIndex(type, 2, kBound);
  d.Command(dialog, MemoryDesktop::kTypeBoxId, 1, type, kBound);
  EXPECT_EQ(d.ControlText(name, kBound), "page.mht");  // the type's extension replaced the name's

  d.SetControlText(name, "C:\\S\\page.mht", kBound);
  const WindowId first = d.FindChild(dialog, "Button");
  EXPECT_EQ(d.Text(first), "Read only");
  d.Click(d.NextWindow(first), kBound);
  ASSERT_EQ(d.Saves().size(), 1u);
  EXPECT_EQ(d.Saves()[0].path, "C:\\S\\page.mht");
  EXPECT_EQ(d.Saves()[0].typeIndex, 2);
  EXPECT_TRUE(d.Saves()[0].written);
  EXPECT_EQ(world.fs.ReadWhole("C:\\S\\page.mht"), "saved by the browser as type .mht");
  EXPECT_FALSE(d.IsOpen(dialog));
  EXPECT_FALSE(d.IsWindow(dialog));  // a closed window reads as none, and is no failure
  EXPECT_EQ(d.Foreground(), browser);

  // The next dialog waits for its time after the press.
  world.clock.Advance(99);
  EXPECT_EQ(d.Foreground(), browser);
  world.clock.Advance(1);
  EXPECT_NE(d.Foreground(), browser);
  EXPECT_EQ(d.ClassName(d.Foreground()), "#32770");
}

// The modern dialog behaves as its real controls do: the dialog ignores a notification from a
// list that is not its child, the list's sink takes the type, the name's combo box empties its
// edit box on a selection, and Save does nothing without a name.
TEST(MemoryDesktop, TheModernDialogTakesItsTypeOnlyFromTheListsOwnParent) {
  DesktopWorld world;
  MemoryDesktop& d = world.desktop;
  world.fs.AddFolder("C:\\S");
  d.AddBrowser({});
  MemoryDesktop::DialogSetup setup;
  setup.layout = MemoryDesktop::Layout::Modern;
  setup.proposedName = "page";
  const WindowId dialog = d.ScheduleDialog(Opens::Now, setup);
  WindowId name = 0, type = 0, nameCombo = 0, save = 0;
  for (WindowId w : d.Descendants(dialog)) {
    if (d.ControlId(w) == 1001) name = w;
    if (d.ControlId(w) == 0x470) type = w;
    if (d.ControlId(w) == 0x47C) nameCombo = w;
    if (d.ClassName(w) == "Button" && d.ControlId(w) == MemoryDesktop::kSaveId) save = w;
  }
  ASSERT_NE(name, 0u);
  ASSERT_NE(type, 0u);
  EXPECT_EQ(d.Parent(name), nameCombo);
  EXPECT_EQ(d.ClassName(d.Parent(type)), "FloatNotifySink");
  EXPECT_EQ(d.Parent(dialog), 0u);

  world.transcript.Clear();
  d.SelectIndex(type, 2, kBound);
  d.Command(dialog, 0x470, 1, type, kBound);
  d.SetControlText(name, "", kBound);
  d.Click(save, kBound);
  ASSERT_EQ(d.Saves().size(), 1u);
  EXPECT_EQ(d.Saves()[0].typeIndex, -1) << "the dialog's own notification takes no type";
  EXPECT_FALSE(d.Saves()[0].written);
  EXPECT_TRUE(d.IsOpen(dialog)) << "Save without a name does nothing";

  d.Command(d.Parent(type), 0x470, 1, type, kBound);
  d.SelectIndex(nameCombo, 0, kBound);
  EXPECT_EQ(d.TextOf(name), "");
  d.SetControlText(name, "C:\\S\\page.mht", kBound);
  d.Click(save, kBound);
  ASSERT_EQ(d.Saves().size(), 2u);
  EXPECT_EQ(d.Saves()[1].typeIndex, 2);
  EXPECT_EQ(world.fs.ReadWhole("C:\\S\\page.mht"), "saved by the browser as type .mht");
  EXPECT_FALSE(d.IsOpen(dialog));
  EXPECT_EQ(world.transcript.Lines(),
            (std::vector<std::string>{"select 2", "notify selchange", "name \"\"", "press Save", "sink selchange",
                                      "select 0 at ComboBox 0x47c", "name \"C:\\S\\page.mht\"", "press Save"}));
}

TEST(MemoryDesktop, AHungDialogAnswersNoMessageFromItsHangOnAndEachTakesItsWholeBound) {
  using Hang = MemoryDesktop::Hang;
  struct Case {
    const char* name;
    Hang hang;
    int hangAt;
    std::vector<std::string> expected;  // after the same five messages
  };
  const Case cases[] = {
      {"reading the name box", Hang::ReadName, 1,
       {"hang read name", "hang name \"C:\\S\\a.html\"", "hang select 1", "hang notify selchange", "hang press Save"}},
      {"typing into the name box", Hang::SetName, 1,
       {"hang name \"C:\\S\\a.html\"", "hang select 1", "hang notify selchange", "hang press Save"}},
      {"choosing the type", Hang::SelectType, 1,
       {"name \"C:\\S\\a.html\"", "hang select 1", "hang notify selchange", "hang press Save"}},
      {"the Save press", Hang::PressSave, 1,
       {"name \"C:\\S\\a.html\"", "select 1", "notify selchange", "hang press Save"}},
      {"the second name typed, not the first", Hang::SetName, 2,
       {"name \"C:\\S\\a.html\"", "select 1", "notify selchange", "press Save"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    MemoryDesktop& d = world.desktop;
    world.fs.AddFolder("C:\\S");
    d.AddBrowser({});
    MemoryDesktop::DialogSetup setup;
    setup.proposedName = "a.htm";
    setup.hang = c.hang;
    setup.hangAt = c.hangAt;
    const WindowId dialog = d.ScheduleDialog(Opens::Now, setup);
    const WindowId name = d.ControlOf(dialog, MemoryDesktop::kNameBoxId);
    const WindowId type = d.ControlOf(dialog, MemoryDesktop::kTypeBoxId);
    const WindowId save = d.ControlOf(dialog, MemoryDesktop::kSaveId);

    const uint32_t start = world.clock.TickCount();
    const std::optional<std::string> read = d.ControlText(name, 700);
    const bool typed = d.SetControlText(name, "C:\\S\\a.html", 700);
    const bool selected = d.SelectIndex(type, 1, 700);
    const bool notified = d.Command(dialog, MemoryDesktop::kTypeBoxId, 1, type, 700);
    const bool pressed = d.Click(save, 700);
    const std::vector<bool> answered = {read.has_value(), typed, selected, notified, pressed};

    std::vector<std::string> lines = world.transcript.Lines();
    EXPECT_EQ(lines, c.expected);
    size_t hung = 0;
    for (const std::string& line : lines) hung += line.rfind("hang ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(std::count(answered.begin(), answered.end(), false), static_cast<std::ptrdiff_t>(hung));
    EXPECT_EQ(world.clock.TickCount() - start, 700u * hung) << "each unanswered message takes its bound";
    EXPECT_EQ(world.clock.Slept(), 0u) << "and sleeps none of it";
    // A press that hangs saves nothing and leaves the dialog open.
    EXPECT_EQ(d.IsOpen(dialog), !pressed);
    EXPECT_EQ(world.fs.IsFile("C:\\S\\a.html"), pressed);
  }
}

// EnableWindow on a dialog, and the restore and the raise of the browser's main window, hang
// as messages do: the act at the hang and every later one to that window go unanswered, each
// taking its whole bound, and what they would have done is not done.
TEST(MemoryDesktop, AHungWindowLeavesItsActsUnansweredAtTheirBounds) {
  using Hang = MemoryDesktop::Hang;
  struct Case {
    const char* name;
    Hang dialogHang = Hang::None;
    int hangAt = 1;
    Hang browserHang = Hang::None;
    std::vector<std::string> expected;  // after the same four acts
    bool restored;
    bool inFront;
  };
  const Case cases[] = {
      {.name = "the dialog at its disable", .dialogHang = Hang::Enable,
       .expected = {"hang disable", "hang enable", "restore", "foreground"}, .restored = true, .inFront = true},
      {.name = "the dialog at its enable", .dialogHang = Hang::Enable, .hangAt = 2,
       .expected = {"disable", "hang enable", "restore", "foreground"}, .restored = true, .inFront = true},
      {.name = "the browser at its restore", .browserHang = Hang::Restore,
       .expected = {"disable", "enable", "hang restore", "hang foreground"}, .restored = false, .inFront = false},
      {.name = "the browser at its raise", .browserHang = Hang::Foreground,
       .expected = {"disable", "enable", "restore", "hang foreground"}, .restored = true, .inFront = false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    MemoryDesktop& d = world.desktop;
    const WindowId browser = d.AddBrowser({.foreground = false, .minimized = true, .hang = c.browserHang});
    MemoryDesktop::DialogSetup setup;
    setup.hang = c.dialogHang;
    setup.hangAt = c.hangAt;
    setup.takesForeground = false;
    const WindowId dialog = d.ScheduleDialog(Opens::Now, setup);
    const WindowId other = d.AddWindow({"Notepad", "Notes", 50});
    d.MakeForeground(other);

    const uint32_t start = world.clock.TickCount();
    const std::vector<bool> answered = {d.Enable(dialog, false, 700), d.Enable(dialog, true, 700),
                                        d.Restore(browser, 700), d.SetForeground(browser, 700)};
    const std::vector<std::string>& lines = world.transcript.Lines();
    EXPECT_EQ(lines, c.expected);
    for (size_t i = 0; i < answered.size() && i < lines.size(); ++i) {
      EXPECT_EQ(answered[i], lines[i].rfind("hang ", 0) != 0) << lines[i];
    }
    const auto hung = std::count(answered.begin(), answered.end(), false);
    EXPECT_EQ(world.clock.TickCount() - start, 700u * hung) << "each unanswered act takes its bound";
    EXPECT_EQ(world.clock.Slept(), 0u) << "and sleeps none of it";
    EXPECT_EQ(d.IsMinimized(browser), !c.restored);
    EXPECT_EQ(d.Foreground() == browser, c.inFront);
  }
}

TEST(MemoryDesktop, ADialogThatWritesNothingStillClosesAsConfirmed) {
  DesktopWorld world;
  MemoryDesktop& d = world.desktop;
  world.fs.AddFolder("C:\\S");
  const WindowId browser = d.AddBrowser({});
  MemoryDesktop::DialogSetup setup;
  setup.writesOnSave = false;
  const WindowId dialog = d.ScheduleDialog(Opens::Now, setup);
  d.SetControlText(d.ControlOf(dialog, MemoryDesktop::kNameBoxId), "C:\\S\\a.html", kBound);
  EXPECT_TRUE(d.Click(d.ControlOf(dialog, MemoryDesktop::kSaveId), kBound));
  ASSERT_EQ(d.Saves().size(), 1u);
  EXPECT_FALSE(d.Saves()[0].written);
  EXPECT_FALSE(world.fs.Exists("C:\\S\\a.html"));
  EXPECT_FALSE(d.IsOpen(dialog));
  EXPECT_EQ(d.Foreground(), browser);
}

TEST(MemoryDesktop, OpensDialogsOnCtrlSAndOnCtrlClickOnly) {
  DesktopWorld world;
  MemoryDesktop& d = world.desktop;
  const WindowId browser = d.AddBrowser({});
  d.ScheduleDialog(Opens::OnCtrlS, {});
  d.SendInput(InputKey::S, false);  // S without Ctrl
  d.SendInput(InputKey::S, true);
  d.SendInput(InputKey::LeftButton, false);
  EXPECT_EQ(d.Foreground(), browser);
  d.HoldKey(InputKey::Control, true);
  EXPECT_TRUE(d.IsKeyDown(InputKey::Control));
  d.SendInput(InputKey::S, false);
  EXPECT_NE(d.Foreground(), browser);
}

// Class names are read as through the system's buffer of 256 UTF-16 units (the contract reads
// texts; the system registers no class name longer than that buffer, so only the fake shows
// the cut of one).
TEST(MemoryDesktop, ReadsClassNamesCutToTheBufferInUtf16Units) {
  for (const WindowTextCut& row : WindowTextCuts()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CutToWindowTextBuffer(row.text), row.read);
    DesktopWorld world;
    MemoryDesktop& d = world.desktop;
    const WindowId window = d.AddWindow({.className = row.text, .text = row.text});
    EXPECT_EQ(d.ClassName(window), row.read);
  }
}

TEST(MemoryDesktop, FailsLoudlyOnAWindowNeverMade) {
  DesktopWorld world;
  std::vector<std::string> failures;
  world.desktop.SetFailureHandler([&](const std::string& what) { failures.push_back(what); });
  world.desktop.AddBrowser({});
  EXPECT_EQ(world.desktop.ClassName(0x7777), "");
  world.desktop.SetControlText(0x7777, "x", kBound);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("ClassName(0x7777)"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("OpWindow \"Page - Opera\""), std::string::npos) << failures[0];  // the state
  EXPECT_TRUE(world.transcript.Lines().empty());
}

TEST(MemoryDesktop, BringsAWindowToTheFrontLateOrNever) {
  DesktopWorld world;
  MemoryDesktop& d = world.desktop;
  const WindowId browser = d.AddBrowser({.foreground = false});
  d.DelayForeground(browser, 300);
  d.SetForeground(browser, kBound);
  world.clock.Advance(299);
  EXPECT_NE(d.Foreground(), browser);
  world.clock.Advance(1);
  EXPECT_EQ(d.Foreground(), browser);
}

}  // namespace
}  // namespace kembro
