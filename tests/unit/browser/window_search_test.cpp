#include "browser/window_search.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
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

// A dialog's window tree written as lines "<depth> <class> [<id>] [= <name>]": depth 1 is a
// direct child; a name marks the window a row expects.
struct Tree {
  std::vector<DialogWindow> windows;
  std::map<std::string, WindowId> named;
};

constexpr WindowId kDialog = 0x10;

Tree Parse(const std::vector<std::string>& lines) {
  Tree tree;
  std::vector<WindowId> parents = {kDialog};
  WindowId next = 0x100;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    size_t depth = 0;
    in >> depth;
    std::string rest;
    std::getline(in, rest);
    std::string name;
    if (const size_t eq = rest.find(" = "); eq != std::string::npos) {
      name = rest.substr(eq + 3);
      rest = rest.substr(0, eq);
    }
    int id = 0;
    // The class may hold blanks ("Address Band Root"); an id is a last word in hex.
    if (const size_t blank = rest.rfind(' '); blank != std::string::npos && rest.compare(blank + 1, 2, "0x") == 0) {
      id = std::stoi(rest.substr(blank + 1), nullptr, 16);
      rest = rest.substr(0, blank);
    }
    rest.erase(0, rest.find_first_not_of(' '));
    parents.resize(depth);
    const WindowId window = next;
    next += 0x10;
    tree.windows.push_back({window, parents.back(), rest, id});
    parents.push_back(window);
    if (!name.empty()) tree.named[name] = window;
  }
  return tree;
}

// The Common Item Save dialog's parts, as public dumps of Windows 10 and 11 show them.
const std::vector<std::string> kBand = {
    "1 WorkerW",          "2 ReBarWindow32",      "3 Address Band Root",  "4 msctls_progress32",
    "5 Breadcrumb Parent", "6 ToolbarWindow32",   "4 ComboBoxEx32",       "5 ComboBox",
    "6 Edit 0xa205"};
const std::vector<std::string> kNameSink = {"3 FloatNotifySink", "4 ComboBox 0x47c", "5 Edit 0x3e9 = name"};
const std::vector<std::string> kTypeSink = {"3 FloatNotifySink", "4 ComboBox 0x470 = type"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<std::string> View(bool typeFirst) {
  return Join({{"1 DUIViewWndClassName", "2 DirectUIHWND"}, typeFirst ? kTypeSink : kNameSink,
               typeFirst ? kNameSink : kTypeSink});
}

struct LayoutCase {
  const char* name;
  std::vector<std::string> tree;
  // Expected, by name in the tree; empty: none found.
  std::string nameBox, typeList, save;
};

TEST(ChooseDialogControls, TakesEachControlByWhatItIsOnEveryLayout) {
  const std::vector<std::string> buttons = {"1 Button 0x2", "1 Button 0x1 = save"};
  const std::vector<std::string> saveFirst = {"1 Button 0x1 = save", "1 Button 0x2"};
  const LayoutCase cases[] = {
      {"Wine's explorer dialog (a toolbar of id 1 after Save)",
       {"1 Static 0x443", "1 ComboBox 0x471", "1 SHELLDLL_DefView 0x461", "2 SysListView32 0x1",
        "1 Static 0x442", "1 ComboBoxEx32 0x47c", "2 ComboBox 0x47c", "3 Edit 0x47c = name", "1 Static 0x441",
        "1 ComboBox 0x470 = type", "1 Button 0x410", "1 Button 0x1 = save", "1 Button 0x2", "1 Button 0x40e",
        "1 ToolbarWindow32 0x1", "1 #32770"},
       "name", "type", "save"},
      {"an explorer template whose name box is a plain combo box",
       {"1 ComboBox 0x47c", "2 Edit 0x3e9 = name", "1 ComboBox 0x470 = type", "1 Button 0x410",
        "1 Button 0x1 = save"},
       "name", "type", "save"},
      {"the plain template: an edit box of its own",
       {"1 Edit 0x480 = name", "1 ComboBox 0x470 = type", "1 Button 0x1 = save"}, "name", "type", "save"},
      {"Windows 11's order", Join({kBand, {"1 ScrollBar"}, buttons, {"1 ToolbarWindow32"}, View(false)}), "name",
       "type", "save"},
      {"the view before the address band", Join({View(false), kBand, {"1 ScrollBar"}, buttons}), "name", "type",
       "save"},
      {"Save before Cancel", Join({kBand, {"1 ScrollBar"}, saveFirst, {"1 ToolbarWindow32"}, View(false)}), "name",
       "type", "save"},
      {"the type's sink first", Join({kBand, buttons, View(true)}), "name", "type", "save"},
      {"the type's sink first, the view first", Join({View(true), kBand, saveFirst}), "name", "type", "save"},
      {"a search box after the view",
       Join({View(false), {"1 UniversalSearchBand", "2 Edit = search-edit", "2 ComboBox"}, buttons}), "name",
       "type", "save"},
      // No rule of its own matches: the last of each outside the bands, as before.
      {"an unknown layout: the last ones",
       {"1 Edit", "1 ComboBox", "1 Edit = name", "1 ComboBox = type", "1 Button", "1 Button = save"}, "name", "type",
       "save"},
      {"an unknown layout: never a control in a band or a search box",
       {"1 Edit = name", "1 UniversalSearchBand", "2 Edit", "1 ComboBox = type", "1 WorkerW", "2 ComboBox"}, "name",
       "type", ""},
      {"an address band only: nothing to type into", kBand, "", "", ""},
      {"the name's combo box is never the type list", {"1 ComboBox", "2 Edit = name"}, "name", "", ""},
      {"no IDOK button: the window after the first button",
       {"1 Button 0x410", "1 Button 0x3 = save", "1 Button 0x2"}, "", "", "save"},
      {"a toolbar of id 1 is not Save", {"1 ToolbarWindow32 0x1", "1 Button 0x2", "1 Static = save"}, "", "", "save"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Tree tree = Parse(c.tree);
    const auto expected = [&](const std::string& name) -> WindowId {
      return name.empty() ? 0 : tree.named.at(name);
    };
    const DialogControls controls = ChooseDialogControls(tree.windows, kDialog);
    EXPECT_EQ(controls.nameBox, expected(c.nameBox));
    EXPECT_EQ(controls.typeList, expected(c.typeList));
    EXPECT_EQ(ChooseSaveButton(tree.windows, kDialog), expected(c.save));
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
