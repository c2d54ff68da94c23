// Titles in any script, end to end: the stand-in browser in its Unicode mode (its caption set
// wide, the real GetSaveFileNameW) starts the real Kembro.exe, and each row checks the name the
// saved file has on the disk, the history row, the descript.ion line and, in Chromium, that the
// history page's link reaches the saved file. The rows run in every code page of the rig (1252,
// 1251 and the double-byte 932); a row that names code pages runs only in those. Titles that the
// code page can write, saved by the stand-in in its ANSI mode as every other table does, give
// exactly the bytes they give in those tables: the name typed, the history row and the
// descript.ion line.
// Every text in this file is UTF-8.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/expected_lines.h"
#include "lib/history_links.h"
#include "lib/standin.h"
#include "lib/system_texts.h"
#include "lib/table_rows.h"
#include "lib/wide_files.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kBrowserMs = 90000;
constexpr char kUrl[] = "http://example.com/page.html";

enum class Kind {
  Page,      // quick save through the Save dialog, format html
  Image,     // quick save of an image through the image Save dialog
  PageFile,  // the browser hands Kembro a page file named in the same script, which is copied
  Snapshot,  // format png: the page picture
  Help,      // format chm: the page compiled by the stand-in help compiler
};

struct UnicodeCase {
  const char* name;
  std::string title;
  std::vector<UINT> codePages = {};  // where the row runs; none: in every code page
  Kind kind = Kind::Page;
  bool ansiBrowser = false;    // the stand-in in its ANSI mode, as the other tables run it
  std::string proposed = {};   // the image Save dialog's proposed name
  std::string typed = {};      // the name typed before the type is chosen; empty: `saved` less ".html"
  std::string saved;           // the saved file, below Saved\ ("\" between folders)
  std::string history;         // the history entry, "title|link"
  // Every byte of the records is today's: the typed name and the descript.ion line in the ANSI
  // code page, exactly (else the descript.ion line is read in the form the file says it has).
  bool exactBytes = false;
};

bool RunsHere(const UnicodeCase& row) {
  return row.codePages.empty() || std::find(row.codePages.begin(), row.codePages.end(), GetACP()) != row.codePages.end();
}

std::string FolderPartOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string NamePartOf(const std::string& path) { return path.substr(FolderPartOf(path).size()); }

// The page file of the page-file rows, below the program folder: its name, on the command line
// Kembro is started with, is outside every code page too.
const std::string kPageFileName = "网页 ページ.html";

// The stand-in's settings of the row's kind, texts in UTF-8; `dir` is the program folder.
StandInSettings BrowserOf(const UnicodeCase& row, const std::string& dir) {
  const std::string url = kUrl;
  StandInSettings settings = {{"Title", row.title}, {"Url", url}};
  switch (row.kind) {
    case Kind::Page:
      settings.push_back({"Arguments", "/format=html /method=quick /url=''%U''"});
      break;
    case Kind::Image:
      settings.insert(settings.end(), {{"DialogKind", "image"}, {"ImageType", "jpg"}, {"ProposedName", row.proposed},
                                       {"Arguments", "/format=img /method=quick /url=''%U''"}});
      break;
    case Kind::PageFile:
      settings.insert(settings.end(),
                      {{"Start", "pagefile"}, {"Dialogs", "0"}, {"PageFile", dir + kPageFileName},
                       {"PageContent", "<html><!-- Kembro settings /method=quick /url=''" + url +
                                           "'' --><body>Page file</body></html>"}});
      break;
    case Kind::Snapshot:
      settings.insert(settings.end(), {{"Dialogs", "0"}, {"Arguments", "/format=png /method=quick /url=''%U''"}});
      break;
    case Kind::Help:
      settings.insert(settings.end(), {{"DelayMs", "300"}, {"Arguments", "/format=chm /method=quick /url=''%U''"}});
      break;
  }
  if (!row.ansiBrowser) {
    settings.insert(settings.begin(), {"Unicode", "1"});
  } else {
    for (auto& [key, value] : settings) value = AnsiBytesOf(value).value_or("?");
  }
  return settings;
}

// The stand-in's log, whole, in UTF-8; nothing for a kind whose dialog steps are not this
// table's to check (the help compiler's staging).
std::optional<std::vector<std::string>> LogOf(const UnicodeCase& row, const std::string& dir) {
  const std::string path = dir + "Saved\\" + row.saved;
  const std::vector<std::string> saving = Saving(path, PressSaveLine(true));
  switch (row.kind) {
    case Kind::Page: {
      const std::string typed = row.typed.empty() ? row.saved.substr(0, row.saved.size() - 5) : row.typed;
      return Start("dialog \"Save As\"") + ("name \"" + typed + "\"") + Selecting(1) + saving + "kembro exit 0";
    }
    case Kind::Image:
      return Start("dialog \"Save As\"") + Selecting(0) + saving + "kembro exit 0";
    case Kind::PageFile:
    case Kind::Snapshot:
      return std::vector<std::string>{"kembro exit 0"};
    case Kind::Help:
      break;
  }
  return std::nullopt;
}

// The descript.ion line of the saved file, CR LF included.
std::string DescriptionOf(const UnicodeCase& row) {
  const std::string name = NamePartOf(row.saved);
  const bool blank = name.find(' ') != std::string::npos;
  return (blank ? "\"" + name + "\"" : name) + " " + kUrl + "\r\n";
}

void LayOut(const UnicodeCase& row, const ProgramFolder& folder) {
  ASSERT_TRUE(folder.Write("Kembro.ini", Ini({"QuickSaveDir=Saved", "TimeOut=1", "Description=1"})));
  ASSERT_TRUE(folder.Write("Saved\\.keep", ""));
  if (row.kind == Kind::Help) {
    ASSERT_TRUE(CopyFileA((ConvertersFolder() + "hhc.exe").c_str(), (folder.path() + "hhc.exe").c_str(), FALSE));
  }
}

void Check(const UnicodeCase& row, const ProgramFolder& folder, const StandInResult& result) {
  const std::string dir = folder.path();
  const std::string saved = dir + "Saved\\" + row.saved;
  EXPECT_EQ(result.exitCode, std::optional<DWORD>(0)) << Joined(result.log);
  if (const auto log = LogOf(row, dir)) {
    std::vector<std::string> expected = *log;
    if (row.ansiBrowser) {
      for (std::string& line : expected) line = AnsiBytesOf(line).value_or("?");
    }
    EXPECT_TRUE(SameLines("the stand-in's log", expected, result.log));
  } else {
    EXPECT_FALSE(result.log.empty() || result.log.back() != "kembro exit 0") << Joined(result.log);
  }

  const std::vector<std::string> names = NamesInW(FolderPartOf(saved));
  EXPECT_NE(std::find(names.begin(), names.end(), NamePartOf(saved)), names.end())
      << NamePartOf(saved) << " is not among the names in " << FolderPartOf(saved) << ":\n" << Joined(names);

  if (row.kind == Kind::PageFile) {
    EXPECT_EQ(ReadFileW(saved), std::optional<std::string>("<html><body>Page file</body></html>"));
    EXPECT_FALSE(PathExistsW(dir + kPageFileName)) << "the page file was left";
  }

  const auto page = ReadFileW(dir + "Saved\\KembroHistory.html");
  EXPECT_TRUE(SameLines("the history entries", {row.history}, page ? HistoryEntries(*page) : std::vector<std::string>{}));

  const std::string list = FolderPartOf(saved) + "descript.ion";
  const auto description = ReadFileW(list);
  ASSERT_TRUE(description.has_value()) << "no " << list;
  if (row.exactBytes) {
    EXPECT_EQ(*description, AnsiBytesOf(DescriptionOf(row)).value_or("?")) << list;
  } else {
    // The lines that hold text are the one line.
    const std::string text = DecodedText(*description);
    const std::vector<std::string> lines = TextLinesOf(*description);
    const std::string line = DescriptionOf(row);
    EXPECT_EQ(lines, std::vector<std::string>{line.substr(0, line.size() - 2)}) << list;
    EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") << list << " does not end in CR LF";
  }
}

// Runs the rows that run in this code page, each in a program folder of its own that stays
// until the end, then follows every row's history link in Chromium at once.
void RunUnicodeRows(const std::vector<UnicodeCase>& cases) {
  std::vector<const UnicodeCase*> linked;
  std::vector<LinkCheck> checks;
  std::vector<std::unique_ptr<ProgramFolder>> folders;
  int index = 0;
  for (const UnicodeCase& row : cases) {
    SCOPED_TRACE(row.name);
    const int rowIndex = index++;
    if (!RunsHere(row)) continue;
    folders.push_back(std::make_unique<ProgramFolder>(RowFolderName("unicode", rowIndex)));
    const ProgramFolder& folder = *folders.back();
    ASSERT_NO_FATAL_FAILURE(LayOut(row, folder));
    const StandInResult result = RunStandIn(folder, WithDefaults(BrowserOf(row, folder.path()), 15000), kBoundMs);
    ASSERT_TRUE(result.started);
    Check(row, folder, result);
    linked.push_back(&row);
    checks.push_back({folder.path() + "Saved\\KembroHistory.html", 0, folder.path() + "Saved\\" + row.saved});
  }
  if (checks.empty()) return;
  const std::vector<LinkResult> results = FollowHistoryLinks(checks, kBrowserMs);
  ASSERT_EQ(results.size(), checks.size());
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(linked[i]->name);
    EXPECT_TRUE(results[i].ok) << "the history link in Chromium: " << results[i].detail;
  }
}

// A title of 6 + 2 + 1 + 118 units and then a pair: the 128-unit cut falls inside the pair.
const std::string kLongTail(118, 'a');
const std::string kEmojiTitle = "Deals 🔥 " + kLongTail + "🔥 more";
const std::string kEmojiName = "Deals 🔥 " + kLongTail;

// 9 + 60 + 70 units: "Report 1 ", 60 characters that 932 writes in two bytes each (some with
// "\" as their second byte: 表 0x955C), then ASCII. The name keeps 128 units: the 60 characters
// whole and 59 letters, 179 bytes in 932. A cut at 128 bytes of the code page would fall inside
// the 60th character, one at 128 bytes of UTF-8 inside the 40th. (The name's 248 bytes of UTF-8
// with "_files" still fit a name on the rig's Linux disk, which holds 255 bytes.)
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
const std::string kLongJapaneseName = "Report 1 " + Repeated("日本語の表示", 10) + std::string(59, 'b');
const std::string kLongJapaneseTitle = kLongJapaneseName + std::string(11, 'b');

TEST(UnicodeTitles, EveryLetterReachesTheNameTheRecordsAndTheLink) {
  RunUnicodeRows({
      {.name = "Chinese",
       .title = "新闻标题 2024",
       .saved = "新闻标题 2024.html",
       .history = "新闻标题 2024|新闻标题%202024.html"},
      {.name = "Cyrillic on 1252",
       .title = "Новости дня — обзор",
       .codePages = {1252},
       .saved = "Новости дня — обзор.html",
       .history = "Новости дня — обзор|Новости%20дня%20—%20обзор.html"},
      {.name = "Greek on 1251",
       .title = "Ειδήσεις της ημέρας",
       .codePages = {1251},
       .saved = "Ειδήσεις της ημέρας.html",
       .history = "Ειδήσεις της ημέρας|Ειδήσεις%20της%20ημέρας.html"},
      {.name = "an emoji pair that the 128-unit cut would split is left out whole",
       .title = kEmojiTitle,
       .saved = kEmojiName + ".html",
       .history = kEmojiTitle + "|" + Replaced(kEmojiName, " ", "%20") + ".html"},
      {.name = "right-to-left text",
       .title = "חדשות היום مرحبا",
       .saved = "חדשות היום مرحبا.html",
       .history = "חדשות היום مرحبا|חדשות%20היום%20مرحبا.html"},
      {.name = "combining marks stay as they are, not composed",
       .title = "Cafe\u0301 de\u0301ja\u0300 vu",
       .saved = "Cafe\u0301 de\u0301ja\u0300 vu.html",
       .history = "Cafe\u0301 de\u0301ja\u0300 vu|Cafe\u0301%20de\u0301ja\u0300%20vu.html"},
      {.name = "nothing but characters outside the code page",
       .title = "日本語のページ",
       .codePages = {1252, 1251},
       .saved = "日本語のページ.html",
       .history = "日本語のページ|日本語のページ.html"},
      {.name = "nothing but characters outside the code page, on 932: Hangul",
       .title = "오늘의 뉴스",
       .codePages = {932},
       .saved = "오늘의 뉴스.html",
       .history = "오늘의 뉴스|오늘의%20뉴스.html"},
      {.name = "on 932, Japanese that the code page writes beside Hangul that it cannot",
       .title = "日本語の表示 한국어",
       .codePages = {932},
       .saved = "日本語の表示 한국어.html",
       .history = "日本語の表示 한국어|日本語の表示%20한국어.html"},
      {.name = "on 932, the 128-unit cut counts characters, and a double-byte one is never split",
       .title = kLongJapaneseTitle,
       .codePages = {932},
       .saved = kLongJapaneseName + ".html",
       .history = kLongJapaneseTitle + "|" + Replaced(kLongJapaneseName, " ", "%20") + ".html"},
      {.name = "an image",
       .title = "图片页",
       .kind = Kind::Image,
       .proposed = "照片.jpg",
       .saved = "_Images\\照片.jpg",
       .history = "照片.jpg (图片页)|_Images/照片.jpg"},
      {.name = "a page file",
       .title = "文件页面",
       .kind = Kind::PageFile,
       .saved = "文件页面.html",
       .history = "文件页面|文件页面.html"},
      {.name = "a png snapshot",
       .title = "截图 页面",
       .kind = Kind::Snapshot,
       .saved = "截图 页面.png",
       .history = "截图 页面|截图%20页面.png"},
      {.name = "a chm",
       .title = "帮助文档",
       .kind = Kind::Help,
       .saved = "帮助文档.chm",
       .history = "帮助文档|帮助文档.chm"},
  });
}

// One title the code page writes, saved by a browser of each kind: the ANSI one, as every other
// table runs the stand-in, and the Unicode one.
std::vector<UnicodeCase> CodePageRows(const UnicodeCase& row, const char* unicodeName) {
  UnicodeCase ansi = row;
  ansi.ansiBrowser = true;
  UnicodeCase unicode = row;
  unicode.name = unicodeName;
  return {ansi, unicode};
}

TEST(UnicodeTitles, TitlesTheCodePageWritesKeepTodaysBytes) {
  std::vector<UnicodeCase> rows = CodePageRows({.name = "Western on 1252",
                                                .title = "Café déjà vu – Ærø",
                                                .codePages = {1252},
                                                .saved = "Café déjà vu – Ærø.html",
                                                .history = "Café déjà vu – Ærø|Café%20déjà%20vu%20–%20Ærø.html",
                                                .exactBytes = true},
                                               "Western on 1252, a Unicode browser");
  const std::vector<UnicodeCase> russian = CodePageRows({.name = "Russian on 1251",
                                                         .title = "Новости дня — обзор",
                                                         .codePages = {1251},
                                                         .saved = "Новости дня — обзор.html",
                                                         .history = "Новости дня — обзор|Новости%20дня%20—%20обзор.html",
                                                         .exactBytes = true},
                                                        "Russian on 1251, a Unicode browser");
  rows.insert(rows.end(), russian.begin(), russian.end());
  // Double-byte characters whose second byte is "\" (ソ 0x835C, 表 0x955C, 能 0x945C, 予
  // 0x975C) or "|" (ポ 0x837C): a rule on the code page's bytes would take them for the path's
  // separator or a forbidden character.
  const std::vector<UnicodeCase> japanese = CodePageRows({.name = "Japanese on 932",
                                                          .title = "ソフトの表示機能 予定表 ポスト",
                                                          .codePages = {932},
                                                          .saved = "ソフトの表示機能 予定表 ポスト.html",
                                                          .history = "ソフトの表示機能 予定表 ポスト|"
                                                                     "ソフトの表示機能%20予定表%20ポスト.html",
                                                          .exactBytes = true},
                                                         "Japanese on 932, a Unicode browser");
  rows.insert(rows.end(), japanese.begin(), japanese.end());
  RunUnicodeRows(rows);
}

}  // namespace
}  // namespace kembro::e2e
