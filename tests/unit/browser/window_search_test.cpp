#include "browser/window_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/desktop_world.h"

namespace kembro {
namespace {

using testing_support::DesktopWorld;

struct TopWindow {
  std::string className;
  std::string text;
  uint32_t process;
  bool visible = true;
};

struct BrowserCase {
  const char* name;
  std::vector<TopWindow> windows;  // Z order, topmost first
  uint32_t processId;              // TEnumData.ProcessId
  int expected;                    // index of the browser window; -1: none
};

TEST(FindBrowserWindow, TakesTheFirstVisibleTitledBrowserWindowOfTheProcess) {
  const std::string big(300, 'x');
  const BrowserCase cases[] = {
      {"current class", {{"OpWindow", "A - Opera", 7}}, 7, 0},
      {"older class", {{"OperaWindowClass", "A - Opera", 7}}, 7, 0},
      {"both classes: the first delivered wins",
       {{"OperaWindowClass", "B - Opera", 7}, {"OpWindow", "A - Opera", 7}}, 7, 0},
      {"another process is passed over", {{"OpWindow", "X - Opera", 8}, {"OpWindow", "A - Opera", 7}}, 7, 1},
      {"CheckParent off: any process", {{"OpWindow", "X - Opera", 8}, {"OpWindow", "A - Opera", 7}}, 0, 0},
      {"started by another program: none", {{"OpWindow", "X - Opera", 8}}, 7, -1},
      {"empty title passed over", {{"OpWindow", "", 7}, {"OpWindow", "A - Opera", 7}}, 7, 1},
      {"invisible passed over", {{"OpWindow", "H - Opera", 7, false}, {"OpWindow", "A - Opera", 7}}, 7, 1},
      {"letter case differs", {{"operawindowclass", "A", 7}, {"OPWINDOW", "A", 7}}, 7, -1},
      {"class merely begins with OpWindow", {{"OpWindowX", "A", 7}, {"OpWin", "A", 7}}, 7, -1},
      {"other windows first", {{"#32770", "Save", 7}, {"Shell_TrayWnd", "", 7}, {"OpWindow", "A", 7}}, 7, 2},
      {"long texts are read as 255 bytes", {{"OpWindow", big, 7}}, 7, 0},
      {"no windows at all", {}, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    std::vector<WindowId> ids;
    for (const TopWindow& w : c.windows) ids.push_back(world.desktop.AddWindow({w.className, w.text, w.process, 0, w.visible}));
    TEnumData data;
    data.ProcessId = c.processId;
    FindBrowserWindow(world.desktop, data);
    EXPECT_EQ(data.BrowserWindow, c.expected < 0 ? 0 : ids[c.expected]) << world.desktop.State();
    EXPECT_EQ(data.EditBox, 0u);
    EXPECT_EQ(data.PageWindow, 0u);
  }
}

TEST(FindBrowserWindow, StopsAtTheFirstMatchAndKeepsAnEarlierResultWhenNothingMatches) {
  DesktopWorld world;
  const WindowId a = world.desktop.AddWindow({"OpWindow", "A - Opera", 7});
  TEnumData data;
  EXPECT_FALSE(EnumBrowserWindowsProc(world.desktop, a, data));
  EXPECT_EQ(data.BrowserWindow, a);
  const WindowId other = world.desktop.AddWindow({"Notepad", "n", 7});
  EXPECT_TRUE(EnumBrowserWindowsProc(world.desktop, other, data));
  EXPECT_EQ(data.BrowserWindow, a);
}

TEST(GetParentProcessId, IsTheProcessThatStartedThisOne) {
  DesktopWorld world;
  world.desktop.SetProcesses(41, 17);
  EXPECT_EQ(GetParentProcessId(world.desktop), 17u);
  world.desktop.SetProcesses(41, 0);
  EXPECT_EQ(GetParentProcessId(world.desktop), 0u);
}

struct ControlsCase {
  const char* name;
  std::vector<std::pair<int, std::string>> controls;  // depth below the dialog (1 = child), class
  int edit;    // index into controls of the expected EditBox; -1: the earlier value stays
  int combo;
};

TEST(FindDialogControls, KeepsTheLastEditAndComboBoxInEnumerationOrder) {
  const ControlsCase cases[] = {
      {"plain dialog", {{1, "Static"}, {1, "Edit"}, {1, "ComboBox"}, {1, "Button"}}, 1, 2},
      {"two edits, two combos: the later ones", {{1, "Edit"}, {1, "ComboBox"}, {1, "Edit"}, {1, "ComboBox"}}, 2, 3},
      {"nested controls count", {{1, "ComboBoxEx32"}, {2, "ComboBox"}, {3, "Edit"}, {1, "ComboBox"}}, 2, 3},
      {"class names are exact", {{1, "edit"}, {1, "RichEdit"}, {1, "ComboBoxEx32"}}, -1, -1},
      {"no edit: the earlier one stays", {{1, "ComboBox"}}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    const WindowId dialog = world.desktop.AddWindow({"#32770", "Save", 7});
    std::vector<WindowId> parents = {dialog};
    std::vector<WindowId> ids;
    for (const auto& [depth, className] : c.controls) {
      parents.resize(depth);
      ids.push_back(world.desktop.AddWindow({className, "", 7, parents.back()}));
      parents.push_back(ids.back());
    }
    TEnumData data;
    data.EditBox = 0x9990;  // from an earlier dialog
    data.TypeCombo = 0x9991;
    FindDialogControls(world.desktop, dialog, data);
    EXPECT_EQ(data.EditBox, c.edit < 0 ? 0x9990 : ids[c.edit]);
    EXPECT_EQ(data.TypeCombo, c.combo < 0 ? 0x9991 : ids[c.combo]);
  }
}

struct PageCase {
  const char* name;
  std::string title;
  std::vector<std::string> texts;  // the browser window's children, in order
  int expected;                    // -1: none
};

TEST(FindPageWindow, TakesTheFirstDescendantWhoseWholeTextIsTheTitle) {
  const PageCase cases[] = {
      {"exact title", "News", {"tabs", "News", "News"}, 1},
      {"other letter case does not match", "News", {"news", "NEWS"}, -1},
      {"extra characters do not match", "News", {"News ", "News - Opera", "The News"}, -1},
      {"an empty title matches the first window without text", "", {"tabs", "", ""}, 1},
      {"no descendants", "News", {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    const WindowId browser = world.desktop.AddWindow({"OpWindow", c.title + " - Opera", 7});
    std::vector<WindowId> ids;
    for (const std::string& text : c.texts) ids.push_back(world.desktop.AddWindow({"OpWindow", text, 7, browser}));
    TEnumData data;
    data.BrowserWindow = browser;
    data.Title = c.title;
    FindPageWindow(world.desktop, data);
    EXPECT_EQ(data.PageWindow, c.expected < 0 ? 0 : ids[c.expected]);
  }
}

TEST(FindSnapshotWindow, DescendsFourFirstChildrenFromThePageView) {
  DesktopWorld world;
  world.desktop.AddBrowser({"OpWindow", "News", 7});
  TEnumData data;
  data.BrowserWindow = world.desktop.Browser();
  data.Title = "News";
  EXPECT_EQ(FindSnapshotWindow(world.desktop, data), world.desktop.InnermostPageWindow());
  EXPECT_NE(data.PageWindow, 0u);
}

TEST(FindSnapshotWindow, FallsBackToTheBrowserWindowWhenTheDescentFindsNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> chain;  // classes below the page view, each the first child of the one before
    bool titled;                     // the page view carries the title
    bool expectBrowser;
  };
  const Case cases[] = {
      {"three levels only", {"OperaWindowClass", "OpWindow", "OperaWindowClass"}, true, true},
      {"wrong class on the way", {"OperaWindowClass", "OperaWindowClass", "OperaWindowClass", "OperaWindowClass"}, true, true},
      {"the whole chain", {"OperaWindowClass", "OpWindow", "OperaWindowClass", "OperaWindowClass"}, true, false},
      // No page view: the descent starts among the top-level windows and finds no
      // "OperaWindowClass" below the browser window of class "OpWindow".
      {"no page view", {"OperaWindowClass", "OpWindow", "OperaWindowClass", "OperaWindowClass"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    const WindowId browser = world.desktop.AddWindow({"OpWindow", "News - Opera", 7});
    WindowId parent = world.desktop.AddWindow({"OpWindow", c.titled ? "News" : "Other", 7, browser});
    for (const std::string& className : c.chain) parent = world.desktop.AddWindow({className, "", 7, parent});
    TEnumData data;
    data.BrowserWindow = browser;
    data.Title = "News";
    EXPECT_EQ(FindSnapshotWindow(world.desktop, data), c.expectBrowser ? browser : parent);
  }
}

TEST(FindSnapshotWindow, WithoutAPageViewTheDescentBeginsAmongTheTopLevelWindows) {
  // FindWindowExA with a null parent looks at the top-level windows: an older browser window
  // of class "OperaWindowClass" is found there and the descent goes on below it.
  DesktopWorld world;
  const WindowId browser = world.desktop.AddWindow({"OperaWindowClass", "News - Opera", 7});
  WindowId parent = browser;
  for (const char* className : {"OpWindow", "OperaWindowClass", "OperaWindowClass"}) {
    parent = world.desktop.AddWindow({className, "", 7, parent});
  }
  TEnumData data;
  data.BrowserWindow = browser;
  data.Title = "Not there";
  EXPECT_EQ(FindSnapshotWindow(world.desktop, data), parent);
  EXPECT_EQ(data.PageWindow, 0u);
}

}  // namespace
}  // namespace kembro
