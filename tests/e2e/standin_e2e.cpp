// The stand-in browser keeps the browser's side of a save: its windows, how it starts Kembro,
// the Save dialogs it opens on Ctrl+S, on a Ctrl+click and by itself, what it saves and what
// its log says the dialog received. Kembro is played by kembro_standin_child.exe, which only
// records its command line and ends when told; the test drives the dialog from outside with
// the messages Kembro sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/dialogs.h"
#include "lib/e2e.h"
#include "lib/standin.h"
#include "lib/system_texts.h"
#include "lib/wide_files.h"
#include "lib/window_view.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/wide_text_win32.h"
#include "support/replaced_text.h"

namespace kembro::e2e {
namespace {

// A program folder with the stand-in for Kembro in it, as child.exe.
struct StandInFolder {
  explicit StandInFolder(const std::string& name) : folder(name) {
    CopyFileA(StandInChildExePath().c_str(), child().c_str(), FALSE);
  }
  std::string child() const { return folder.path() + "child.exe"; }
  // Tells the child to end with `code`.
  bool EndChild(DWORD code) const { return folder.Write("end", std::to_string(code)); }
  // The child's command line, once it has written it.
  std::optional<std::string> ChildCommandLine() const {
    for (DWORD start = GetTickCount(); GetTickCount() - start < kBoundMs; Sleep(kPollMs)) {
      if (auto line = folder.Read("child.exe.cmdline")) return line;
    }
    return std::nullopt;
  }
  // The settings, with this folder's child as Kembro unless they name another.
  StandInSettings With(StandInSettings settings) const {
    for (const auto& setting : settings) {
      if (setting.first == "Kembro") return settings;
    }
    settings.insert(settings.begin(), {"Kembro", child()});
    return settings;
  }
  ProgramFolder folder;
};

// Waits until the log holds `line`; false at the bound.
bool WaitForLogLine(const ProgramFolder& folder, const std::string& line, DWORD timeoutMs = kBoundMs) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(kPollMs)) {
    for (const std::string& logged : StandInLog(folder)) {
      if (logged == line) return true;
    }
  }
  return false;
}

// The six messages with which Kembro selects a type.
void SelectType(const DialogView& view, int index) {
  const int id = GetDlgCtrlID(view.typeBox);
  for (int selected : {0, index}) {
    SendMessageA(view.typeBox, CB_SETCURSEL, selected, 0);
    for (int code : {CBN_SELCHANGE, CBN_SELENDOK}) {
      SendMessageA(view.dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(view.typeBox));
    }
  }
}

void Nudge(HWND dialog) {
  SendMessageA(dialog, WM_SYSCOMMAND, SC_HOTKEY, reinterpret_cast<LPARAM>(dialog));
  EnableWindow(dialog, FALSE);
  EnableWindow(dialog, TRUE);
}

void SendKey(BYTE key, bool up) {
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), up ? KEYEVENTF_KEYUP : 0, 0);
}

void PressCtrlS() {
  SendKey(VK_CONTROL, false);
  SendKey('S', false);
  Sleep(50);
  SendKey('S', true);
  SendKey(VK_CONTROL, true);
}

void CtrlClick() {
  SendKey(VK_CONTROL, false);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Sleep(50);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  SendKey(VK_CONTROL, true);
}

// ---------------------------------------------------------------------------------------------

struct WindowCase {
  const char* className;
  const char* title;
  bool child;  // else no Kembro is started, and the window is closed
};

TEST(StandInBrowser, ShowsTheBrowserWindowsAndThePagePicture) {
  const WindowCase cases[] = {{"OpWindow", "A page", true}, {"OperaWindowClass", "Another - Opera page", false}};
  for (const WindowCase& row : cases) {
    SCOPED_TRACE(row.className);
    StandInFolder run("standin-windows");
    StandInSettings settings = {{"Class", row.className}, {"Title", row.title}};
    if (!row.child) settings.push_back({"Start", "none"});
    auto standIn = StartStandIn(run.folder, run.With(settings));
    ASSERT_TRUE(standIn.has_value());
    const std::string caption = std::string(row.title) + " - Opera";
    HWND main = WaitForWindow(standIn->id(), row.className, caption.c_str(), kBoundMs);
    ASSERT_NE(main, nullptr);
    // The stand-in starts Kembro once its window is in front; without Kembro, wait for that.
    if (row.child) {
      ASSERT_TRUE(run.ChildCommandLine().has_value());
    }
    for (DWORD start = GetTickCount(); GetForegroundWindow() != main && GetTickCount() - start < kBoundMs;) Sleep(kPollMs);
    EXPECT_EQ(GetForegroundWindow(), main);

    HWND page = GetWindow(main, GW_CHILD);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(WindowText(page), row.title);
    HWND window = page;
    for (const char* cls : {"OperaWindowClass", "OpWindow", "OperaWindowClass", "OperaWindowClass"}) {
      window = FindWindowExA(window, nullptr, cls, nullptr);
      ASSERT_NE(window, nullptr) << cls;
    }
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    const struct {
      int x, y;
      COLORREF colour;
    } spots[] = {{100, 75, RGB(255, 0, 0)}, {300, 75, RGB(0, 255, 0)}, {100, 225, RGB(0, 0, 255)},
                 {300, 225, RGB(255, 255, 255)}, {0, 0, RGB(255, 0, 0)}, {399, 299, RGB(255, 255, 255)},
                 {199, 149, RGB(255, 0, 0)}, {200, 150, RGB(255, 255, 255)}};
    {
      const ScopedWindowDC screen(nullptr);
      // What is painted reaches the screen a little later.
      POINT first{spots[0].x, spots[0].y};
      ClientToScreen(window, &first);
      for (DWORD start = GetTickCount();
           GetPixel(screen.get(), first.x, first.y) != spots[0].colour && GetTickCount() - start < kBoundMs;) {
        Sleep(kPollMs);
      }
      for (const auto& spot : spots) {
        POINT at{spot.x, spot.y};
        ClientToScreen(window, &at);
        EXPECT_EQ(GetPixel(screen.get(), at.x, at.y), spot.colour) << spot.x << "," << spot.y;
      }
    }

    if (row.child) {
      ASSERT_TRUE(run.EndChild(7));
    } else {
      PostMessageA(main, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(standIn->WaitExit(kBoundMs), 0u);
    EXPECT_EQ(StandInLog(run.folder), row.child ? std::vector<std::string>{"kembro exit 7"} : std::vector<std::string>{});
  }
}

struct StartCase {
  const char* name;
  StandInSettings settings;
  std::string arguments;                   // the child's command line after its quoted path
  std::optional<std::string> pageFile;     // what the page file then holds
  const char* pageFilePath = "page.html";  // below the folder
};

TEST(StandInBrowser, StartsKembroWithTheCommandTheDataAddressOrThePageFile) {
  const std::string utf8Page = "<html>\r\n<!-- Kembro settings /text=''\xD0\x96'' -->\r\n</html>\r\n";
  const StartCase cases[] = {
      {"command",
       {{"Arguments", "/format=html /url=''%U'' /text=''%T''"}, {"Url", "http://e.com/a?b=1"}, {"Title", "Big %U sale"}},
       " /format=html /url=''http://e.com/a?b=1'' /text=''Big %U sale''",
       std::nullopt},
      {"command without arguments", {}, "", std::nullopt},
      {"data",
       {{"Start", "data"}, {"Arguments", "/format=mht /url=%U"}, {"Url", "http://e.com/?q=a b"}},
       " \"data:text/kembro;charset=UTF-8,%2Fformat%3Dmht%20%2Furl%3Dhttp%3A%2F%2Fe.com%2F%3Fq%3Da%20b\"",
       std::nullopt},
      {"data as it is",
       {{"Start", "data"}, {"DataEscape", "0"}, {"Arguments", "/format=mht%20/url=%U"}, {"Url", "x"}},
       " \"data:text/kembro;charset=UTF-8,/format=mht%20/url=x\"",
       std::nullopt},
      {"page file",
       {{"Start", "pagefile"}, {"PageContent", "<html><!-- Kembro settings /method=quick --></html>"}},
       " \"C:\\kembro-e2e\\standin-start\\page.html\"",
       "<html><!-- Kembro settings /method=quick --></html>"},
      {"page file from a source",
       {{"Start", "pagefile"}, {"PageFile", "C:\\kembro-e2e\\standin-start\\sub\\p.htm"},
        {"PageSource", "C:\\kembro-e2e\\standin-start\\source.html"}},
       " \"C:\\kembro-e2e\\standin-start\\sub\\p.htm\"",
       utf8Page, "sub\\p.htm"},
  };
  for (const StartCase& row : cases) {
    SCOPED_TRACE(row.name);
    StandInFolder run("standin-start");
    ASSERT_TRUE(run.folder.Write("source.html", utf8Page));
    ASSERT_TRUE(run.folder.Write("sub\\keep", ""));
    auto standIn = StartStandIn(run.folder, run.With(row.settings));
    ASSERT_TRUE(standIn.has_value());
    const auto line = run.ChildCommandLine();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, "\"" + run.child() + "\"" + row.arguments);
    if (row.pageFile) {
      EXPECT_EQ(run.folder.Read(row.pageFilePath), *row.pageFile);
    }
    ASSERT_TRUE(run.EndChild(0));
    EXPECT_EQ(standIn->WaitExit(kBoundMs), 0u);
    EXPECT_EQ(StandInLog(run.folder), std::vector<std::string>{"kembro exit 0"});
  }
}

enum class Opening { CtrlS, CtrlClick, ByItself };

struct DialogCase {
  const char* name;
  StandInSettings settings;
  Opening opening;
  bool nudge;
  int typeIndex;                 // -1: no type selected
  std::string proposed;          // what the name box holds when the dialog opens
  std::string afterTypeChange;   // and after the type has been selected
  const char* button;            // "save" or "cancel"
  std::string fileName;          // the file name typed, below the folder
  std::vector<std::string> log;  // "{dir}" stands for the folder
  std::vector<std::pair<std::string, std::string>> files;  // below the folder: path, content start
};

TEST(StandInBrowser, LogsWhatItsSaveDialogReceivesAndWritesWhatItSaves) {
  const std::vector<std::string> selection = {"select 0", "notify selchange", "notify selendok"};
  auto selecting = [&](int index) {
    std::vector<std::string> lines = selection;
    lines.push_back("select " + std::to_string(index));
    lines.push_back("notify selchange");
    lines.push_back("notify selendok");
    return lines;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const DialogCase cases[] = {
      {"Ctrl+S, current types, html",
       {{"Title", "Page one"}},
       Opening::CtrlS, false, 1, "", "", "save", "page.html",
       join(join({"key ctrl+s", "dialog \"Save As\""}, selecting(1)),
            {"name \"{dir}page.html\"", PressSaveLine(), "saved {dir}page.html", "kembro exit 0"}),
       {{"page.html", "<html><head><title>Page one</title>"}, {"page_files\\page.css", "body"}}},
      {"by itself, nudged, the extension replaced on the type change",
       {{"Dialogs", "1"}, {"DelayMs", "100"}, {"Caption", "Save page"}, {"ProposedName", "x.htm"}, {"TypeChange", "replace"}},
       Opening::ByItself, true, 2, "x.htm", "x.mht", "save", "x.mht",
       join(join({"dialog \"Save page\"", "hotkey", "disable", "enable"}, selecting(2)),
            {"name \"{dir}x.mht\"", PressSaveLine(), "saved {dir}x.mht", "kembro exit 0"}),
       {{"x.mht", "MIME-Version: 1.0\r\n"}}},
      {"older types, a text, the extension set on the type change",
       {{"Browser", "older"}, {"Title", "Old"}, {"ProposedName", "page"}, {"TypeChange", "set"}},
       Opening::CtrlS, false, 2, "page", "page.txt", "save", "page.txt",
       join(join({"key ctrl+s", "dialog \"Save As\""}, selecting(2)),
            {"name \"{dir}page.txt\"", PressSaveLine(), "saved {dir}page.txt", "kembro exit 0"}),
       {{"page.txt", "Old\r\n"}}},
      {"older types keep htm",
       {{"Browser", "older"}, {"ProposedName", ".htm"}, {"TypeChange", "set"}},
       Opening::CtrlS, false, 0, ".htm", ".htm", "save", "a.htm",
       join(join({"key ctrl+s", "dialog \"Save As\""}, selecting(0)),
            {"name \"{dir}a.htm\"", PressSaveLine(), "saved {dir}a.htm", "kembro exit 0"}),
       {{"a.htm", "<html>"}, {"a_files\\page.css", "body"}}},
      {"Ctrl+click, an image",
       {{"ImageType", "png"}, {"ProposedName", "pic.png"}},
       Opening::CtrlClick, false, 0, "pic.png", "pic.png", "save", "pic.png",
       join(join({"click image", "dialog \"Save As\""}, selecting(0)),
            {"name \"{dir}pic.png\"", PressSaveLine(), "saved {dir}pic.png", "kembro exit 0"}),
       {{"pic.png", "image png\r\n"}}},
      {"by itself, an image",
       {{"Dialogs", "1"}, {"DelayMs", "100"}, {"DialogKind", "image"}, {"ImageType", "gif"}, {"TypeChange", "set"},
        {"ProposedName", "photo"}},
       Opening::ByItself, false, 0, "photo", "photo.gif", "save", "photo.gif",
       join(join({"dialog \"Save As\""}, selecting(0)),
            {"name \"{dir}photo.gif\"", PressSaveLine(), "saved {dir}photo.gif", "kembro exit 0"}),
       {{"photo.gif", "image gif\r\n"}}},
      {"cancelled",
       {{"ProposedName", "kept.htm"}},
       Opening::CtrlS, false, -1, "kept.htm", "kept.htm", "cancel", "",
       {"key ctrl+s", "dialog \"Save As\"", PressCancelLine(), "cancelled", "kembro exit 0"},
       {}},
  };
  for (const DialogCase& row : cases) {
    SCOPED_TRACE(row.name);
    StandInFolder run("standin-dialog");
    const std::string dir = run.folder.path();
    auto standIn = StartStandIn(run.folder, run.With(row.settings));
    ASSERT_TRUE(standIn.has_value());
    ASSERT_NE(WaitForWindow(standIn->id(), nullptr, nullptr, kBoundMs), nullptr);
    ASSERT_TRUE(run.ChildCommandLine().has_value());
    if (row.opening == Opening::CtrlS) PressCtrlS();
    if (row.opening == Opening::CtrlClick) CtrlClick();
    HWND dialog = WaitForForegroundDialog(standIn->id());
    ASSERT_NE(dialog, nullptr) << Joined(StandInLog(run.folder));
    ASSERT_TRUE(WaitForLogLine(run.folder, row.log[row.opening == Opening::ByItself ? 0 : 1]))
        << Joined(StandInLog(run.folder));
    const DialogView view = ViewOf(dialog);
    ASSERT_NE(view.nameBox, nullptr) << TreeOf(dialog);
    ASSERT_NE(view.typeBox, nullptr) << TreeOf(dialog);
    ASSERT_NE(view.save, nullptr) << TreeOf(dialog);
    EXPECT_EQ(ControlText(view.nameBox), row.proposed);
    if (row.nudge) Nudge(dialog);
    if (row.typeIndex >= 0) SelectType(view, row.typeIndex);
    EXPECT_EQ(ControlText(view.nameBox), row.afterTypeChange);
    if (std::string(row.button) == "save") {
      SetControlText(view.nameBox, dir + row.fileName);
      SendMessageA(view.save, BM_CLICK, 0, 0);
    } else {
      SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    }
    std::vector<std::string> expected;
    for (const std::string& line : row.log) expected.push_back(Replaced(line, "{dir}", dir));
    ASSERT_TRUE(WaitForLogLine(run.folder, expected[expected.size() - 2])) << Joined(StandInLog(run.folder));
    ASSERT_TRUE(run.EndChild(0));
    EXPECT_EQ(standIn->WaitExit(kBoundMs), 0u);
    EXPECT_EQ(StandInLog(run.folder), expected) << Joined(StandInLog(run.folder));
    for (const auto& [path, start] : row.files) {
      const auto content = run.folder.Read(path);
      ASSERT_TRUE(content.has_value()) << path;
      EXPECT_EQ(content->substr(0, start.size()), start) << path;
    }
  }
}

TEST(StandInBrowser, OpensSeveralDialogsByItselfThenALaterOneAndCancelsItWhenKembroEnds) {
  StandInFolder run("standin-several");
  const std::string dir = run.folder.path();
  auto standIn = StartStandIn(run.folder, run.With({{"Dialogs", "2"},
                                                    {"DelayMs", "100"},
                                                    {"Caption", "Save page"},
                                                    {"LaterCaption", "Save image"},
                                                    {"ProposedName", "a.htm"},
                                                    {"ProposedName2", "b.html"}}));
  ASSERT_TRUE(standIn.has_value());
  const struct {
    const char* caption;
    const char* proposed;
  } dialogs[] = {{"Save page", "a.htm"}, {"Save page", "b.html"}, {"Save image", "a.htm"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string line = std::string("dialog \"") + dialogs[i].caption + "\"";
    HWND dialog = nullptr;
    for (DWORD start = GetTickCount(); !dialog && GetTickCount() - start < kBoundMs; Sleep(kPollMs)) {
      HWND found = FindWindowA("#32770", dialogs[i].caption);
      if (found && IsWindowVisible(found)) dialog = found;
    }
    ASSERT_NE(dialog, nullptr) << Joined(StandInLog(run.folder));
    ASSERT_TRUE(WaitForLogLine(run.folder, "dialog \"" + std::string(dialogs[i].caption) + "\""));
    const DialogView view = ViewOf(dialog);
    EXPECT_EQ(ControlText(view.nameBox), dialogs[i].proposed);
    if (i == 2) break;
    SetControlText(view.nameBox, dir + std::to_string(i) + ".htm");
    SendMessageA(view.save, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForLogLine(run.folder, "saved " + dir + std::to_string(i) + ".htm"));
  }
  ASSERT_TRUE(run.EndChild(3));
  EXPECT_EQ(standIn->WaitExit(kBoundMs), 0u);
  const std::vector<std::string> expected = {
      "dialog \"Save page\"",  "name \"" + dir + "0.htm\"", PressSaveLine(), "saved " + dir + "0.htm",
      "dialog \"Save page\"",  "name \"" + dir + "1.htm\"", PressSaveLine(), "saved " + dir + "1.htm",
      "dialog \"Save image\"", "kembro exit 3",             "cancelled"};
  EXPECT_EQ(StandInLog(run.folder), expected) << Joined(StandInLog(run.folder));
  EXPECT_TRUE(run.folder.Exists("0_files\\page.css"));
  EXPECT_TRUE(run.folder.Exists("1_files\\page.css"));
}

struct EndCase {
  const char* name;
  StandInSettings settings;
  DWORD exitCode;
  std::vector<std::string> log;
};

TEST(StandInBrowser, EndsAtItsBoundOrWhenKembroCannotStart) {
  const EndCase cases[] = {
      {"bound", {{"TimeOutMs", "1500"}}, 3, {"timeout"}},
      {"no Kembro", {{"Kembro", "C:\\kembro-e2e\\standin-end\\missing.exe"}}, 2, {"start failed"}},
  };
  for (const EndCase& row : cases) {
    SCOPED_TRACE(row.name);
    StandInFolder run("standin-end");
    const StandInResult result = RunStandIn(run.folder, run.With(row.settings), kBoundMs);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.log, row.log) << Joined(result.log);
  }
}

// The Unicode mode: texts of several scripts, none of which one ANSI code page holds all of,
// go into the windows, through the Save dialog and into the names on the disk unchanged.
TEST(StandInBrowser, InUnicodeModeSetsItsTextsWideAndSavesUnderTheWideName) {
  const std::string title = "\xE6\x96\xB0\xE9\x97\xBB \xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8 "
                            "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xF0\x9F\x94\xA5";  // 新闻 Новости Ελλάδα 🔥
  const std::string name = title + ".html";
  StandInFolder run("standin-unicode");
  const std::string dir = run.folder.path();
  auto standIn = StartStandIn(run.folder, run.With({{"Unicode", "1"}, {"Title", title}, {"Caption", "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C"}}));
  ASSERT_TRUE(standIn.has_value());
  HWND main = WaitForWindow(standIn->id(), "OpWindow", nullptr, kBoundMs);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(run.ChildCommandLine().has_value());
  wchar_t caption[512] = {};
  GetWindowTextW(main, caption, 512);
  EXPECT_EQ(WideToUtf8(caption), title + " - Opera");
  EXPECT_TRUE(IsWindowUnicode(main));
  HWND page = GetWindow(main, GW_CHILD);
  ASSERT_NE(page, nullptr);
  wchar_t pageText[512] = {};
  SendMessageW(page, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(pageText));
  EXPECT_EQ(WideToUtf8(pageText), title);

  PressCtrlS();
  HWND dialog = WaitForForegroundDialog(standIn->id());
  ASSERT_NE(dialog, nullptr) << Joined(StandInLog(run.folder));
  const std::string opened = "dialog \"\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C\"";
  ASSERT_TRUE(WaitForLogLine(run.folder, opened)) << Joined(StandInLog(run.folder));
  const DialogView view = ViewOf(dialog);
  ASSERT_NE(view.nameBox, nullptr) << TreeOf(dialog);
  SelectType(view, 1);
  const std::wstring typed = Utf8ToWide(dir + name);
  SendMessageW(view.nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  SendMessageA(view.save, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitForLogLine(run.folder, "saved " + dir + name)) << Joined(StandInLog(run.folder));
  ASSERT_TRUE(run.EndChild(0));
  EXPECT_EQ(standIn->WaitExit(kBoundMs), 0u);
  const std::vector<std::string> expected = {"key ctrl+s",
                                             opened,
                                             "select 0",
                                             "notify selchange",
                                             "notify selendok",
                                             "select 1",
                                             "notify selchange",
                                             "notify selendok",
                                             "name \"" + dir + name + "\"",
                                             PressSaveLine(true),
                                             "saved " + dir + name,
                                             "kembro exit 0"};
  EXPECT_EQ(StandInLog(run.folder), expected) << Joined(StandInLog(run.folder));
  const std::vector<std::string> names = NamesInW(dir);
  for (const std::string& made : {name, title + "_files"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), made), names.end()) << made << " is not in\n" << Joined(names);
  }
  const auto saved = ReadFileW(dir + name);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->substr(0, 19 + title.size()), "<html><head><title>" + title);
  EXPECT_TRUE(PathExistsW(dir + title + "_files\\page.css"));
  // The name on the disk, as Linux sees it: the UTF-8 of every letter.
  const std::string unixFolder = UnixPathOf(dir);
  ASSERT_FALSE(unixFolder.empty());
  EXPECT_EQ(UnixPathOf(dir + name), unixFolder + "/" + name);
}

}  // namespace
}  // namespace kembro::e2e
