// Bad input to the real Kembro.exe: oversized, malformed and hostile requests, settings and
// records, through the stand-in browser. Each row writes down what happens and checks it: the
// stand-in's log whole, Kembro's exit, every file that is new below the program folder (nothing
// may be written anywhere else the request and settings do not name), and the earlier history
// entry and description line, seeded before the run, still there afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "lib/standin.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"
#include "support/file_tree.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kBoundMs = 30000;
const std::string kEarlierLine = "\"earlier.html\" http://example.com/earlier\r\n";
const std::string kEarlierEntry = "Earlier page|earlier.html";
const std::string kPageFiles = "_files\\page.css";  // what the stand-in writes beside an HTML page

// What is done to the records or the target folder before the run.
enum class Before {
  None,
  HistoryFolder,     // the history page's name is taken by a folder
  HistoryReadOnly,   // the history page is read-only
  HistoryHeld,       // the runner holds the history page open, sharing nothing
  TargetReadOnly,    // the target folder "RO" exists and is read-only
};

struct BadCase {
  const char* name;
  std::string ini;          // Kembro.ini's bytes; {dir} is the program folder
  StandInSettings standIn;  // before Dialogs=1, DelayMs=100 and the bound
  std::vector<std::string> log;    // the stand-in's log, whole; {stamp}: fourteen digits
  std::vector<std::string> files;  // files new below the program folder, in any order
  // The history page's entries afterwards, "title|link"; the seeded one comes first.
  std::vector<std::string> history = {kEarlierEntry};
  Before before = Before::None;
  bool lowSpace = false;  // the free-space warning comes, and the runner chooses OK
};

// Every file and folder below `root`, folders ending in "\", sorted.
std::vector<std::string> Tree(const std::string& root) {
  Win32FileSystem fs;
  return ListTree(fs, root);
}

std::string WriterPath() {
  const std::string kembro = KembroExePath();
  return kembro.substr(0, kembro.find_last_of('\\') + 1) + "tests\\e2e\\kembro_history_writer.exe";
}

// The log of one quick save through the dialog: the name typed, type `index`, the save at `path`.
std::vector<std::string> QuickSave(const std::string& nameBox, int index, const std::string& path) {
  std::vector<std::string> log = {"dialog \"Save As\"", "name \"" + nameBox + "\""};
  const std::vector<std::string> selecting = Selecting(index);
  log.insert(log.end(), selecting.begin(), selecting.end());
  log.insert(log.end(), {"name \"" + path + "\"", "press Save", "saved " + path, "kembro exit 0"});
  return log;
}

// As QuickSave, when the browser could not write the file at `path`.
std::vector<std::string> Failing(const std::string& nameBox, const std::string& path) {
  std::vector<std::string> log = QuickSave(nameBox, 1, path);
  log[log.size() - 2] = "failed " + path;
  return log;
}

std::string Ini(const std::vector<std::string>& lines) {
  std::string ini = "[Main]\r\n";
  for (const std::string& line : lines) ini += line + "\r\n";
  return ini;
}

const std::string kQuick = Ini({"QuickSaveDir=Saved", "TimeOut=1"});

void RunCase(const BadCase& row, int index) {
  // A folder of its own for each test's row: a program of an earlier row that is slow to end
  // never holds the files of this one.
  ProgramFolder folder("bad-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                       std::to_string(index));
  const std::string dir = folder.path();
  ASSERT_TRUE(folder.Write("Kembro.ini", Replaced(row.ini, "{dir}", dir)));

  // The earlier records: one history entry, one description line.
  ASSERT_TRUE(folder.Write("Saved\\descript.ion", kEarlierLine));
  const std::string page = dir + "Saved\\KembroHistory.html";
  if (row.before == Before::HistoryFolder) {
    ASSERT_TRUE(CreateDirectoryA(page.c_str(), nullptr));
  } else {
    const auto code = RunProgram("\"" + WriterPath() + "\" \"" + dir + "Saved\" \"Earlier page\" \"" + dir +
                                     "Saved\\earlier.html\" \"http://example.com/earlier\"",
                                 kBoundMs, dir);
    ASSERT_EQ(code, std::optional<DWORD>(0));
  }
  const std::optional<std::string> pageBefore = folder.Read("Saved\\KembroHistory.html");
  if (row.before == Before::HistoryReadOnly) {
    ASSERT_TRUE(SetFileAttributesA(page.c_str(), FILE_ATTRIBUTE_READONLY));
  }
  if (row.before == Before::TargetReadOnly) {
    ASSERT_TRUE(CreateDirectoryA((dir + "Saved\\RO").c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesA((dir + "Saved\\RO").c_str(), FILE_ATTRIBUTE_READONLY));
  }
  ScopedFileHandle held;
  if (row.before == Before::HistoryHeld) {
    held.Reset(CreateFileA(page.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
  }
  const std::vector<std::string> treeBefore = Tree(dir);

  StandInSettings settings = row.standIn;
  for (auto& [key, value] : settings) value = Replaced(value, "{dir}", dir);
  settings.insert(settings.end(), {{"Dialogs", "1"}, {"DelayMs", "100"}, {"TimeOutMs", "15000"}});
  StandInResult result;
  if (auto standIn = StartStandIn(folder, settings)) {
    result.started = true;
    if (row.lowSpace) {
      HWND box = WaitForWindow(0, "#32770", "Kembro Error", kBoundMs);
      EXPECT_NE(box, nullptr) << "no free-space warning";
      if (box) {
        EXPECT_EQ(ReadMessageBox(box).text,
                  "There is not enough free space on the disk!\rAre you sure what want to continue?");
        EXPECT_TRUE(PressButton(box, IDOK));
      }
    }
    result.exitCode = standIn->WaitExit(kBoundMs);
    result.log = StandInLog(folder);
  }
  held.Reset();
  if (row.before == Before::HistoryReadOnly) SetFileAttributesA(page.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (row.before == Before::TargetReadOnly) SetFileAttributesA((dir + "Saved\\RO").c_str(), FILE_ATTRIBUTE_NORMAL);

  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, std::optional<DWORD>(0)) << "the stand-in did not end as it should";
  std::vector<std::string> log;
  for (const std::string& line : row.log) log.push_back(Replaced(line, "{dir}", dir));
  EXPECT_TRUE(LinesMatch(log, result.log)) << "expected:\n" << Joined(log) << "logged:\n" << Joined(result.log);

  // Nothing earlier gone, and nothing new but the files the row names (and their folders).
  const std::vector<std::string> treeAfter = Tree(dir);
  std::vector<std::string> lost, added;
  std::set_difference(treeBefore.begin(), treeBefore.end(), treeAfter.begin(), treeAfter.end(), std::back_inserter(lost));
  std::set_difference(treeAfter.begin(), treeAfter.end(), treeBefore.begin(), treeBefore.end(), std::back_inserter(added));
  lost.erase(std::remove(lost.begin(), lost.end(), "standin.log"), lost.end());
  EXPECT_TRUE(lost.empty()) << "gone:\n" << Joined(lost);
  std::vector<std::string> newFiles;
  for (const std::string& path : added) {
    if (path.back() != '\\' && path != "standin.ini" && path != "standin.log") newFiles.push_back(path);
  }
  for (const std::string& path : added) {
    if (path.back() != '\\') continue;
    const bool holdsOne = std::any_of(newFiles.begin(), newFiles.end(), [&](const std::string& file) {
      return file.compare(0, path.size(), path) == 0;
    });
    EXPECT_TRUE(holdsOne) << "an empty new folder " << path;
  }
  std::vector<std::string> expected;
  for (const std::string& path : row.files) expected.push_back(Replaced(path, "{dir}", dir));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(newFiles, expected) << "new:\n" << Joined(newFiles) << "expected:\n" << Joined(expected);

  EXPECT_EQ(folder.Read("Saved\\descript.ion"), kEarlierLine);
  if (row.before == Before::HistoryFolder) {
    const DWORD attributes = GetFileAttributesA(page.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
  } else {
    const std::optional<std::string> pageAfter = folder.Read("Saved\\KembroHistory.html");
    ASSERT_TRUE(pageAfter.has_value()) << "the history page is gone";
    const std::vector<std::string> entries = HistoryEntries(*pageAfter);
    EXPECT_TRUE(LinesMatch(row.history, entries)) << "expected:\n" << Joined(row.history) << "found:\n" << Joined(entries);
    if (row.history.size() == 1) {
      EXPECT_EQ(pageAfter, pageBefore) << "the history page changed";
    }
  }
}

void RunTable(const std::vector<BadCase>& cases) {
  int index = 0;
  for (const BadCase& row : cases) {
    SCOPED_TRACE(row.name);
    RunCase(row, index++);
  }
}

const std::string kHtml = "/format=html /method=quick";

// A quick html save of a page of title `title` into "Saved": the name Kembro types, the file.
BadCase TitleCase(const char* name, const std::string& title, const std::string& nameBox, const std::string& file,
                  const std::string& historyTitle, const std::string& link) {
  return {name, kQuick, {{"Title", title}, {"Arguments", kHtml}},
          QuickSave(nameBox, 1, "{dir}Saved\\" + file + ".html"),
          {"Saved\\" + file + ".html", "Saved\\" + file + kPageFiles},
          {kEarlierEntry, historyTitle + "|" + link + ".html"}};
}

std::vector<BadCase> RequestCases() {
  const std::string longText(32000, 'a');
  const std::string longData(10000, 'b');
  const std::string badUtf8 = "<html><!-- Kembro settings /method=quick /text=''bad \xC3\x28\xFF\xFE\xE2\x82 end'' -->"
                              "<body>Page file</body></html>";
  return {
      {"a 32 KB command line: the text name is cut at 128 bytes", kQuick,
       {{"Title", "Long page"}, {"Arguments", kHtml + " /text=''" + longText + "''"}},
       QuickSave("Long page", 1, "{dir}Saved\\" + std::string(128, 'a') + ".html"),
       {"Saved\\" + std::string(128, 'a') + ".html", "Saved\\" + std::string(128, 'a') + kPageFiles},
       {kEarlierEntry, "Long page|" + std::string(128, 'a') + ".html"}},
      {"a 10 KB data: text: read whole, the save goes on", kQuick,
       {{"Title", "Data page"}, {"Start", "data"}, {"Dialogs", "0"},
        {"Arguments", "/format=mht /method=quick /junk=''" + longData + "''"}},
       {"key ctrl+s", "dialog \"Save As\"", "name \"Data page\"", "select 0", "notify selchange", "notify selendok",
        "select 2", "notify selchange", "notify selendok", "name \"{dir}Saved\\Data page.mht\"", "press Save",
        "saved {dir}Saved\\Data page.mht", "kembro exit 0"},
       {"Saved\\Data page.mht"},
       {kEarlierEntry, "Data page|Data%20page.mht"}},
      {"invalid escapes in a data: text stay as they are", kQuick,
       {{"Title", "Escape page"}, {"Start", "data"}, {"DataEscape", "0"}, {"Dialogs", "0"},
        {"Arguments", "/format=mht /method=quick /text=''100%zz %4 %%''"}},
       {"key ctrl+s", "dialog \"Save As\"", "name \"Escape page\"", "select 0", "notify selchange", "notify selendok",
        "select 2", "notify selchange", "notify selendok", "name \"{dir}Saved\\100%zz %4 %%.mht\"", "press Save",
        "saved {dir}Saved\\100%zz %4 %%.mht", "kembro exit 0"},
       {"Saved\\100%zz %4 %%.mht"},
       {kEarlierEntry, "Escape page|100%25zz%20%254%20%25%25.mht"}},
      {"invalid UTF-8 in a page file's settings comment", kQuick,
       {{"Title", "File page"}, {"Start", "pagefile"}, {"Dialogs", "0"}, {"PageContent", badUtf8}},
       {"kembro exit 0"},
       {"Saved\\bad _(_ end.html"},
       {kEarlierEntry, "bad _(_ end|bad%20_(_%20end.html"}},
  };
}

std::vector<BadCase> TitleCases() {
  std::string everyByte = "x";
  for (int byte = 1; byte <= 0xFF; ++byte) {
    if (byte != '\r' && byte != '\n') everyByte += static_cast<char>(byte);
  }
  everyByte += "x";
  // What is left of it: the forbidden bytes made "_", the controls gone, cut at 128 bytes;
  // the name box lacks the dot before the escaped "/" that the file name keeps.
  std::string kept = "x_ !_$%&'()_+,-._0123456789_;_=_@ABCDEFGHIJKLMNOPQRSTUVWXYZ[_]^_`abcdefghijklmnopqrstuvwxyz{_}~";
  for (int byte = 0x7F; byte <= 0x9F; ++byte) kept += static_cast<char>(byte);
  const std::string keptBox = Replaced(kept, "-._", "-_");
  const std::string t255(255, 't'), u300(300, 'u'), t128(128, 't'), u128(128, 'u');
  return {
      TitleCase("a title of 255 bytes: the name cut at 128", t255, t128, t128, t255, t128),
      TitleCase("a title of 300 bytes: the name cut at 128", u300, u128, u128, u300, u128),
      TitleCase("a title holding every byte but CR and LF", everyByte, keptBox, kept, "{any}", "{any}"),
      TitleCase("a title climbing out of the folder stays in it", "..\\..\\x", "x", "x", "\\..\\x", "x"),
      TitleCase("a title with a colon", "a:b", "a_b", "a_b", "a:b", "a_b"),
      TitleCase("a device name as title", "CON", "CON-", "CON-", "CON", "CON-"),
  };
}

std::vector<BadCase> SettingsCases() {
  std::string garbage;
  uint32_t seed = 12345;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1103515245u + 12345u;
    garbage += static_cast<char>((seed >> 16) & 0xFF);
  }
  const std::string page = "Settings page";
  const StandInSettings standIn = {{"Title", page}, {"Arguments", kHtml}};
  std::string longPath = "{dir}";
  for (int i = 0; i < 6; ++i) longPath += std::string(49, 'p') + "\\";
  return {
      {"a settings file of binary garbage: the defaults", garbage, standIn,
       QuickSave(page, 1, "{dir}" + page + ".html"),
       {page + ".html", page + kPageFiles, "KembroHistory.html"}},
      {"10 KB values: read as far as they go", Ini({"QuickSaveDir=Saved", "TimeOut=1", "ChmOptions=" + std::string(10000, 'c'),
                                                   "QuickSaveImgDir=" + std::string(10000, 'i')}),
       standIn, QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles},
       {kEarlierEntry, page + "|Settings%20page.html"}},
      {"a negative TimeOut gives the default", Ini({"QuickSaveDir=Saved", "TimeOut=-5"}), standIn,
       QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles},
       {kEarlierEntry, page + "|Settings%20page.html"}},
      {"a huge TimeOut gives the default", Ini({"QuickSaveDir=Saved", "TimeOut=99999999"}), standIn,
       QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles},
       {kEarlierEntry, page + "|Settings%20page.html"}},
      {"QuickSaveDir naming a file: the browser cannot save there, nothing recorded, the file kept",
       Ini({"QuickSaveDir=Saved\\descript.ion", "TimeOut=1"}), standIn,
       Failing(page, "{dir}Saved\\descript.ion\\" + page + ".html"),
       {}},
      // The browser opens its dialog once the warning has been answered.
      {"QuickSaveDir on a missing drive: the free-space warning, OK, the browser cannot save there",
       Ini({"QuickSaveDir=Q:\\x", "TimeOut=4"}), {{"Title", page}, {"DelayMs", "1500"}, {"Arguments", kHtml}},
       Failing(page, "Q:\\x\\" + page + ".html"),
       {}, {kEarlierEntry}, Before::None, true},
      // A Save dialog that is pressed with a longer path than a file's may never answer.
      {"a 300-byte QuickSaveDir: the dialog prepared, no path typed, nothing pressed, a silent end",
       Ini({"QuickSaveDir=" + longPath, "TimeOut=1"}), standIn,
       {"dialog \"Save As\"", "name \"Settings page\"", "select 0", "notify selchange", "notify selendok", "select 1",
        "notify selchange", "notify selendok", "kembro exit 0", "cancelled"},
       {}},
      {"an unknown placeholder stays, a folder inside the program folder", Ini({"QuickSaveDir=%NOPE%\\x", "TimeOut=1"}),
       standIn, QuickSave(page, 1, "{dir}%NOPE%\\x\\" + page + ".html"),
       {"%NOPE%\\x\\" + page + ".html", "%NOPE%\\x\\" + page + kPageFiles, "%NOPE%\\x\\KembroHistory.html"}},
  };
}

std::vector<BadCase> RecordCases() {
  const std::string page = "Record page";
  const StandInSettings standIn = {{"Title", page}, {"Arguments", kHtml}};
  const std::vector<std::string> saved = {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles};
  std::vector<std::string> more = saved;
  more.push_back("Saved\\KembroHistory.html.tmp");
  return {
      {"a history page that is a folder: saved, not recorded", kQuick, standIn,
       QuickSave(page, 1, "{dir}Saved\\" + page + ".html"), saved, {}, Before::HistoryFolder},
      {"a read-only history page: saved, the page kept as it was, its work copy beside it for the next run", kQuick, standIn,
       QuickSave(page, 1, "{dir}Saved\\" + page + ".html"), more, {kEarlierEntry}, Before::HistoryReadOnly},
      {"a history page held open by another program: saved, the page kept as it was", kQuick, standIn,
       QuickSave(page, 1, "{dir}Saved\\" + page + ".html"), saved, {kEarlierEntry}, Before::HistoryHeld},
      {"a read-only target folder", kQuick, {{"Title", page}, {"Arguments", kHtml + " /path=''RO''"}},
       QuickSave(page, 1, "{dir}Saved\\RO\\" + page + ".html"),
       {"Saved\\RO\\" + page + ".html", "Saved\\RO\\" + page + kPageFiles},
       {kEarlierEntry, page + "|RO/Record%20page.html"}, Before::TargetReadOnly},
  };
}

TEST(BadInput, OversizedAndMalformedRequests) { RunTable(RequestCases()); }
TEST(BadInput, HostilePageTitles) { RunTable(TitleCases()); }
TEST(BadInput, BrokenSettings) { RunTable(SettingsCases()); }
TEST(BadInput, RecordsAndFoldersInTheWay) { RunTable(RecordCases()); }

}  // namespace
}  // namespace kembro::e2e
