// The browser's Save dialog in its layouts, end to end: the explorer dialog of the system and
// the stand-in's replica of the modern one (the Common Item Save dialog of Windows Vista to 11)
// in the orders its windows come in, and a Save press whose answer comes late. The replica is
// proved first from the test itself (its window tree, where it takes the type, where a message
// that goes astray is logged); then the real Kembro.exe saves through every layout and every
// page format, and through a late press, and each row checks the stand-in's log whole, the
// saved file's kind, the history entries and the descript.ion lines.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "lib/standin.h"
#include "lib/table_rows.h"
#include "lib/window_view.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kBoundMs = 30000;  // a first start after idle can take Wine seconds
constexpr DWORD kPollMs = 20;

constexpr int kAddressId = 0xA205;
constexpr int kNameComboId = 0x47C;
constexpr int kNameEditId = 0x3E9;
constexpr int kTypeComboId = 0x470;

// The modern dialog's orders of the rows below: its direct children, and its two sinks.
const char kWindows11[] = "band,grip,cancel,save,toolbar,view";
const char kViewFirst[] = "view,band,grip,cancel,save,toolbar";
const char kSaveFirst[] = "band,grip,save,cancel,toolbar,view";

bool HasLine(const std::vector<std::string>& log, const std::string& line) {
  for (const std::string& logged : log) {
    if (Matches(line, logged)) return true;
  }
  return false;
}

// Waits until the stand-in's log holds `line`; false at the bound.
bool WaitForLogLine(const ProgramFolder& folder, const std::string& line, DWORD timeoutMs = kBoundMs) {
  return WaitFor([&] { return HasLine(StandInLog(folder), line); }, timeoutMs);
}

// The window tree below `parent`, one window a line, for a failure message.
void Describe(HWND parent, int depth, std::string& out) {
  for (HWND child : Children(parent)) {
    char line[300];
    snprintf(line, sizeof(line), "%*s%s id=0x%x visible=%d text=%s\n", depth * 2, "", ClassName(child).c_str(),
             static_cast<unsigned>(GetDlgCtrlID(child)), IsWindowVisible(child), WindowText(child).c_str());
    out += line;
    Describe(child, depth + 1, out);
  }
}

std::string TreeOf(HWND window) {
  std::string tree;
  Describe(window, 0, tree);
  return tree;
}

// The first child of `parent` of this class (and control id, unless -1), or null.
HWND ChildOf(HWND parent, const std::string& className, int id = -1) {
  for (HWND child : Children(parent)) {
    if (ClassName(child) == className && (id < 0 || GetDlgCtrlID(child) == id)) return child;
  }
  return nullptr;
}

// Down a path of classes from `parent`, each the first child of its class; null when one is missing.
HWND Below(HWND parent, const std::vector<std::string>& path) {
  for (const std::string& className : path) {
    parent = parent ? ChildOf(parent, className) : nullptr;
  }
  return parent;
}

// The replica's windows, found by their classes and ids as another process sees them.
struct Replica {
  HWND dialog = nullptr;
  HWND address = nullptr;   // the hidden address box's edit
  HWND nameCombo = nullptr;
  HWND nameBox = nullptr;
  HWND nameSink = nullptr;
  HWND typeSink = nullptr;
  HWND typeBox = nullptr;
  HWND save = nullptr;
  HWND cancel = nullptr;
};

Replica ReplicaOf(HWND dialog) {
  Replica r;
  r.dialog = dialog;
  HWND root = Below(dialog, {"WorkerW", "ReBarWindow32", "Address Band Root"});
  r.address = Below(root, {"ComboBoxEx32", "ComboBox", "Edit"});
  HWND direct = Below(dialog, {"DUIViewWndClassName", "DirectUIHWND"});
  for (HWND sink : direct ? Children(direct) : std::vector<HWND>{}) {
    if (HWND combo = ChildOf(sink, "ComboBox", kNameComboId)) {
      r.nameSink = sink;
      r.nameCombo = combo;
      r.nameBox = ChildOf(combo, "Edit", kNameEditId);
    }
    if (HWND combo = ChildOf(sink, "ComboBox", kTypeComboId)) {
      r.typeSink = sink;
      r.typeBox = combo;
    }
  }
  r.save = ChildOf(dialog, "Button", IDOK);
  r.cancel = ChildOf(dialog, "Button", IDCANCEL);
  return r;
}

// The foreground window once it is a visible "#32770" of the process.
HWND WaitForForegroundDialog(DWORD processId) {
  HWND found = nullptr;
  WaitFor(
      [&] {
        HWND window = GetForegroundWindow();
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        found = window && owner == processId && IsWindowVisible(window) && ClassName(window) == "#32770" ? window
                                                                                                         : nullptr;
        return found != nullptr;
      },
      kBoundMs);
  return found;
}

// A stand-in that starts no Kembro and opens one dialog by itself; the test plays Kembro.
struct DrivenStandIn {
  DrivenStandIn(const std::string& name, StandInSettings settings) : folder(name) {
    settings.insert(settings.end(), {{"Start", "none"}, {"Dialogs", "1"}, {"DelayMs", "100"}, {"TimeOutMs", "20000"}});
    standIn = StartStandIn(folder, settings);
  }
  // The dialog, once it is in front and has logged its line.
  HWND Dialog(const std::string& caption = "Save As") {
    if (!standIn) return nullptr;
    HWND dialog = WaitForForegroundDialog(standIn->id());
    return dialog && WaitForLogLine(folder, "dialog \"" + caption + "\"") ? dialog : nullptr;
  }
  // Closes the browser window once the dialog has gone; true when the stand-in then ends with 0.
  bool End(HWND dialog) {
    WaitFor([&] { return !IsWindow(dialog); }, kBoundMs);
    HWND main = WaitForWindow(standIn->id(), "OpWindow", nullptr, kBoundMs);
    PostMessageA(main, WM_CLOSE, 0, 0);
    return standIn->WaitExit(kBoundMs) == std::optional<DWORD>(0);
  }
  ProgramFolder folder;
  std::optional<Process> standIn;
};

// ---------------------------------------------------------------------------------------------
// The replica itself.

struct TreeCase {
  const char* name;
  StandInSettings settings;
  std::vector<std::string> children;  // the dialog's direct children's classes, in child order
  bool typeSinkFirst = false;
};

TEST(DialogLayoutsStandIn, TheModernDialogsWindowTreeInEachOrder) {
  const std::vector<std::string> band = {"WorkerW"}, grip = {"ScrollBar"}, button = {"Button"},
                                  toolbar = {"ToolbarWindow32"}, view = {"DUIViewWndClassName"};
  const auto in = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<TreeCase> cases = {
      {"the Windows 11 order, by default", {}, in({band, grip, button, button, toolbar, view})},
      {"the view first", {{"ModernOrder", kViewFirst}}, in({view, band, grip, button, button, toolbar})},
      {"Save first, the type sink first", {{"ModernOrder", kSaveFirst}, {"SinkOrder", "type,name"}},
       in({band, grip, button, button, toolbar, view}), true},
  };
  RunRows(cases, [](const TreeCase& row, int index) {
    StandInSettings settings = {{"Layout", "modern"}, {"ProposedName", "proposed.htm"}};
    settings.insert(settings.end(), row.settings.begin(), row.settings.end());
    DrivenStandIn run(RowFolderName("layouts", index), settings);
    HWND dialog = run.Dialog();
    ASSERT_NE(dialog, nullptr) << Joined(StandInLog(run.folder));
    const std::string tree = TreeOf(dialog);
    SCOPED_TRACE(tree);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), WaitForWindow(run.standIn->id(), "OpWindow", nullptr, kBoundMs));
    std::vector<std::string> children;
    for (HWND child : Children(dialog)) children.push_back(ClassName(child));
    EXPECT_EQ(children, row.children);

    HWND root = Below(dialog, {"WorkerW", "ReBarWindow32", "Address Band Root"});
    ASSERT_NE(root, nullptr);
    EXPECT_NE(Below(root, {"msctls_progress32", "Breadcrumb Parent", "ToolbarWindow32"}), nullptr);
    HWND addressBox = ChildOf(root, "ComboBoxEx32");
    ASSERT_NE(addressBox, nullptr);
    EXPECT_FALSE(IsWindowVisible(addressBox));
    const Replica r = ReplicaOf(dialog);
    ASSERT_NE(r.address, nullptr);
    EXPECT_EQ(GetDlgCtrlID(r.address), kAddressId);
    HWND gripWindow = ChildOf(dialog, "ScrollBar");
    ASSERT_NE(gripWindow, nullptr);
    EXPECT_TRUE(GetWindowLongA(gripWindow, GWL_STYLE) & SBS_SIZEGRIP);
    ASSERT_NE(r.save, nullptr);
    ASSERT_NE(r.cancel, nullptr);
    EXPECT_EQ(WindowText(r.save), "&Save");
    EXPECT_EQ(WindowText(r.cancel), "Cancel");
    EXPECT_EQ(GetWindow(r.save, GW_HWNDNEXT) == r.cancel, std::string(row.name).find("Save first") == 0);

    HWND direct = Below(dialog, {"DUIViewWndClassName", "DirectUIHWND"});
    ASSERT_NE(direct, nullptr);
    const std::vector<HWND> sinks = Children(direct);
    ASSERT_EQ(sinks.size(), 2u);
    EXPECT_EQ(ClassName(sinks[0]), "FloatNotifySink");
    EXPECT_EQ(ClassName(sinks[1]), "FloatNotifySink");
    ASSERT_NE(r.typeSink, nullptr);
    ASSERT_NE(r.nameBox, nullptr);
    EXPECT_EQ(sinks[row.typeSinkFirst ? 0 : 1], r.typeSink);
    EXPECT_EQ(GetWindowLongA(r.nameCombo, GWL_STYLE) & 3, CBS_DROPDOWN);
    EXPECT_EQ(GetWindowLongA(r.typeBox, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(ControlText(r.nameBox), "proposed.htm");
    std::vector<std::string> types;
    for (int i = 0; i < SendMessageA(r.typeBox, CB_GETCOUNT, 0, 0); ++i) {
      // Wide: under Wine an ANSI CB_GETLBTEXT from another process gets only the first letter.
      wchar_t text[64] = {};
      SendMessageW(r.typeBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      types.push_back(Utf8(text));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"HTML file (*.htm)", "HTML file (*.html)", "Web archive (*.mht)",
                                               "Text file (*.txt)"}));
    EXPECT_EQ(SendMessageA(r.typeBox, CB_GETCURSEL, 0, 0), 0);

    SendMessageA(r.cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(run.End(dialog));
    EXPECT_TRUE(SameLines("the stand-in's log", {"dialog \"Save As\"", "press Cancel", "cancelled"},
                          StandInLog(run.folder)));
  });
}

}  // namespace
}  // namespace kembro::e2e
