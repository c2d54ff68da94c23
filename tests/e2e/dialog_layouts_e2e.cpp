// The browser's Save dialog in its layouts, end to end: the explorer dialog of the system and
// the stand-in's replica of the modern one (the Common Item Save dialog of Windows Vista to 11)
// in the orders its windows come in, and a Save press whose answer comes late. The replica is
// proved first from the test itself (its window tree, where it takes the type, where a message
// that goes astray is logged); then the real Kembro.exe saves through every layout and every
// page format, and through a late press, and each row checks the stand-in's log whole, the
// saved file's kind, the history entries and the descript.ion lines.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/dialogs.h"
#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "lib/record_files.h"
#include "lib/standin.h"
#include "lib/system_texts.h"
#include "lib/table_rows.h"
#include "lib/wide_files.h"
#include "lib/window_view.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro::e2e {
namespace {

constexpr int kAddressId = 0xA205;
constexpr int kNameComboId = 0x47C;
constexpr int kNameEditId = 0x3E9;
constexpr int kTypeComboId = 0x470;
// The replica's Save press as the stand-in logs it: the replica names its buttons itself, in
// English ("&Save", "Cancel"), whatever the system's language.
const std::string kReplicaPressSave = "press Save";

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
  bool saveFirst = false;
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
       in({band, grip, button, button, toolbar, view}), true, true},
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
    EXPECT_EQ(GetWindow(row.saveFirst ? r.save : r.cancel, GW_HWNDNEXT), row.saveFirst ? r.cancel : r.save);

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

// The messages with which Kembro selects a type: CB_SETCURSEL to the type box, then its two
// notifications, as the type box would send them, to `to`.
void Select(const Replica& r, int index, HWND to) {
  SendMessageA(r.typeBox, CB_SETCURSEL, index, 0);
  for (int code : {CBN_SELCHANGE, CBN_SELENDOK}) {
    SendMessageA(to, WM_COMMAND, MAKEWPARAM(kTypeComboId, code), reinterpret_cast<LPARAM>(r.typeBox));
  }
}

void Press(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

struct DrivenCase {
  const char* name;
  StandInSettings settings;  // besides Layout=modern
  void (*drive)(const Replica& r, const std::string& dir);
  std::vector<std::string> log;  // whole; {dir}: the program folder
  std::vector<std::pair<std::string, std::string>> files = {};  // below the folder: path, how it begins
  std::vector<std::string> absent = {};                         // below the folder
};

TEST(DialogLayoutsStandIn, TheModernDialogTakesTheTypeOnlyFromItsSinkAndLogsWhereAMessageWent) {
  const std::string cyrillic = "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C";  // Сохранить
  const std::string chinese = "\xE6\x96\xB0\xE9\x97\xBB";                                              // 新闻
  const std::vector<DrivenCase> cases = {
      {"the type sink's notifications choose the type",
       {},
       [](const Replica& r, const std::string& dir) {
         Select(r, 2, r.typeSink);
         SetControlText(r.nameBox, dir + "x.mht");
         Press(r.save);
       },
       {"dialog \"Save As\"", "select 2", "sink selchange", "sink selendok", "name \"{dir}x.mht\"", "press Save",
        "saved {dir}x.mht"},
       {{"x.mht", "MIME-Version: 1.0\r\n"}},
       {"x_files"}},
      {"the notifications to the dialog alone leave type 0, whatever the type box shows",
       {},
       [](const Replica& r, const std::string& dir) {
         Select(r, 3, r.dialog);
         EXPECT_EQ(SendMessageA(r.typeBox, CB_GETCURSEL, 0, 0), 3);
         SetControlText(r.nameBox, dir + "x.txt");
         Press(r.save);
       },
       {"dialog \"Save As\"", "select 3", "notify selchange", "notify selendok", "name \"{dir}x.txt\"", "press Save",
        "saved {dir}x.txt"},
       {{"x.txt", "<html><head><title>Stand-in page</title>"}, {"x_files\\page.css", "body"}}},
      {"a command of another control to the sink changes nothing; a bare name lies in the current folder",
       {{"ProposedName", "page"}, {"TypeChange", "set"}},
       [](const Replica& r, const std::string&) {
         SendMessageA(r.typeBox, CB_SETCURSEL, 3, 0);
         SendMessageA(r.typeSink, WM_COMMAND, MAKEWPARAM(kNameComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(r.nameCombo));
         EXPECT_EQ(ControlText(r.nameBox), "page");
         Select(r, 3, r.typeSink);
         EXPECT_EQ(ControlText(r.nameBox), "page.txt") << "TypeChange=set follows the type taken";
         Press(r.save);
       },
       {"dialog \"Save As\"", "select 3", "sink command 1148 1", "select 3", "sink selchange", "sink selendok", "press Save",
        "saved {dir}page.txt"},
       {{"page.txt", "Stand-in page\r\n"}}},
      {"messages that go astray are logged where they went, and an empty name box keeps the dialog open",
       {{"ProposedName", "proposed.htm"}},
       [](const Replica& r, const std::string& dir) {
         SetControlText(r.address, dir + "a.htm");
         SendMessageA(r.nameCombo, CB_SETCURSEL, 0, 0);
         EXPECT_EQ(ControlText(r.nameBox), "") << "a combo box's empty selection empties its edit";
         Select(r, 2, r.nameSink);
         Press(r.save);
         Sleep(300);
         EXPECT_TRUE(IsWindowVisible(r.dialog)) << "the dialog closed with an empty name box";
         Press(r.cancel);
       },
       {"dialog \"Save As\"", "text \"{dir}a.htm\" at Edit 0xa205", "select 0 at ComboBox 0x47c", "select 2",
        "notify selchange at FloatNotifySink 0x0", "notify selendok at FloatNotifySink 0x0",
        "press Save", "press Cancel", "cancelled"},
       {},
       {"a.htm", "proposed.htm"}},
      {"the Unicode mode: a wide dialog, caption and name",
       {{"Unicode", "1"}, {"Caption", cyrillic}, {"Title", chinese}},
       [](const Replica& r, const std::string& dir) {
         EXPECT_TRUE(IsWindowUnicode(r.dialog));
         Select(r, 1, r.typeSink);
         const std::wstring name = Utf8ToWide(dir + "\xE6\x96\xB0\xE9\x97\xBB.html");
         SendMessageW(r.nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
         Press(r.save);
       },
       {"dialog \"" + cyrillic + "\"", "select 1", "sink selchange", "sink selendok",
        "name \"{dir}" + chinese + ".html\"", "press Save", "saved {dir}" + chinese + ".html"},
       {{chinese + ".html", "<html><head><title>" + chinese + "</title>"}, {chinese + "_files\\page.css", "body"}}},
  };
  RunRows(cases, [&](const DrivenCase& row, int index) {
    StandInSettings settings = {{"Layout", "modern"}};
    settings.insert(settings.end(), row.settings.begin(), row.settings.end());
    DrivenStandIn run(RowFolderName("layouts", index), settings);
    const std::string dir = run.folder.path();
    std::string caption = "Save As";
    for (const auto& [key, value] : row.settings) {
      if (key == "Caption") caption = value;
    }
    HWND dialog = run.Dialog(caption);
    ASSERT_NE(dialog, nullptr) << Joined(StandInLog(run.folder));
    const Replica r = ReplicaOf(dialog);
    ASSERT_TRUE(r.nameBox && r.typeBox && r.typeSink && r.nameSink && r.address && r.save && r.cancel) << TreeOf(dialog);
    row.drive(r, dir);
    EXPECT_TRUE(run.End(dialog));
    EXPECT_TRUE(SameLines("the stand-in's log", WithDir(row.log, dir), StandInLog(run.folder)));
    for (const auto& [path, begins] : row.files) {
      const auto content = ReadFileW(dir + path);
      ASSERT_TRUE(content.has_value()) << path;
      EXPECT_EQ(content->substr(0, begins.size()), begins) << path;
    }
    for (const std::string& path : row.absent) EXPECT_FALSE(PathExistsW(dir + path)) << path;
  });
}

// ---------------------------------------------------------------------------------------------
// A press answered late, in both layouts, driven from the test: the press is handled at once
// (the file is there, the dialog ended) while its sender still waits for the answer.

struct LatePressCase {
  const char* name;
  StandInSettings settings;
};

TEST(DialogLayoutsStandIn, APressAnsweredLateIsHandledAtOnce) {
  const std::vector<LatePressCase> cases = {
      {"the explorer dialog", {{"PressAnswerMs", "1500"}}},
      {"the modern dialog", {{"Layout", "modern"}, {"PressAnswerMs", "1500"}}},
  };
  RunRows(cases, [](const LatePressCase& row, int index) {
    DrivenStandIn run(RowFolderName("layouts", index), row.settings);
    const std::string dir = run.folder.path();
    HWND dialog = run.Dialog();
    ASSERT_NE(dialog, nullptr) << Joined(StandInLog(run.folder));
    // The name box and the Save button: the replica's by their ids, the explorer dialog's as
    // Kembro finds them.
    const bool modern = ClassName(GetWindow(dialog, GW_CHILD)) == "WorkerW";
    DialogView view;
    if (modern) {
      const Replica r = ReplicaOf(dialog);
      view.nameBox = r.nameBox;
      view.save = r.save;
    } else {
      view = ViewOf(dialog);
    }
    ASSERT_TRUE(view.nameBox && view.save) << TreeOf(dialog);
    SetControlText(view.nameBox, dir + "late.htm");
    DWORD_PTR answer = 0;
    EXPECT_EQ(SendMessageTimeoutA(view.save, BM_CLICK, 0, 0, SMTO_NORMAL, 300, &answer), 0)
        << "the press was answered within 300 ms";
    // Handled already, answered later: the page is there and the dialog ends once it answers.
    EXPECT_TRUE(HasLine(StandInLog(run.folder), "saved " + dir + "late.htm")) << Joined(StandInLog(run.folder));
    EXPECT_TRUE(run.folder.Exists("late_files\\page.css"));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog closed before its press was answered";
    EXPECT_TRUE(run.End(dialog));
    EXPECT_TRUE(SameLines("the stand-in's log",
                          Start("dialog \"Save As\"") + Saving(dir + "late.htm", modern ? kReplicaPressSave : PressSaveLine()),
                          StandInLog(run.folder)));
  });
}

// ---------------------------------------------------------------------------------------------
// The real Kembro.exe through each layout.

struct DialogLayout {
  const char* name;
  StandInSettings settings;
  bool modern;
};

const DialogLayout kExplorer = {"explorer", {}, false};
const DialogLayout kModern = {"modern, the Windows 11 order", {{"Layout", "modern"}}, true};
const DialogLayout kLayouts[] = {
    kExplorer,
    kModern,
    {"modern, the view first", {{"Layout", "modern"}, {"ModernOrder", kViewFirst}}, true},
    {"modern, Save first", {{"Layout", "modern"}, {"ModernOrder", kSaveFirst}}, true},
    {"modern, the type sink first", {{"Layout", "modern"}, {"SinkOrder", "type,name"}}, true},
};

// The stand-in's log line of the Save press in the layout: the system dialog's button is named
// in the system's language, the replica's by the replica.
std::string PressSaveIn(const DialogLayout& layout) { return layout.modern ? kReplicaPressSave : PressSaveLine(); }

// The stand-in's log of Kembro's type selection, type 0 and then type `index`: in the explorer
// dialog the two notifications to the dialog; in the modern one the same pair to the type box's
// parent after them, which is where the type is taken.
std::vector<std::string> SelectingIn(const DialogLayout& layout, int index) {
  if (!layout.modern) return Selecting(index);
  std::vector<std::string> lines;
  for (int selected : {0, index}) {
    lines.insert(lines.end(), {"select " + std::to_string(selected), "notify selchange", "notify selendok",
                               "sink selchange", "sink selendok"});
  }
  return lines;
}

// One run of the stand-in with Kembro: what is laid out, and what the run must leave. {dir} is
// the program folder.
struct KembroCase {
  std::string name;
  StandInSettings standIn;  // the layout's and the row's, before Title, Arguments and the defaults
  std::string arguments;
  int timeOut = 1;            // Kembro's TimeOut setting, in seconds
  bool helpCompiler = false;  // the stand-in hhc.exe beside Kembro.exe
  std::vector<std::string> log;     // the stand-in's log, whole
  std::vector<std::string> orLog = {};  // another whole log the run may leave instead
  // Every file below Saved\ afterwards, in any order; beside the history page, its index is
  // expected too (WithIndexBesideHistory).
  std::vector<std::string> files = {};
  std::vector<std::pair<std::string, std::string>> begins = {};  // below Saved\: a file, how it begins
  std::vector<std::string> history = {};  // the history page's entries, "title|link"; none: no page
  std::string description = {};          // the one line of Saved\descript.ion ({any}); empty: no list
  // When set, the log line from which Kembro must end within twice its time-out.
  std::string endsAfter = {};
};

const char kTitle[] = "Layout page";

void RunKembroCase(const KembroCase& row, int index) {
  ProgramFolder folder(RowFolderName("layouts", index));
  const std::string dir = folder.path();
  ASSERT_TRUE(folder.Write("Kembro.ini", Ini({"QuickSaveDir=Saved", "Description=1",
                                              "TimeOut=" + std::to_string(row.timeOut)})));
  if (row.helpCompiler) {
    ASSERT_TRUE(CopyFileA((ConvertersFolder() + "hhc.exe").c_str(), (dir + "hhc.exe").c_str(), FALSE));
  }
  StandInSettings settings = WithDir(row.standIn, dir);
  settings.insert(settings.end(), {{"Title", kTitle}, {"Arguments", row.arguments}});
  auto standIn = StartStandIn(folder, WithDefaults(settings, 20000));
  ASSERT_TRUE(standIn.has_value());

  // Kembro's end, as the stand-in logs it, and the moment of the line the row times it from.
  const std::string from = Replaced(row.endsAfter, "{dir}", dir);
  DWORD fromTick = 0, endTick = 0;
  for (DWORD start = GetTickCount(); GetTickCount() - start < kBoundMs && endTick == 0; Sleep(kPollMs)) {
    const std::vector<std::string> logged = StandInLog(folder);
    if (!from.empty() && fromTick == 0 && HasLine(logged, from)) fromTick = GetTickCount();
    if (HasLine(logged, "kembro exit {any}")) endTick = GetTickCount();
  }
  EXPECT_NE(endTick, 0u) << "Kembro did not end\n" << Joined(StandInLog(folder));
  if (!from.empty()) {
    EXPECT_NE(fromTick, 0u) << "no line \"" << from << "\"";
    if (fromTick != 0 && endTick != 0) {
      EXPECT_LE(endTick - fromTick, 2u * static_cast<DWORD>(row.timeOut) * 1000 + kEndMarginMs)
          << "Kembro did not end within twice its time-out";
    }
  }
  EXPECT_EQ(standIn->WaitExit(kBoundMs), std::optional<DWORD>(0)) << "the stand-in did not end as it should";

  const std::vector<std::string> logged = StandInLog(folder);
  if (row.orLog.empty() || !LinesMatch(WithDir(row.orLog, dir), logged)) {
    EXPECT_TRUE(SameLines("the stand-in's log", WithDir(row.log, dir), logged));
  }
  const std::vector<std::string> expectedFiles = WithIndexBesideHistory(row.files);
  const std::vector<std::string> files = FilesBelow(dir + "Saved\\");
  EXPECT_TRUE(SameSet(expectedFiles, files)) << "expected below Saved:\n" << Joined(expectedFiles) << "found:\n"
                                             << Joined(files);
  for (const auto& [path, begins] : row.begins) {
    const std::string content = folder.Read("Saved\\" + path).value_or("");
    EXPECT_EQ(content.substr(0, begins.size()), begins) << path << " is not of its type";
  }
  const auto page = folder.Read("Saved\\KembroHistory.html");
  EXPECT_TRUE(SameLines("the history entries", row.history, page ? HistoryEntries(*page) : std::vector<std::string>{}));
  const auto list = folder.Read("Saved\\descript.ion");
  if (row.description.empty()) {
    EXPECT_FALSE(list.has_value()) << "a descript.ion";
  } else {
    EXPECT_TRUE(SameLines("the descript.ion lines", {row.description}, list ? TextLinesOf(*list) : std::vector<std::string>{}));
  }
}

// A page format of Kembro's, its type in the browser's list and what a save of that type writes.
struct PageFormat {
  const char* format;
  int index;
  const char* extension;
  const char* begins;
  bool pageFiles;  // the "_files" folder beside it
};

const PageFormat kFormats[] = {
    {"htm", 0, ".htm", "<html><head><title>Layout page</title>", true},
    {"html", 1, ".html", "<html><head><title>Layout page</title>", true},
    {"mht", 2, ".mht", "MIME-Version: 1.0\r\n", false},
    {"txt", 3, ".txt", "Layout page\r\n", false},
};

// The files a recorded quick save of `file` (below Saved\) leaves there.
std::vector<std::string> Recorded(const std::string& file, bool pageFiles) {
  std::vector<std::string> files = {file, "KembroHistory.html", "descript.ion"};
  if (pageFiles) files.push_back(file.substr(0, file.find_last_of('.')) + kPageFiles);
  return files;
}

std::string DescriptionLine(const std::string& file) { return "\"" + file + "\"{any}"; }

std::string HistoryEntry(const std::string& file) { return std::string(kTitle) + "|" + Replaced(file, " ", "%20"); }

TEST(DialogLayouts, EveryLayoutSavesAndRecordsOnce) {
  std::vector<KembroCase> cases;
  for (const DialogLayout& layout : kLayouts) {
    for (const PageFormat& f : kFormats) {
      const std::string file = std::string(kTitle) + f.extension;
      cases.push_back({.name = std::string(layout.name) + ", " + f.format,
                       .standIn = layout.settings,
                       .arguments = std::string("/format=") + f.format + " /method=quick",
                       .log = Start("dialog \"Save As\"") + ("name \"" + std::string(kTitle) + "\"") +
                              SelectingIn(layout, f.index) + Saving("{dir}Saved\\" + file, PressSaveIn(layout)) + "kembro exit 0",
                       .files = Recorded(file, f.pageFiles),
                       .begins = {{file, f.begins}},
                       .history = {HistoryEntry(file)},
                       .description = DescriptionLine(file)});
    }
  }
  RunRows(cases, RunKembroCase);
}

// A Save press whose answer comes after Kembro's time-out (TimeOut 1): the page written during
// the press is recorded, a press that wrote nothing is not and Kembro still ends within about
// twice its time-out, and a press that never returns is no different once the page is there.
TEST(DialogLayouts, APressAnsweredLate) {
  const std::string file = std::string(kTitle) + ".html";
  const std::string path = "{dir}Saved\\" + file;
  std::vector<KembroCase> cases;
  for (const DialogLayout& layout : {kExplorer, kModern}) {
    const auto with = [&](StandInSettings more) {
      StandInSettings settings = layout.settings;
      settings.insert(settings.end(), more.begin(), more.end());
      return settings;
    };
    const Log typed = Start("dialog \"Save As\"") + ("name \"" + std::string(kTitle) + "\"") + SelectingIn(layout, 1);
    const std::string html = "/format=html /method=quick";
    cases.push_back({.name = std::string(layout.name) + ": answered 1.5 s late, the page written during the press",
                     .standIn = with({{"PressAnswerMs", "1500"}}),
                     .arguments = html,
                     .log = Log(typed) + Saving(path, PressSaveIn(layout)) + "kembro exit 0",
                     .files = Recorded(file, true),
                     .history = {HistoryEntry(file)},
                     .description = DescriptionLine(file)});
    cases.push_back({.name = std::string(layout.name) + ": answered 1.5 s late, nothing written",
                     .standIn = with({{"PressAnswerMs", "1500"}, {"WriteSaves", "0"}}),
                     .arguments = html,
                     .log = Log(typed) + ("name \"" + path + "\"") + PressSaveIn(layout) + ("wrote nothing " + path) +
                            "kembro exit 0",
                     .endsAfter = PressSaveIn(layout)});
    cases.push_back({.name = std::string(layout.name) + ": never answered, the page written during the press",
                     .standIn = with({{"PressAnswerMs", "-1"}}),
                     .arguments = html,
                     .log = Log(typed) + Saving(path, PressSaveIn(layout)) + "kembro exit 0",
                     .files = Recorded(file, true),
                     .history = {HistoryEntry(file)},
                     .description = DescriptionLine(file)});
  }
  RunRows(cases, RunKembroCase);
}

// Method "all" whose first press is answered late: that save is recorded (in the history, as
// method "all" records), and Kembro, whose press went unanswered, sends the next dialog nothing
// (the stand-in opens it once the first has closed, and cancels it when Kembro has ended; a
// Kembro that ends first never sees it).
// The help format through the stand-in compiler: the converted document is recorded and the
// staging folder removed.
TEST(DialogLayouts, APressAnsweredLateInMethodAllAndTheHelpFormat) {
  const std::vector<std::string> nudge = {"hotkey", "disable", "enable"};
  const std::string file = std::string(kTitle) + ".html";
  const std::string help = std::string(kTitle) + ".chm";
  std::vector<KembroCase> cases;
  for (const DialogLayout& layout : {kExplorer, kModern}) {
    StandInSettings all = layout.settings;
    all.insert(all.end(), {{"PressAnswerMs", "1500"}, {"Dialogs", "2"}});
    const Log saved = Start("dialog \"Save As\"") + nudge + ("name \"" + std::string(kTitle) + "\"") +
                      SelectingIn(layout, 1) + Saving("{dir}Saved\\" + file, PressSaveIn(layout));
    cases.push_back({.name = std::string(layout.name) + ": method all, the first press answered 1.5 s late",
                     .standIn = all,
                     .arguments = "/format=html /method=all",
                     .log = Log(saved) + "kembro exit 0",
                     .orLog = Log(saved) + "dialog \"Save As\"" + "kembro exit 0" + "cancelled",
                     // Method "all" keeps no description list.
                     .files = {file, "KembroHistory.html", std::string(kTitle) + kPageFiles},
                     .history = {HistoryEntry(file)}});
    StandInSettings late = layout.settings;
    late.insert(late.end(), {{"PressAnswerMs", "1500"}, {"DelayMs", "300"}});
    cases.push_back({.name = std::string(layout.name) + ": chm, the press answered 1.5 s late",
                     .standIn = late,
                     .arguments = "/format=chm /method=quick",
                     .helpCompiler = true,
                     .log = Start("dialog \"Save As\"") + ("name \"" + std::string(kTitle) + "\"") +
                            SelectingIn(layout, 1) + Saving("{dir}Saved\\_temp_\\index.htm", PressSaveIn(layout)) + "kembro exit 0",
                     .files = {help, "KembroHistory.html", "descript.ion"},
                     .history = {HistoryEntry(help)},
                     .description = DescriptionLine(help)});
  }
  RunRows(cases, RunKembroCase);
}

}  // namespace
}  // namespace kembro::e2e
