// Saving through the browser, end to end: the stand-in browser starts the real Kembro.exe as
// its child (or the runner starts it beside the stand-in), Kembro drives the stand-in's real
// Save dialog, and each scenario checks the stand-in's log whole and in order, every file that
// ended up in the program folder, the history page's entries and the records' bytes.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/bounds.h"
#include "lib/dialogs.h"
#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "lib/kembro_box.h"
#include "lib/record_files.h"
#include "lib/standin.h"
#include "lib/table_rows.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/scoped_win32.h"
#include "records/frameset_index.h"

namespace kembro::e2e {
namespace {

constexpr char kUrl[] = "http://www.example.com/dir/page.html";

// Who starts Kembro, and what the runner does as the user meanwhile.
enum class Play {
  StandInStarts,         // the stand-in starts Kembro; nothing else happens
  RunnerStarts,          // the runner starts Kembro with `arguments`; the stand-in starts nothing
  RunnerStartsNotFound,  // as RunnerStarts, and Kembro then shows that no browser window was found
  NotFound,              // the stand-in starts Kembro, which shows that no browser window was found
  ForeignDialog,         // a Save dialog of the runner's own is in the foreground meanwhile
  OwnDialogSave,         // Kembro's own Save dialog comes; the runner saves it as {dir}Chosen.html
  OwnDialogCancel,       // Kembro's own Save dialog comes; the runner cancels it
  LowSpaceOk,            // the free-space warning comes; the runner chooses OK
  LowSpaceOkUnrecorded,  // as LowSpaceOk, and then the history's failure box; the runner chooses OK
  LowSpaceCancel,        // the free-space warning comes; the runner chooses Cancel
};

// One row: what is laid out, what the browser and the user do, and what the run leaves. {dir} is
// the program folder; a field left out expects nothing (no lines, no files, no history entry).
struct SaveCase {
  const char* name;
  std::vector<std::string> kembroIni = {};  // [Main] lines, before QuickSaveDir=Saved and TimeOut=1
  std::vector<std::string> before = {};     // made before the run: "x\" a folder, else an empty file
  StandInSettings standIn = {};             // before Dialogs=1, DelayMs=100 and the bound
  Play play = Play::StandInStarts;
  std::string arguments = {};  // Kembro's arguments when the runner starts it
  // The stand-in's log, whole: {stamp} is fourteen digits.
  std::vector<std::string> log = {};
  // Every file below the program folder afterwards, in any order, but Kembro.exe, Kembro.ini
  // and the stand-in's settings and log; beside each history page, its index is expected too
  // (WithIndexBesideHistory).
  std::vector<std::string> files = {};
  // The history page's entries in page order, "title|link"; none: no page.
  std::vector<std::string> history = {};
  // Exact bytes of some of those files ({dir} replaced).
  std::vector<std::pair<std::string, std::string>> contents = {};
  // Files or folders that must not be there afterwards, anywhere: {dir} and environment
  // variables are replaced.
  std::vector<std::string> absent = {};
};

// ---------------------------------------------------------------------------------------------
// A Save dialog of the runner's own process, in the foreground while Kembro waits for the
// browser's: Kembro must not type into it or press it.

struct ForeignDialog {
  ScopedHandle thread;
  BOOL saved = FALSE;
  char file[MAX_PATH] = "foreign.htm";

  static DWORD WINAPI Run(void* self) {
    auto* dialog = static_cast<ForeignDialog*>(self);
    OPENFILENAMEA open{};
    open.lStructSize = sizeof(open);
    open.lpstrFilter = "HTML file (*.htm)\0*.htm\0HTML file (*.html)\0*.html\0\0";
    open.lpstrFile = dialog->file;
    open.nMaxFile = MAX_PATH;
    open.lpstrTitle = "Save As";
    open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    dialog->saved = GetSaveFileNameA(&open);
    return 0;
  }
};

// Reads Kembro's box (no owner, caption "Kembro Error", a warning icon) and presses `press`.
void AnswerKembroBox(const std::string& text, const std::vector<int>& buttons, int press) {
  HWND box = WaitForKembroBox(kBoundMs);
  EXPECT_NE(box, nullptr) << "no box";
  if (!box) return;
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_EQ(view.text, text);
  EXPECT_EQ(view.icon, BoxIcon::Warning) << ToString(view.icon);
  std::vector<int> ids;
  for (const auto& button : view.buttons) ids.push_back(button.first);
  EXPECT_EQ(ids, buttons);
  EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
  EXPECT_TRUE(PressButton(box, press));
  // Gone before the next box is looked for, which would otherwise find this one again.
  for (DWORD waited = 0; IsWindow(box) && waited < kBoundMs; waited += 10) Sleep(10);
}

BOOL CALLBACK SetEditText(HWND window, LPARAM text) {
  if (ClassName(window) == "Edit") SendMessageA(window, WM_SETTEXT, 0, text);
  return TRUE;
}

// Types `text` into the dialog's file-name box.
void SetName(HWND dialog, const std::string& text) {
  EnumChildWindows(dialog, SetEditText, reinterpret_cast<LPARAM>(text.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Laying out: Kembro.ini with the row's lines and the quick-save folder, and what the row makes
// before the run.

void LayOut(const SaveCase& row, const ProgramFolder& folder) {
  std::vector<std::string> ini = WithDir(row.kembroIni, folder.path());
  ini.insert(ini.end(), {"QuickSaveDir=Saved", "TimeOut=1"});
  ASSERT_TRUE(folder.Write("Kembro.ini", Ini(ini)));
  for (const std::string& made : row.before) {
    if (made.back() == '\\') {
      ASSERT_TRUE(folder.Write(made + "keep.tmp", ""));
      DeleteFileA((folder.path() + made + "keep.tmp").c_str());
    } else {
      ASSERT_TRUE(folder.Write(made, ""));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Playing the user: one function a kind, from the browser window's showing until both programs
// have ended.

struct RowRun {
  const ProgramFolder& folder;
  const Process& standIn;
  HWND browser;                   // the stand-in's window
  std::optional<Process> kembro;  // when the runner started it
};

// Kembro started by the runner ends first, and the browser's window is then closed; the
// stand-in ends with 0.
void BothEnd(RowRun& run) {
  if (run.kembro) {
    EXPECT_TRUE(run.kembro->WaitExit(kBoundMs).has_value()) << "Kembro did not end";
    PostMessageA(run.browser, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(run.standIn.WaitExit(kBoundMs), 0u) << "the stand-in did not end as it should";
}

void AnswerNotFound(RowRun& run) {
  AnswerKembroBox(kNoBrowserWindowText, {IDOK}, IDOK);
  BothEnd(run);
}

void AnswerLowSpace(RowRun& run, int press) {
  AnswerKembroBox(kLowFreeSpaceText, {IDOK, IDCANCEL}, press);
  BothEnd(run);
}

// The free-space warning answered OK, then the box that tells a save was not recorded.
void AnswerLowSpaceThenUnrecorded(RowRun& run) {
  AnswerKembroBox(kLowFreeSpaceText, {IDOK, IDCANCEL}, IDOK);
  AnswerKembroBox("Unable to update KembroHistory.html!", {IDOK}, IDOK);
  BothEnd(run);
}

// Kembro's own Save dialog, owned by the browser window: saved as {dir}Chosen.html (IDOK), or
// cancelled.
void AnswerOwnDialog(RowRun& run, int press) {
  HWND own = WaitForDialog({.notProcess = run.standIn.id(), .owner = run.browser});
  ASSERT_NE(own, nullptr) << "no Save dialog owned by the browser window";
  if (press == IDOK) SetName(own, run.folder.path() + "Chosen.html");
  PressButton(own, press);
  BothEnd(run);
}

// The runner's own Save dialog in the foreground while Kembro runs; afterwards still shown, its
// name box as it was, and then cancelled.
void KeepForeignDialogInFront(RowRun& run) {
  ForeignDialog foreign;
  foreign.thread.Reset(CreateThread(nullptr, 0, ForeignDialog::Run, &foreign, 0, nullptr));
  HWND window = WaitForDialog({.process = GetCurrentProcessId()});  // the runner's own
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  EXPECT_EQ(GetForegroundWindow(), window) << "the runner's dialog is not in the foreground";
  BothEnd(run);
  EXPECT_TRUE(IsWindow(window) && IsWindowVisible(window)) << "the runner's dialog was closed";
  EXPECT_EQ(WindowText(ViewOf(window).nameBox), "foreign.htm") << "the runner's dialog was typed into";
  PressButton(window, IDCANCEL);
  WaitForSingleObject(foreign.thread.get(), kBoundMs);
  foreign.thread.Reset();
  EXPECT_FALSE(foreign.saved);
}

struct Player {
  Play kind;
  bool runnerStarts;  // the stand-in starts nothing; the runner starts Kembro once the window is there
  void (*play)(RowRun& run);
};

const Player kPlayers[] = {
    {Play::StandInStarts, false, BothEnd},
    {Play::RunnerStarts, true, BothEnd},
    {Play::RunnerStartsNotFound, true, AnswerNotFound},
    {Play::NotFound, false, AnswerNotFound},
    {Play::ForeignDialog, false, KeepForeignDialogInFront},
    {Play::OwnDialogSave, false, [](RowRun& run) { AnswerOwnDialog(run, IDOK); }},
    {Play::OwnDialogCancel, false, [](RowRun& run) { AnswerOwnDialog(run, IDCANCEL); }},
    {Play::LowSpaceOk, false, [](RowRun& run) { AnswerLowSpace(run, IDOK); }},
    {Play::LowSpaceOkUnrecorded, false, AnswerLowSpaceThenUnrecorded},
    {Play::LowSpaceCancel, false, [](RowRun& run) { AnswerLowSpace(run, IDCANCEL); }},
};

// Starts the stand-in (which starts Kembro, unless the runner is to) and hands the run to the
// row's player once the browser window is there.
void PlayRow(const SaveCase& row, const ProgramFolder& folder) {
  const Player* player = std::find_if(std::begin(kPlayers), std::end(kPlayers),
                                      [&](const Player& p) { return p.kind == row.play; });
  ASSERT_NE(player, std::end(kPlayers)) << "no player for the row's kind";
  StandInSettings settings = WithDir(row.standIn, folder.path());
  if (player->runnerStarts) settings.emplace_back("Start", "none");
  auto standIn = StartStandIn(folder, WithDefaults(settings, 20000));
  ASSERT_TRUE(standIn.has_value());

  RowRun run{folder, *standIn, WaitForWindow(standIn->id(), nullptr, nullptr, kBoundMs), std::nullopt};
  ASSERT_NE(run.browser, nullptr) << "the stand-in showed no window";
  if (player->runnerStarts) {
    run.kembro = Process::Start("\"" + folder.exe() + "\" " + row.arguments, folder.path());
    ASSERT_TRUE(run.kembro.has_value());
  }
  player->play(run);
}

// ---------------------------------------------------------------------------------------------
// Checking: the stand-in's log whole, every file left, the history page's entries, the bytes.

void Check(const SaveCase& row, const ProgramFolder& folder) {
  const std::string dir = folder.path();
  EXPECT_TRUE(SameLines("the stand-in's log", WithDir(row.log, dir), StandInLog(folder)));

  const std::vector<std::string> expectedFiles = WithIndexBesideHistory(row.files);
  const std::vector<std::string> files = FilesBelow(dir);
  EXPECT_TRUE(SameSet(expectedFiles, files)) << "expected:\n" << Joined(expectedFiles) << "found:\n" << Joined(files);

  const auto page = folder.Read("Saved\\KembroHistory.html");
  const std::vector<std::string> entries = page ? HistoryEntries(*page) : std::vector<std::string>{};
  EXPECT_TRUE(SameLines("the history entries", row.history, entries));

  for (const auto& [path, bytes] : row.contents) {
    EXPECT_EQ(folder.Read(path), Replaced(bytes, "{dir}", dir)) << path;
  }

  for (const std::string& path : row.absent) {
    char expanded[MAX_PATH * 2] = {};
    const DWORD n = ExpandEnvironmentStringsA(Replaced(path, "{dir}", dir).c_str(), expanded, sizeof(expanded));
    ASSERT_TRUE(n > 0 && n <= sizeof(expanded)) << path;
    EXPECT_EQ(GetFileAttributesA(expanded), INVALID_FILE_ATTRIBUTES) << expanded << " is there";
  }
}

void RunCase(const SaveCase& row, int index) {
  ProgramFolder folder(RowFolderName("save", index));
  ASSERT_NO_FATAL_FAILURE(LayOut(row, folder));
  ASSERT_NO_FATAL_FAILURE(PlayRow(row, folder));
  Check(row, folder);
}

// Every method with format "html", the current browser, a page of one title.
std::vector<SaveCase> MethodCases() {
  const std::string args = " /url=''" + std::string(kUrl) + "''";
  return {
      {.name = "quick",
       .standIn = {{"Title", "Methods page"}, {"Arguments", "/format=html /method=quick" + args}},
       .log = Start("dialog \"Save As\"") + "name \"Methods page\"" + Selecting(1) +
              Saving("{dir}Saved\\Methods page.html") + "kembro exit 0",
       .files = {"Saved\\Methods page.html", "Saved\\Methods page" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Methods page|Methods%20page.html"}},
      {.name = "quick, History off: saved, and no record of it, neither the history page nor its index",
       .kembroIni = {"History=0"},
       .standIn = {{"Title", "Methods page"}, {"Arguments", "/format=html /method=quick" + args}},
       .log = Start("dialog \"Save As\"") + "name \"Methods page\"" + Selecting(1) +
              Saving("{dir}Saved\\Methods page.html") + "kembro exit 0",
       .files = {"Saved\\Methods page.html", "Saved\\Methods page" + kPageFiles}},
      {.name = "folder, with an address",
       .standIn = {{"Title", "Methods page"}, {"Arguments", "/format=html /method=folder" + args}},
       .log = Start("dialog \"Save As\"") + "name \"Methods page\"" + Selecting(1) +
              Saving("{dir}Saved\\example.com\\Methods page.html") + "kembro exit 0",
       .files = {"Saved\\example.com\\Methods page.html", "Saved\\example.com\\Methods page" + kPageFiles,
                 "Saved\\KembroHistory.html"},
       .history = {"Methods page|example.com/Methods%20page.html"}},
      {.name = "folder, without an address",
       .standIn = {{"Title", "Methods page"}, {"Arguments", "/format=html /method=folder"}},
       .log = Start("dialog \"Save As\"") + "name \"Methods page\"" + Selecting(1) +
              Saving("{dir}Saved\\Methods page.html") + "kembro exit 0",
       .files = {"Saved\\Methods page.html", "Saved\\Methods page" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Methods page|Methods%20page.html"}},
      {.name = "folder-time",
       .standIn = {{"Title", "Methods page"}, {"Arguments", "/format=html /method=folder-time" + args}},
       .log = Start("dialog \"Save As\"") + "name \"Methods page\"" + Selecting(1) +
              Saving("{dir}Saved\\{stamp}\\Methods page.html") + "kembro exit 0",
       .files = {"Saved\\{stamp}\\Methods page.html", "Saved\\{stamp}\\Methods page" + kPageFiles,
                 "Saved\\KembroHistory.html"},
       .history = {"Methods page|{stamp}/Methods%20page.html"}},
      {.name = "folder-name, with a text",
       .standIn = {{"Title", "Methods page"},
                   {"Arguments", "/format=html /method=folder-name /text=''My name''" + args}},
       .log = Start("dialog \"Save As\"") + "name \"My name\"" + Selecting(1) +
              Saving("{dir}Saved\\My name\\My name.html") + "kembro exit 0",
       .files = {"Saved\\My name\\My name.html", "Saved\\My name\\My name" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Methods page|My%20name/My%20name.html"}},
      {.name = "simple, with a text: the name box gets it with dots as underscores, nothing is pressed",
       .standIn = {{"Title", "Methods page"}, {"Arguments", "/format=html /method=simple /text=''My.page.v2''" + args}},
       .log = Start("dialog \"Save As\"") + "name \"My_page_v2\"" + Selecting(1) + "kembro exit 0" + "cancelled"},
      {.name = "a method outside the vocabulary: prepared like simple",
       .standIn = {{"Title", "Methods page"}, {"Arguments", "/format=html /method=other /text=''My.page''" + args}},
       .log = Start("dialog \"Save As\"") + "name \"Methods page\"" + Selecting(1) + "kembro exit 0" + "cancelled"},
  };
}

// Each format's type index and final name (method quick, the browser proposing nothing).
std::vector<SaveCase> FormatCases() {
  struct Format {
    const char* format;
    int index;
    const char* extension;
    std::vector<std::string> beside;  // what the stand-in writes beside the page
  };
  const Format formats[] = {
      {"htm", 0, ".htm", {"Saved\\Format page" + kPageFiles}},
      {"html", 1, ".html", {"Saved\\Format page" + kPageFiles}},
      {"mht", 2, ".mht", {}},
      {"txt", 3, ".txt", {}},
      {"xyz", 2, ".mht", {}},
  };
  std::vector<SaveCase> cases;
  for (const Format& f : formats) {
    const std::string file = std::string("Saved\\Format page") + f.extension;
    std::vector<std::string> files = {file, "Saved\\KembroHistory.html"};
    files.insert(files.end(), f.beside.begin(), f.beside.end());
    cases.push_back(
        {.name = f.format,
         .standIn = {{"Title", "Format page"}, {"Arguments", std::string("/format=") + f.format + " /method=quick"}},
         .log = Start("dialog \"Save As\"") + "name \"Format page\"" + Selecting(f.index) + Saving("{dir}" + file) +
                "kembro exit 0",
         .files = files,
         .history = {std::string("Format page|Format%20page") + f.extension}});
  }
  return cases;
}

std::vector<SaveCase> OlderBrowserCases() {
  const std::string url = "http://example.com/old.html";
  Win32Codepage codepage;  // the index page is written in the system's ANSI code page
  return {
      {.name = "older browser, mht: type 2, \".txt\", the \"_files\" folder, the index page and the description",
       .kembroIni = {"OperaVersion=8", "Description=1"},
       .standIn = {{"Title", "Old page"}, {"Browser", "older"},
                   {"Arguments", "/format=mht /method=quick /url=''" + url + "''"}},
       .log = Start("dialog \"Save As\"") + "name \"Old page\"" + Selecting(2) +
              Saving("{dir}Saved\\Old page_files\\Old page.txt") + "kembro exit 0",
       .files = {"Saved\\Old page_files\\Old page.txt", "Saved\\Old page.html", "Saved\\descript.ion",
                 "Saved\\KembroHistory.html"},
       .history = {"Old page|Old%20page_files/Old%20page.txt"},
       .contents = {{"Saved\\descript.ion", "\"Old page.html\" " + url + "\r\n"},
                    {"Saved\\Old page.html", FramesetIndexText(codepage, "{dir}Saved\\Old page_files\\Old page.txt", url)}}},
      {.name = "older browser: a taken \"_files\" folder gives the next number",
       .kembroIni = {"OperaVersion=8"},
       .before = {"Saved\\Old page_files\\"},
       .standIn = {{"Title", "Old page"}, {"Browser", "older"},
                   {"Arguments", "/format=html /method=quick /url=''" + url + "''"}},
       .log = Start("dialog \"Save As\"") + "name \"Old page\"" + Selecting(1) +
              Saving("{dir}Saved\\Old page_1_files\\Old page.html") + "kembro exit 0",
       .files = {"Saved\\Old page_1_files\\Old page.html", "Saved\\Old page_1_files\\Old page" + kPageFiles,
                 "Saved\\Old page_1.html", "Saved\\KembroHistory.html"},
       .history = {"Old page|Old%20page_1_files/Old%20page.html"},
       .contents = {{"Saved\\Old page_1.html", FramesetIndexText(codepage, "{dir}Saved\\Old page_1_files\\Old page.html", url)}}},
      {.name = "older browser, method all: no nudge, no \"_files\" folder",
       .kembroIni = {"OperaVersion=8"},
       .standIn = {{"Title", "Old page"}, {"Browser", "older"}, {"Dialogs", "2"},
                   {"Arguments", "/format=html /method=all"}},
       .log = Start("dialog \"Save As\"") + "name \"Old page\"" + Selecting(1) + Saving("{dir}Saved\\Old page.html") +
              "dialog \"Save As\"" + "name \"Old page_html\"" + Selecting(1) + Saving("{dir}Saved\\Old page_1.html") +
              "kembro exit 0",
       .files = {"Saved\\Old page.html", "Saved\\Old page" + kPageFiles, "Saved\\Old page_1.html",
                 "Saved\\Old page_1" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Old page|Old%20page.html", "Old page_1|Old%20page_1.html"}},
  };
}

std::vector<SaveCase> ImageCases() {
  return {
      {.name = "img: the image folder, type 0, the proposed name kept, the title with the page's in parentheses",
       .standIn = {{"Title", "Image page"}, {"DialogKind", "image"}, {"ImageType", "jpg"},
                   {"ProposedName", "photo.jpg"},
                   {"Arguments", "/format=img /method=quick /url=''http://example.com/gallery.html''"}},
       .log = Start("dialog \"Save As\"") + Selecting(0) + Saving("{dir}Saved\\_Images\\photo.jpg") + "kembro exit 0",
       .files = {"Saved\\_Images\\photo.jpg", "Saved\\KembroHistory.html"},
       .history = {"photo.jpg (Image page)|_Images/photo.jpg"}},
      {.name = "imgs: Ctrl+click on the page, a name without extension gets the default one",
       .kembroIni = {"TimeOut=2"},
       .standIn = {{"Title", "Image page"}, {"Dialogs", "0"}, {"ImageType", "gif"}, {"ProposedName", "picture"},
                   {"Arguments", "/format=imgs /method=quick"}},
       .log = Start("click image") + "dialog \"Save As\"" + Selecting(0) + Saving("{dir}Saved\\_Images\\picture.jpg") +
              "kembro exit 0",
       .files = {"Saved\\_Images\\picture.jpg", "Saved\\KembroHistory.html"},
       .history = {"picture (Image page)|_Images/picture.jpg"}},
  };
}

std::vector<SaveCase> RequestCases() {
  const std::string pageFile = "<html><!-- Kembro settings /method=quick /url=''http://example.com/f.html'' -->"
                               "<body>Page file</body></html>";
  const std::string copied = "<html><body>Page file</body></html>";
  return {
      {.name = "a data: address: Kembro sends Ctrl+S",
       .standIn = {{"Title", "Data page"}, {"Start", "data"}, {"Dialogs", "0"},
                   {"Arguments", "/format=mht /method=quick /url=''%U''"}, {"Url", "http://example.com/a b.html"}},
       .log = Start("key ctrl+s") + "dialog \"Save As\"" + "name \"Data page\"" + Selecting(2) +
              Saving("{dir}Saved\\Data page.mht") + "kembro exit 0",
       .files = {"Saved\\Data page.mht", "Saved\\KembroHistory.html"},
       .history = {"Data page|Data%20page.mht"}},
      {.name = "a page file: copied under the page name, deleted, recorded",
       .standIn = {{"Title", "File page"}, {"Start", "pagefile"}, {"Dialogs", "0"}, {"PageContent", pageFile}},
       .log = Start("kembro exit 0"),
       .files = {"Saved\\File page.html", "Saved\\KembroHistory.html"},
       .history = {"File page|File%20page.html"},
       .contents = {{"Saved\\File page.html", copied}}},
      {.name = "a page file whose copy fails is kept, and nothing is recorded",
       .before = {"Saved\\blocker"},
       .standIn = {{"Title", "File page"}, {"Start", "pagefile"}, {"Dialogs", "0"},
                   {"PageContent", "<html><!-- Kembro settings /method=quick /path=''blocker\\sub'' -->"
                                   "<body>Page file</body></html>"}},
       .log = Start("kembro exit 0"),
       .files = {"page.html", "Saved\\blocker"},
       .contents = {{"page.html", copied}}},
      {.name = "a page file with method simple: Kembro's own Save dialog, owned by the browser window",
       .standIn = {{"Title", "File page"}, {"Start", "pagefile"}, {"Dialogs", "0"},
                   {"PageContent", "<html><body>Page file</body></html>"}},
       .play = Play::OwnDialogSave,
       .log = Start("kembro exit 0"),
       .files = {"Chosen.html"},
       .contents = {{"Chosen.html", copied}}},
      {.name = "a page file with method simple, the own dialog cancelled: nothing saved, the page file deleted",
       .standIn = {{"Title", "File page"}, {"Start", "pagefile"}, {"Dialogs", "0"},
                   {"PageContent", "<html><body>Page file</body></html>"}},
       .play = Play::OwnDialogCancel,
       .log = Start("kembro exit 0")},
  };
}

// What a web page may choose: a page file's settings comment and a data: address are the
// page's text, so they name no folder outside the quick-save folder, and the comment no
// format; what the user wired into the browser keeps its folder.
std::vector<SaveCase> PageChoiceCases() {
  const std::string copied = "<html><body>Page file</body></html>";
  const auto pageFile = [](const std::string& options) {
    return StandInSettings{{"Title", "File page"}, {"Start", "pagefile"}, {"Dialogs", "0"},
                           {"PageContent", "<html><!-- Kembro settings " + options + " --><body>Page file</body></html>"}};
  };
  const auto data = [](const std::string& path) {
    return StandInSettings{{"Title", "Data page"}, {"Start", "data"}, {"Dialogs", "0"},
                           {"Arguments", "/format=mht /method=quick /path=''" + path + "''"}};
  };
  const std::string startup = "%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Startup";
  const Log dataSaved = Start("key ctrl+s") + "dialog \"Save As\"" + "name \"Data page\"" + Selecting(2) +
                        Saving("{dir}Saved\\Data page.mht") + "kembro exit 0";
  return {
      {.name = "a page file's comment names the Startup folder: the copy and its description land in the quick-save "
               "folder",
       .kembroIni = {"Description=1"},
       .standIn = pageFile("/method=quick /path=''" + startup + "'' /text=''Welcome''"),
       .log = Start("kembro exit 0"),
       .files = {"Saved\\Welcome.html", "Saved\\descript.ion", "Saved\\KembroHistory.html"},
       .history = {"Welcome|Welcome.html"},
       .contents = {{"Saved\\Welcome.html", copied}, {"Saved\\descript.ion", "Welcome.html \r\n"}},
       .absent = {startup + "\\Welcome.html", startup + "\\descript.ion"}},
      {.name = "a page file's comment asks for a snapshot: the page is copied all the same",
       .standIn = pageFile("/method=quick /format=''png''"),
       .log = Start("kembro exit 0"),
       .files = {"Saved\\File page.html", "Saved\\KembroHistory.html"},
       .history = {"File page|File%20page.html"},
       .contents = {{"Saved\\File page.html", copied}}},
      {.name = "a page file's comment asks for the help compiler: the page is copied without a dialog",
       .before = {"hhc.exe"},
       .standIn = pageFile("/method=quick /format=''chm''"),
       .log = Start("kembro exit 0"),
       .files = {"hhc.exe", "Saved\\File page.html", "Saved\\KembroHistory.html"},
       .history = {"File page|File%20page.html"},
       .contents = {{"Saved\\File page.html", copied}}},
      {.name = "a page file's comment names a subfolder: taken inside the quick-save folder",
       .standIn = pageFile("/method=quick /path=''Notes''"),
       .log = Start("kembro exit 0"),
       .files = {"Saved\\Notes\\File page.html", "Saved\\KembroHistory.html"},
       .history = {"File page|Notes/File%20page.html"},
       .contents = {{"Saved\\Notes\\File page.html", copied}}},
      {.name = "a data: address names a drive path: the quick-save folder",
       .standIn = data("{dir}Elsewhere"),
       .log = dataSaved,
       .files = {"Saved\\Data page.mht", "Saved\\KembroHistory.html"},
       .history = {"Data page|Data%20page.mht"},
       .absent = {"{dir}Elsewhere"}},
      {.name = "a data: address climbs out: the quick-save folder",
       .standIn = data("..\\..\\Climbed out"),
       .log = dataSaved,
       .files = {"Saved\\Data page.mht", "Saved\\KembroHistory.html"},
       .history = {"Data page|Data%20page.mht"},
       .absent = {"{dir}..\\Climbed out"}},
      {.name = "the command line's drive path is taken",
       .standIn = {{"Title", "Wired page"}, {"Arguments", "/format=html /method=quick /path=''{dir}Elsewhere''"}},
       .log = Start("dialog \"Save As\"") + "name \"Wired page\"" + Selecting(1) +
              Saving("{dir}Elsewhere\\Wired page.html") + "kembro exit 0",
       .files = {"Elsewhere\\Wired page.html", "Elsewhere\\Wired page" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Wired page|file://localhost/{any}/Elsewhere/Wired%20page.html"}},
      {.name = "the command line's \\\\?\\ path is refused: the quick-save folder",
       .standIn = {{"Title", "Wired page"}, {"Arguments", "/format=html /method=quick /path=''\\\\?\\{dir}Elsewhere''"}},
       .log = Start("dialog \"Save As\"") + "name \"Wired page\"" + Selecting(1) +
              Saving("{dir}Saved\\Wired page.html") + "kembro exit 0",
       .files = {"Saved\\Wired page.html", "Saved\\Wired page" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Wired page|Wired%20page.html"},
       .absent = {"{dir}Elsewhere"}},
      {.name = "a quick-save folder in the \\\\?\\ namespace: the program folder",
       .kembroIni = {"QuickSaveDir=\\\\?\\{dir}Raw"},
       .standIn = {{"Title", "Wired page"}, {"Arguments", "/format=html /method=quick"}},
       .log = Start("dialog \"Save As\"") + "name \"Wired page\"" + Selecting(1) + Saving("{dir}Wired page.html") +
              "kembro exit 0",
       .files = {"Wired page.html", "Wired page" + kPageFiles, "KembroHistory.html"},
       .absent = {"{dir}Raw"}},
  };
}

std::vector<SaveCase> MethodAllCases() {
  const std::vector<std::string> nudge = {"hotkey", "disable", "enable"};
  return {
      {.name = "method all: three dialogs of one caption saved under unique names, then one of another caption and a "
               "silent end",
       .standIn = {{"Title", "All page"}, {"Dialogs", "3"}, {"LaterCaption", "Save image"},
                   {"ProposedName2", "second.htm"},
                   {"Arguments", "/format=html /method=all /url=''" + std::string(kUrl) + "''"}},
       .log = Start("dialog \"Save As\"") + nudge + "name \"All page\"" + Selecting(1) +
              Saving("{dir}Saved\\All page.html") + "dialog \"Save As\"" + nudge + Selecting(1) +
              Saving("{dir}Saved\\second.htm") + "dialog \"Save As\"" + nudge + "name \"second_htm\"" + Selecting(1) +
              Saving("{dir}Saved\\second_1.htm") + "dialog \"Save image\"" + "kembro exit 0" + "cancelled",
       .files = {"Saved\\All page.html", "Saved\\All page" + kPageFiles, "Saved\\second.htm",
                 "Saved\\second" + kPageFiles, "Saved\\second_1.htm", "Saved\\second_1" + kPageFiles,
                 "Saved\\KembroHistory.html"},
       .history = {"All page|All%20page.html", "second|second.htm", "second_1|second_1.htm"}},
  };
}

// The free-space warning: a quick-save folder on a share that does not exist, whose free space
// cannot be asked for (counted as none); the save itself goes to the path option's folder. The
// browser opens its dialog once the warning has been answered.
std::vector<SaveCase> FreeSpaceCases() {
  const StandInSettings page = {{"Title", "Space page"}, {"DelayMs", "1500"},
                                {"Arguments", "/format=html /method=quick /path=''{dir}Out''"}};
  return {
      // The history page cannot be written in a quick-save folder on no server: that is told.
      {.name = "the free-space warning, OK: the save goes on, and its history page, out of reach, is told",
       .kembroIni = {"QuickSaveDir=\\\\nosuchserver\\share\\Saved", "TimeOut=4"},
       .standIn = page,
       .play = Play::LowSpaceOkUnrecorded,
       .log = Start("dialog \"Save As\"") + "name \"Space page\"" + Selecting(1) +
              Saving("{dir}Out\\Space page.html") + "kembro exit 0",
       .files = {"Out\\Space page.html", "Out\\Space page" + kPageFiles}},
      {.name = "the free-space warning, Cancel: a silent end, nothing saved",
       .kembroIni = {"QuickSaveDir=\\\\nosuchserver\\share\\Saved"},
       .standIn = page,
       .play = Play::LowSpaceCancel,
       .log = Start("kembro exit 0")},
  };
}

std::vector<SaveCase> WindowCases() {
  return {
      {.name = "a dialog that never comes: a silent end after the time-out, nothing saved",
       .standIn = {{"Title", "Lonely page"}, {"Dialogs", "0"}, {"Arguments", "/format=html /method=quick"}},
       .log = Start("kembro exit 0")},
      {.name = "no browser window: the message, then the end",
       .standIn = {{"Class", "NotOpera"}, {"Dialogs", "0"}, {"Arguments", "/format=html /method=quick"}},
       .play = Play::NotFound,
       .log = Start("kembro exit 0")},
      {.name = "CheckParent on, Kembro started by another program: the browser window is not its parent's",
       .standIn = {{"Title", "Parent page"}, {"Dialogs", "0"}},
       .play = Play::RunnerStartsNotFound,
       .arguments = "/format=html /method=quick"},
      {.name = "CheckParent off, Kembro started by another program: any process's browser window",
       .kembroIni = {"CheckParent=0"},
       .standIn = {{"Title", "Parent page"}, {"DelayMs", "300"}},
       .play = Play::RunnerStarts,
       .arguments = "/format=html /method=quick",
       .log = Start("dialog \"Save As\"") + "name \"Parent page\"" + Selecting(1) +
              Saving("{dir}Saved\\Parent page.html"),
       .files = {"Saved\\Parent page.html", "Saved\\Parent page" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Parent page|Parent%20page.html"}},
      {.name = "a foreground Save dialog of another process is never typed into",
       .kembroIni = {"TimeOut=2"},
       .standIn = {{"Title", "Foreign page"}, {"Dialogs", "0"}, {"Arguments", "/format=html /method=quick"}},
       .play = Play::ForeignDialog,
       .log = Start("kembro exit 0")},
      {.name = "a foreground Save dialog of another process is passed over for the browser's that comes later",
       .kembroIni = {"TimeOut=3"},
       .standIn = {{"Title", "Foreign page"}, {"DelayMs", "1200"}, {"Arguments", "/format=html /method=quick"}},
       .play = Play::ForeignDialog,
       .log = Start("dialog \"Save As\"") + "name \"Foreign page\"" + Selecting(1) +
              Saving("{dir}Saved\\Foreign page.html") + "kembro exit 0",
       .files = {"Saved\\Foreign page.html", "Saved\\Foreign page" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"Foreign page|Foreign%20page.html"}},
  };
}

// A quick html save of a page whose title (and the rest) is given: the name rules.
SaveCase NameCase(const char* name, StandInSettings settings, const std::string& nameBox, int index,
                  const std::string& savedName, const std::string& historyEntry, std::vector<std::string> more = {}) {
  const std::string saved = "Saved\\" + savedName;
  Log log = Start("dialog \"Save As\"");
  if (!nameBox.empty()) log + ("name \"" + nameBox + "\"");
  log + Selecting(index) + Saving("{dir}" + saved) + "kembro exit 0";
  std::vector<std::string> files = {saved, "Saved\\KembroHistory.html"};
  files.insert(files.end(), more.begin(), more.end());
  return {.name = name, .standIn = std::move(settings), .log = log, .files = files, .history = {historyEntry}};
}

std::vector<SaveCase> NameCases() {
  const std::string html = "/format=html /method=quick";
  return {
      NameCase("the proposed name is the bare default extension",
               {{"Title", "Edge page"}, {"ProposedName", ".htm"}, {"TypeChange", "set"}, {"Arguments", html}},
               "Edge page", 1, "Edge page.html", "Edge page|Edge%20page.html", {"Saved\\Edge page" + kPageFiles}),
      NameCase("a proposed name with another extension loses it, and the browser's new one is taken",
               {{"Title", "Edge page"}, {"ProposedName", "report.htm"}, {"TypeChange", "set"},
                {"Arguments", "/format=mht /method=quick"}},
               "report", 2, "report.mht", "Edge page|report.mht"),
      NameCase("the address's \".jpg\" wins over the type's extension",
               {{"Title", "Edge page"}, {"Arguments", html + " /url=''%U''"}, {"Url", "http://example.com/pics/cat.jpg"}},
               "Edge page", 1, "Edge page.jpg", "Edge page|Edge%20page.jpg", {"Saved\\Edge page" + kPageFiles}),
      NameCase("a text name with dots keeps them in the file name",
               {{"Title", "Edge page"}, {"Arguments", html + " /text=''v1.2 notes''"}},
               "Edge page", 1, "v1.2 notes.html", "Edge page|v1.2%20notes.html", {"Saved\\v1.2 notes" + kPageFiles}),
      NameCase("a title with \" - Opera\" twice keeps everything before the last",
               {{"Title", "News - Opera"}, {"Arguments", html}},
               "News - Opera", 1, "News - Opera.html", "News - Opera|News%20-%20Opera.html",
               {"Saved\\News - Opera" + kPageFiles}),
      NameCase("percent escapes in the title: an escaped blank is a blank, an escaped slash no folder",
               {{"Title", "Big%20sale%2Fnow"}, {"Arguments", html}},
               "Big sale_now", 1, "Big sale_now.html", "Big sale/now|Big%20sale_now.html",
               {"Saved\\Big sale_now" + kPageFiles}),
      NameCase("a title that sanitises to nothing gives \"untitled\"",
               {{"Title", "???"}, {"Arguments", html}},
               "untitled", 1, "untitled.html", "???|untitled.html", {"Saved\\untitled" + kPageFiles}),
      NameCase("a device name is made a file name",
               {{"Title", "CON"}, {"Arguments", html}},
               "CON-", 1, "CON-.html", "CON|CON-.html", {"Saved\\CON-" + kPageFiles}),
  };
}

void RunTable(const std::vector<SaveCase>& cases) { RunRows(cases, RunCase); }

TEST(SaveThroughTheBrowser, EveryMethodWithHtml) { RunTable(MethodCases()); }
TEST(SaveThroughTheBrowser, EachFormatsTypeIndexAndFinalName) { RunTable(FormatCases()); }
TEST(SaveThroughTheBrowser, TheOlderBrowser) { RunTable(OlderBrowserCases()); }
TEST(SaveThroughTheBrowser, Images) { RunTable(ImageCases()); }
TEST(SaveThroughTheBrowser, DataAddressesAndPageFiles) { RunTable(RequestCases()); }
TEST(SaveThroughTheBrowser, WhatAWebPageMayChoose) { RunTable(PageChoiceCases()); }
TEST(SaveThroughTheBrowser, MethodAll) { RunTable(MethodAllCases()); }
TEST(SaveThroughTheBrowser, WhichWindowsAreTheBrowsers) { RunTable(WindowCases()); }
TEST(SaveThroughTheBrowser, TheFreeSpaceWarning) { RunTable(FreeSpaceCases()); }
TEST(SaveThroughTheBrowser, NamesFromTheEdgeCases) { RunTable(NameCases()); }

}  // namespace
}  // namespace kembro::e2e
