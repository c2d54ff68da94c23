// Bad input to the real Kembro.exe: oversized, malformed and hostile requests, settings and
// records, through the stand-in browser. Each row writes down what happens and checks it: the
// stand-in's log whole, Kembro's exit, every file that is new below the program folder (nothing
// may be written anywhere else the request and settings do not name), and the earlier history
// entry and description line, seeded before the run, still there afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "lib/kembro_box.h"
#include "lib/record_files.h"
#include "lib/standin.h"
#include "lib/system_texts.h"
#include "lib/table_rows.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/file_tree.h"

namespace kembro::e2e {
namespace {

const std::string kEarlierLine = "\"earlier.html\" http://example.com/earlier\r\n";
const std::string kEarlierEntry = "Earlier page|earlier.html";

// What is done to the records or the target folder before the run.
enum class Before {
  None,
  NoRecords,         // a fresh quick-save folder: no history page, no description list
  HistoryFolder,     // the history page's name is taken by a folder
  HistoryReadOnly,   // the history page is read-only
  HistoryHeld,       // the runner holds the history page open, sharing nothing
  TargetReadOnly,    // the target folder "RO" exists and is read-only
};

// One row: what is laid out, what the browser does, and what the run leaves. {dir} is the
// program folder.
struct BadCase {
  const char* name;
  std::string ini = {};  // Kembro.ini's bytes
  Before before = Before::None;
  StandInSettings standIn = {};         // before Dialogs=1, DelayMs=100 and the bound
  bool lowSpace = false;                // the free-space warning comes, and the runner chooses OK
  bool told = false;                    // the history's failure box comes, and the runner chooses OK
  std::vector<std::string> log = {};    // the stand-in's log, whole; {stamp}: fourteen digits
  // Files new below the program folder, in any order; beside a new history page, and beside the
  // seeded one when the run added an entry to it, the index is expected too (ExpectedNewFiles).
  std::vector<std::string> files = {};
  // The history page's entries afterwards, "title|link"; the seeded one comes first. Only that
  // one (as it is unless set): the page is also unchanged byte for byte.
  std::vector<std::string> history = {kEarlierEntry};
};

// Every file and folder below `root`, folders ending in "\", sorted.
std::vector<std::string> Tree(const std::string& root) {
  Win32FileSystem fs;
  return ListTree(fs, root);
}

// The log of one quick save through the dialog: the name typed, type `index`, the save at `path`.
std::vector<std::string> QuickSave(const std::string& nameBox, int index, const std::string& path) {
  return Start("dialog \"Save As\"") + ("name \"" + nameBox + "\"") + Selecting(index) + Saving(path) + "kembro exit 0";
}

// As QuickSave, when the browser could not write the file at `path`.
std::vector<std::string> Failing(const std::string& nameBox, const std::string& path) {
  std::vector<std::string> log = QuickSave(nameBox, 1, path);
  log[log.size() - 2] = "failed " + path;
  return log;
}

const std::string kQuick = Ini({"QuickSaveDir=Saved", "TimeOut=1"});
const std::string kPage = "Saved\\KembroHistory.html";

// ---------------------------------------------------------------------------------------------
// Laying out: Kembro.ini, the earlier records (one history entry, one description line), and
// what the row puts in their way.

// What a row puts in the way, taken away again when this goes (or earlier, by TakeAway): the
// held page closed, the read-only ones made writable, so that the checks can read them and the
// program folder can go.
class InTheWay {
 public:
  InTheWay() = default;
  InTheWay(const InTheWay&) = delete;
  InTheWay& operator=(const InTheWay&) = delete;
  ~InTheWay() { TakeAway(); }

  // Makes the file or folder read-only.
  bool MakeReadOnly(const std::string& path) {
    if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)) return false;
    readOnly_.push_back(path);
    return true;
  }
  // Holds the file open, sharing nothing.
  bool Hold(const std::string& path) {
    held_.Reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return held_.valid();
  }
  void TakeAway() {
    held_.Reset();
    for (const std::string& path : readOnly_) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    readOnly_.clear();
  }

 private:
  ScopedFileHandle held_;
  std::vector<std::string> readOnly_;
};

// What the program folder held once laid out.
struct Earlier {
  std::optional<std::string> page;  // the history page's bytes
  std::vector<std::string> tree;    // every file and folder
};

// The description line, and the history entry written by the real writer or, for a row whose
// page is a folder, that folder.
void WriteEarlierRecords(Before before, const ProgramFolder& folder) {
  const std::string dir = folder.path();
  if (before == Before::NoRecords) {
    ASSERT_TRUE(CreateDirectoryA((dir + "Saved").c_str(), nullptr));
    return;
  }
  ASSERT_TRUE(folder.Write("Saved\\descript.ion", kEarlierLine));
  if (before == Before::HistoryFolder) {
    ASSERT_TRUE(CreateDirectoryA((dir + kPage).c_str(), nullptr));
  } else {
    const auto code = RunProgram("\"" + HistoryWriterPath() + "\" \"" + dir + "Saved\" \"Earlier page\" \"" + dir +
                                     "Saved\\earlier.html\" \"http://example.com/earlier\"",
                                 kBoundMs, dir);
    ASSERT_EQ(code, std::optional<DWORD>(0));
  }
}

void MakeHistoryReadOnly(const std::string& dir, InTheWay& way) { ASSERT_TRUE(way.MakeReadOnly(dir + kPage)); }
void HoldHistory(const std::string& dir, InTheWay& way) { ASSERT_TRUE(way.Hold(dir + kPage)); }
void MakeTargetReadOnly(const std::string& dir, InTheWay& way) {
  ASSERT_TRUE(CreateDirectoryA((dir + "Saved\\RO").c_str(), nullptr));
  ASSERT_TRUE(way.MakeReadOnly(dir + "Saved\\RO"));
}

void PutInTheWay(Before before, const std::string& dir, InTheWay& way) {
  switch (before) {
    case Before::None:
    case Before::NoRecords:
    case Before::HistoryFolder:  // laid out with the earlier records
      return;
    case Before::HistoryReadOnly:
      return MakeHistoryReadOnly(dir, way);
    case Before::HistoryHeld:
      return HoldHistory(dir, way);
    case Before::TargetReadOnly:
      return MakeTargetReadOnly(dir, way);
  }
}

void LayOut(const BadCase& row, const ProgramFolder& folder, InTheWay& way, Earlier& earlier) {
  const std::string dir = folder.path();
  ASSERT_TRUE(folder.Write("Kembro.ini", Replaced(row.ini, "{dir}", dir)));
  ASSERT_NO_FATAL_FAILURE(WriteEarlierRecords(row.before, folder));
  earlier.page = folder.Read(kPage);
  ASSERT_NO_FATAL_FAILURE(PutInTheWay(row.before, dir, way));
  earlier.tree = Tree(dir);
}

// ---------------------------------------------------------------------------------------------
// Playing the user: the stand-in starts Kembro, and the free-space warning, for a row that
// expects it, is answered OK.

void AcceptLowSpace() {
  HWND box = WaitForKembroBox(kBoundMs);
  EXPECT_NE(box, nullptr) << "no free-space warning";
  if (!box) return;
  EXPECT_EQ(ReadMessageBox(box).text, kLowFreeSpaceText);
  EXPECT_TRUE(PressButton(box, IDOK));
}

// The history's failure box, answered OK.
void AcceptRecordFailure() {
  HWND box = WaitForKembroBox(kBoundMs);
  EXPECT_NE(box, nullptr) << "no failure box";
  if (!box) return;
  EXPECT_EQ(ReadMessageBox(box).text, "Unable to update KembroHistory.html!");
  EXPECT_TRUE(PressButton(box, IDOK));
}

void PlayRow(const BadCase& row, const ProgramFolder& folder) {
  auto standIn = StartStandIn(folder, WithDefaults(WithDir(row.standIn, folder.path()), 15000));
  ASSERT_TRUE(standIn.has_value());
  if (row.lowSpace) AcceptLowSpace();
  if (row.told) AcceptRecordFailure();
  EXPECT_EQ(standIn->WaitExit(kBoundMs), std::optional<DWORD>(0)) << "the stand-in did not end as it should";
}

// ---------------------------------------------------------------------------------------------
// Checking: the stand-in's log whole; nothing earlier gone and nothing new but the files the row
// names (and their folders); the earlier description line and history entry still there.

// The files the row expects new, in UTF-8, sorted: the row's own, and the index of saved pages
// beside each history page the run recorded in. A new page the row names brings it
// (WithIndexBesideHistory); the seeded page, which its writer made without an index, brings it
// when the run added an entry there, and not when its entries are only the seeded one (a page
// in the way, a save not recorded) or it is a folder.
std::vector<std::string> ExpectedNewFiles(const BadCase& row, const std::string& dir) {
  // The rows name the files in the ANSI code page, as the stand-in browser writes them; the
  // listing gives UTF-8.
  Win32Codepage codepage;
  std::vector<std::string> expected;
  for (const std::string& file : WithDir(row.files, dir)) expected.push_back(codepage.AnsiToUtf8(file));
  const bool seeded = row.before != Before::NoRecords && row.before != Before::HistoryFolder;
  if (seeded && row.history.size() > 1) expected.push_back(IndexBeside(kPage));
  return WithIndexBesideHistory(expected);
}

void CheckNewFiles(const BadCase& row, const std::string& dir, const std::vector<std::string>& treeBefore) {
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
  const std::vector<std::string> expected = ExpectedNewFiles(row, dir);
  EXPECT_EQ(newFiles, expected) << "new:\n" << Joined(newFiles) << "expected:\n" << Joined(expected);
}

// The earlier description line and history entry still there (a folder in the page's place still
// a folder), and the page unchanged byte for byte when the row adds no entry.
void CheckRecords(const BadCase& row, const ProgramFolder& folder, const std::optional<std::string>& pageBefore) {
  EXPECT_EQ(folder.Read("Saved\\descript.ion"),
            row.before == Before::NoRecords ? std::nullopt : std::optional<std::string>(kEarlierLine));
  if (row.before == Before::HistoryFolder) {
    const DWORD attributes = GetFileAttributesA((folder.path() + kPage).c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
  } else {
    const std::optional<std::string> pageAfter = folder.Read(kPage);
    ASSERT_TRUE(pageAfter.has_value()) << "the history page is gone";
    EXPECT_TRUE(SameLines("the history entries", row.history, HistoryEntries(*pageAfter)));
    if (row.history.size() == 1 && row.before != Before::NoRecords) {
      EXPECT_EQ(pageAfter, pageBefore) << "the history page changed";
    }
  }
}

void Check(const BadCase& row, const ProgramFolder& folder, const Earlier& earlier) {
  EXPECT_TRUE(SameLines("the stand-in's log", WithDir(row.log, folder.path()), StandInLog(folder)));
  CheckNewFiles(row, folder.path(), earlier.tree);
  CheckRecords(row, folder, earlier.page);
}

void RunCase(const BadCase& row, int index) {
  ProgramFolder folder(RowFolderName("bad", index));
  InTheWay way;
  Earlier earlier;
  ASSERT_NO_FATAL_FAILURE(LayOut(row, folder, way, earlier));
  ASSERT_NO_FATAL_FAILURE(PlayRow(row, folder));
  way.TakeAway();
  Check(row, folder, earlier);
}

void RunTable(const std::vector<BadCase>& cases) { RunRows(cases, RunCase); }

const std::string kHtml = "/format=html /method=quick";

// A quick html save of a page of title `title` into "Saved": the name Kembro types, the file.
BadCase TitleCase(const char* name, const std::string& title, const std::string& nameBox, const std::string& file,
                  const std::string& historyTitle, const std::string& link) {
  return {.name = name,
          .ini = kQuick,
          .standIn = {{"Title", title}, {"Arguments", kHtml}},
          .log = QuickSave(nameBox, 1, "{dir}Saved\\" + file + ".html"),
          .files = {"Saved\\" + file + ".html", "Saved\\" + file + kPageFiles},
          .history = {kEarlierEntry, historyTitle + "|" + link + ".html"}};
}

std::vector<BadCase> RequestCases() {
  const std::string longText(32000, 'a');
  const std::string longData(10000, 'b');
  const std::string badUtf8 = "<html><!-- Kembro settings /method=quick /text=''bad \xC3\x28\xFF\xFE\xE2\x82 end'' -->"
                              "<body>Page file</body></html>";
  return {
      {.name = "a 32 KB command line: the text name is cut at 128 bytes",
       .ini = kQuick,
       .standIn = {{"Title", "Long page"}, {"Arguments", kHtml + " /text=''" + longText + "''"}},
       .log = QuickSave("Long page", 1, "{dir}Saved\\" + std::string(128, 'a') + ".html"),
       .files = {"Saved\\" + std::string(128, 'a') + ".html", "Saved\\" + std::string(128, 'a') + kPageFiles},
       .history = {kEarlierEntry, "Long page|" + std::string(128, 'a') + ".html"}},
      {.name = "a 10 KB data: text: read whole, the save goes on",
       .ini = kQuick,
       .standIn = {{"Title", "Data page"}, {"Start", "data"}, {"Dialogs", "0"},
                   {"Arguments", "/format=mht /method=quick /junk=''" + longData + "''"}},
       .log = {"key ctrl+s", "dialog \"Save As\"", "name \"Data page\"", "select 0", "notify selchange",
               "notify selendok", "select 2", "notify selchange", "notify selendok",
               "name \"{dir}Saved\\Data page.mht\"", PressSaveLine(), "saved {dir}Saved\\Data page.mht", "kembro exit 0"},
       .files = {"Saved\\Data page.mht"},
       .history = {kEarlierEntry, "Data page|Data%20page.mht"}},
      {.name = "invalid escapes in a data: text stay as they are",
       .ini = kQuick,
       .standIn = {{"Title", "Escape page"}, {"Start", "data"}, {"DataEscape", "0"}, {"Dialogs", "0"},
                   {"Arguments", "/format=mht /method=quick /text=''100%zz %4 %%''"}},
       .log = {"key ctrl+s", "dialog \"Save As\"", "name \"Escape page\"", "select 0", "notify selchange",
               "notify selendok", "select 2", "notify selchange", "notify selendok",
               "name \"{dir}Saved\\100%zz %4 %%.mht\"", PressSaveLine(), "saved {dir}Saved\\100%zz %4 %%.mht",
               "kembro exit 0"},
       .files = {"Saved\\100%zz %4 %%.mht"},
       .history = {kEarlierEntry, "Escape page|100%25zz%20%254%20%25%25.mht"}},
      {.name = "invalid UTF-8 in a page file's settings comment",
       .ini = kQuick,
       .standIn = {{"Title", "File page"}, {"Start", "pagefile"}, {"Dialogs", "0"}, {"PageContent", badUtf8}},
       .log = {"kembro exit 0"},
       .files = {"Saved\\bad _(_ end.html"},
       .history = {kEarlierEntry, "bad _(_ end|bad%20_(_%20end.html"}},
  };
}

std::vector<BadCase> TitleCases() {
  std::string everyByte = "x";
  for (int byte = 1; byte <= 0xFF; ++byte) {
    if (byte != '\r' && byte != '\n') everyByte += static_cast<char>(byte);
  }
  everyByte += "x";
  // What is left of it: the forbidden bytes made "_", the controls gone, cut at 128 UTF-16
  // units; the name box lacks the dot before the escaped "/" that the file name keeps. Up to "~"
  // every code page reads the bytes as ASCII. From 0x7F on, none of them forbidden, they are
  // the characters this code page reads them as: one a byte in 1252 and 1251 (0x7F to 0x9F
  // are kept), double-byte pairs and half-width katakana in 932 (0x7F to 0xAF, the pairs whole).
  // No code page of the rig reads a byte as a surrogate pair, so the cut splits none.
  const std::string ascii = "x_ !_$%&'()_+,-._0123456789_;_=_@ABCDEFGHIJKLMNOPQRSTUVWXYZ[_]^_`abcdefghijklmnopqrstuvwxyz{_}~";
  Win32Codepage codepage;
  const std::wstring high = Utf8ToWide(codepage.AnsiToUtf8(everyByte.substr(everyByte.find('\x7F'))));
  const std::string keptText = ascii + WideToUtf8(high.substr(0, 128 - ascii.size()));
  // The rows give the names in the ANSI code page, as the stand-in browser types and writes them.
  const std::string kept = codepage.Utf8ToAnsi(keptText);
  const std::string keptBox = codepage.Utf8ToAnsi(Replaced(keptText, "-._", "-_"));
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
      {.name = "a settings file of binary garbage: the defaults",
       .ini = garbage,
       .standIn = standIn,
       .log = QuickSave(page, 1, "{dir}" + page + ".html"),
       .files = {page + ".html", page + kPageFiles, "KembroHistory.html"}},
      {.name = "10 KB values: read as far as they go",
       .ini = Ini({"QuickSaveDir=Saved", "TimeOut=1", "ChmOptions=" + std::string(10000, 'c'),
                   "QuickSaveImgDir=" + std::string(10000, 'i')}),
       .standIn = standIn,
       .log = QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       .files = {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles},
       .history = {kEarlierEntry, page + "|Settings%20page.html"}},
      {.name = "a negative TimeOut gives the default",
       .ini = Ini({"QuickSaveDir=Saved", "TimeOut=-5"}),
       .standIn = standIn,
       .log = QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       .files = {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles},
       .history = {kEarlierEntry, page + "|Settings%20page.html"}},
      {.name = "a huge TimeOut gives the default",
       .ini = Ini({"QuickSaveDir=Saved", "TimeOut=99999999"}),
       .standIn = standIn,
       .log = QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       .files = {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles},
       .history = {kEarlierEntry, page + "|Settings%20page.html"}},
      {.name = "QuickSaveDir naming a file: the browser cannot save there, nothing recorded, the file kept",
       .ini = Ini({"QuickSaveDir=Saved\\descript.ion", "TimeOut=1"}),
       .standIn = standIn,
       .log = Failing(page, "{dir}Saved\\descript.ion\\" + page + ".html")},
      // The browser opens its dialog once the warning has been answered.
      {.name = "QuickSaveDir on a missing drive: the free-space warning, OK, the browser cannot save there",
       .ini = Ini({"QuickSaveDir=Q:\\x", "TimeOut=4"}),
       .standIn = {{"Title", page}, {"DelayMs", "1500"}, {"Arguments", kHtml}},
       .lowSpace = true,
       .log = Failing(page, "Q:\\x\\" + page + ".html")},
      // A Save dialog that is pressed with a longer path than a file's may never answer.
      {.name = "a 300-byte QuickSaveDir: the dialog prepared, no path typed, nothing pressed, a silent end",
       .ini = Ini({"QuickSaveDir=" + longPath, "TimeOut=1"}),
       .standIn = standIn,
       .log = {"dialog \"Save As\"", "name \"Settings page\"", "select 0", "notify selchange", "notify selendok",
               "select 1", "notify selchange", "notify selendok", "kembro exit 0", "cancelled"}},
      {.name = "an unknown placeholder stays, a folder inside the program folder",
       .ini = Ini({"QuickSaveDir=%NOPE%\\x", "TimeOut=1"}),
       .standIn = standIn,
       .log = QuickSave(page, 1, "{dir}%NOPE%\\x\\" + page + ".html"),
       .files = {"%NOPE%\\x\\" + page + ".html", "%NOPE%\\x\\" + page + kPageFiles, "%NOPE%\\x\\KembroHistory.html"}},
  };
}

std::vector<BadCase> RecordCases() {
  const std::string page = "Record page";
  const StandInSettings standIn = {{"Title", page}, {"Arguments", kHtml}};
  const std::vector<std::string> saved = {"Saved\\" + page + ".html", "Saved\\" + page + kPageFiles};
  return {
      {.name = "a history page that is a folder: saved, not recorded, told",
       .ini = kQuick,
       .before = Before::HistoryFolder,
       .standIn = standIn,
       .told = true,
       .log = QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       .files = saved,
       .history = {}},
      {.name = "a read-only history page: saved, the page kept as it was, no work copy left, told",
       .ini = kQuick,
       .before = Before::HistoryReadOnly,
       .standIn = standIn,
       .told = true,
       .log = QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       .files = saved},
      {.name = "a history page held open by another program: saved, the page kept as it was, told",
       .ini = kQuick,
       .before = Before::HistoryHeld,
       .standIn = standIn,
       .told = true,
       .log = QuickSave(page, 1, "{dir}Saved\\" + page + ".html"),
       .files = saved},
      {.name = "a read-only target folder",
       .ini = kQuick,
       .before = Before::TargetReadOnly,
       .standIn = {{"Title", page}, {"Arguments", kHtml + " /path=''RO''"}},
       .log = QuickSave(page, 1, "{dir}Saved\\RO\\" + page + ".html"),
       .files = {"Saved\\RO\\" + page + ".html", "Saved\\RO\\" + page + kPageFiles},
       .history = {kEarlierEntry, page + "|RO/Record%20page.html"}},
  };
}

// A fresh quick-save folder: pages and paths named as the history page never take its name.
std::vector<BadCase> RecordNameCases() {
  const auto pageFile = [](const std::string& title, const std::string& settings) {
    return StandInSettings{{"Title", title}, {"Start", "pagefile"}, {"Dialogs", "0"},
                           {"PageContent", "<html><!-- Kembro settings /method=quick" + settings +
                                               " --><body>Page file</body></html>"}};
  };
  return {
      {.name = "a page file whose path option names the history page: a folder of its own, recorded",
       .ini = kQuick,
       .before = Before::NoRecords,
       .standIn = pageFile("File page", " /path=''KembroHistory.html''"),
       .log = {"kembro exit 0"},
       .files = {"Saved\\KembroHistory_1.html\\File page.html", "Saved\\KembroHistory.html"},
       .history = {"File page|KembroHistory_1.html/File%20page.html"}},
      {.name = "a page file titled as the history page: saved beside it",
       .ini = kQuick,
       .before = Before::NoRecords,
       .standIn = pageFile("KembroHistory", ""),
       .log = {"kembro exit 0"},
       .files = {"Saved\\KembroHistory_1.html", "Saved\\KembroHistory.html"},
       .history = {"KembroHistory|KembroHistory_1.html"}},
      {.name = "a page file whose text names the history page: saved beside it",
       .ini = kQuick,
       .before = Before::NoRecords,
       .standIn = pageFile("File page", " /text=''KembroHistory''"),
       .log = {"kembro exit 0"},
       .files = {"Saved\\KembroHistory_1.html", "Saved\\KembroHistory.html"},
       .history = {"KembroHistory|KembroHistory_1.html"}},
      {.name = "a dialog save titled as the history page: saved beside it",
       .ini = kQuick,
       .before = Before::NoRecords,
       .standIn = {{"Title", "KembroHistory"}, {"Arguments", kHtml}},
       .log = QuickSave("KembroHistory", 1, "{dir}Saved\\KembroHistory_1.html"),
       .files = {"Saved\\KembroHistory_1.html", "Saved\\KembroHistory_1" + kPageFiles, "Saved\\KembroHistory.html"},
       .history = {"KembroHistory|KembroHistory_1.html"}},
  };
}

TEST(BadInput, OversizedAndMalformedRequests) { RunTable(RequestCases()); }
TEST(BadInput, HostilePageTitles) { RunTable(TitleCases()); }
TEST(BadInput, BrokenSettings) { RunTable(SettingsCases()); }
TEST(BadInput, RecordsAndFoldersInTheWay) { RunTable(RecordCases()); }
TEST(BadInput, PagesNamedAsTheRecords) { RunTable(RecordNameCases()); }

}  // namespace
}  // namespace kembro::e2e
