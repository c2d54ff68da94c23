// The records on real files and with the system's locale, code page and resources.
// RussianLocale* needs the ANSI code page 1251 (Wine: LC_ALL=ru_RU.UTF-8) and skips otherwise;
// EnglishLocale* needs an English user locale and skips otherwise.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/file_system_win32.h"
#include "records/description_list.h"
#include "records/frameset_index.h"
#include "records/history_page.h"
#include "records/history_page_win32.h"
#include "records/line_list.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Kembro.exe of the same build: the test program lives in its tests\ folder.
class KembroExe {
 public:
  KembroExe() : module_(LoadLibraryExA((ProgramFolder() + "..\\Kembro.exe").c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE)) {}
  ~KembroExe() {
    if (module_) FreeLibrary(module_);
  }
  KembroExe(const KembroExe&) = delete;
  KembroExe& operator=(const KembroExe&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// Wine reports the archive bit on every file, whatever was set; Windows keeps what was set.
bool OnWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// The attribute bits that "hidden and no other" may read as here.
DWORD HiddenAlone(DWORD actual) {
  return OnWine() ? (actual & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE)) : actual;
}

class RecordsFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch.made()); }

  void Put(const std::string& name, const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_ARCHIVE) {
    ASSERT_TRUE(fs.WriteWhole(folder + name, bytes));
    ASSERT_TRUE(SetFileAttributesA((folder + name).c_str(), attributes));
  }
  std::string Read(const std::string& name) { return fs.ReadWhole(folder + name).value_or("<missing>"); }
  DWORD Attributes(const std::string& name) { return GetFileAttributesA((folder + name).c_str()); }
  bool Exists(const std::string& name) { return Attributes(name) != INVALID_FILE_ATTRIBUTES; }

  ScratchFolder scratch{"records"};
  Win32FileSystem fs;
  Win32Codepage codepage;
  const std::string folder = scratch.path();  // ends in "\"
};

TEST_F(RecordsFiles, DescriptionListEndsHiddenAloneWhateverItCarriedBefore) {
  struct Case {
    const char* name;
    std::optional<DWORD> attributes;  // nothing: no list yet
    std::string before;
  };
  const Case cases[] = {
      {"no list yet", std::nullopt, ""},
      {"archive", FILE_ATTRIBUTE_ARCHIVE, "a.html first\r\n"},
      {"read-only and archive", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, "a.html first\r\n"},
      {"hidden and read-only", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, "a.html first"},
      {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, "a.html first\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.attributes) Put("descript.ion", c.before, *c.attributes);
    AddDescription(fs, codepage, folder + "my page.html", "http://example.com/", false);
    std::string expected = c.before;
    if (!expected.empty() && expected.back() != '\n') expected += "\r\n";
    EXPECT_EQ(Read("descript.ion"), expected + "\"my page.html\" http://example.com/\r\n");
    EXPECT_EQ(HiddenAlone(Attributes("descript.ion")), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(Exists("descript.ion.~tmp"));
    SetFileAttributesA((folder + "descript.ion").c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA((folder + "descript.ion").c_str());
  }
}

TEST_F(RecordsFiles, FramesetIndexKeepsAnotherFileOfItsNameAndTheListNamesTheNewPage) {
  ASSERT_TRUE(CreateDirectoryA((folder + "Title_files").c_str(), nullptr));
  Put("Title.html", "an earlier page");
  const std::string saved = folder + "Title_files\\Title.html";
  Put("Title_files\\Title.html", "<html>saved</html>");
  WriteFramesetIndex(fs, codepage, saved, "http://example.com/<x>");
  AddDescription(fs, codepage, saved, "http://example.com/<x>", true);
  EXPECT_EQ(Read("Title.html"), "an earlier page");
  EXPECT_EQ(Read("Title_1.html"),
            "<html><frameset><frame src=\"Title_files/Title.html\"></frameset></html>\r\n"
            "<!-- This document saved from http://example.com/%3Cx%3E -->");
  EXPECT_EQ(Read("descript.ion"), "Title_1.html http://example.com/<x>\r\n");
}

// The system's code page, 1252 or 1251; the cases below skip on any other.
bool OnWesternOrCyrillicCodePage() { return GetACP() == 1252 || GetACP() == 1251; }

// Titles of any script with the system's own conversions: the description line and the index
// page in ANSI where the code page has every character, otherwise UTF-8 with a byte-order mark
// (the list) or percent-encoded UTF-8 (the index page); the history row as UTF-8 whatever the
// code page.
TEST_F(RecordsFiles, TitlesOfAnyScriptKeepEveryLetterInEveryRecord) {
  if (!OnWesternOrCyrillicCodePage()) GTEST_SKIP() << "needs the ANSI code page 1252 or 1251";
  const bool cyrillic = GetACP() == 1251;
  const std::string bom = "\xEF\xBB\xBF\r\n";  // and the empty line it stands on
  struct Case {
    const char* name;
    std::string title;
    std::string line1252, line1251;      // descript.ion after a list holding "a.html x\r\n"
    std::string source1252, source1251;  // the frame source of <title>_files/<title>.html
  };
  const Case cases[] = {
      {"Chinese", "中文", bom + "a.html x\r\n中文.html u\r\n", bom + "a.html x\r\n中文.html u\r\n",
       "%E4%B8%AD%E6%96%87_files/%E4%B8%AD%E6%96%87.html", "%E4%B8%AD%E6%96%87_files/%E4%B8%AD%E6%96%87.html"},
      {"Cyrillic", "Дни—обзор", bom + "a.html x\r\nДни—обзор.html u\r\n",
       "a.html x\r\n\xC4\xED\xE8\x97\xEE\xE1\xE7\xEE\xF0.html u\r\n",
       "%D0%94%D0%BD%D0%B8\x97%D0%BE%D0%B1%D0%B7%D0%BE%D1%80_files/"
       "%D0%94%D0%BD%D0%B8\x97%D0%BE%D0%B1%D0%B7%D0%BE%D1%80.html",
       "\xC4\xED\xE8\x97\xEE\xE1\xE7\xEE\xF0_files/\xC4\xED\xE8\x97\xEE\xE1\xE7\xEE\xF0.html"},
      {"Greek", "Νέα", bom + "a.html x\r\nΝέα.html u\r\n", bom + "a.html x\r\nΝέα.html u\r\n",
       "%CE%9D%CE%AD%CE%B1_files/%CE%9D%CE%AD%CE%B1.html", "%CE%9D%CE%AD%CE%B1_files/%CE%9D%CE%AD%CE%B1.html"},
      {"an emoji", "Deals🔥", bom + "a.html x\r\nDeals🔥.html u\r\n", bom + "a.html x\r\nDeals🔥.html u\r\n",
       "Deals%F0%9F%94%A5_files/Deals%F0%9F%94%A5.html", "Deals%F0%9F%94%A5_files/Deals%F0%9F%94%A5.html"},
      {"a precomposed letter", "Café", "a.html x\r\nCaf\xE9.html u\r\n", bom + "a.html x\r\nCafé.html u\r\n",
       "Caf\xE9_files/Caf\xE9.html", "Caf%C3%A9_files/Caf%C3%A9.html"},
      {"a combining mark", "Cafe\xCC\x81", bom + "a.html x\r\nCafe\xCC\x81.html u\r\n",
       bom + "a.html x\r\nCafe\xCC\x81.html u\r\n", "Cafe%CC%81_files/Cafe%CC%81.html",
       "Cafe%CC%81_files/Cafe%CC%81.html"},
      {"right-to-left text", "שלום", bom + "a.html x\r\nשלום.html u\r\n", bom + "a.html x\r\nשלום.html u\r\n",
       "%D7%A9%D7%9C%D7%95%D7%9D_files/%D7%A9%D7%9C%D7%95%D7%9D.html",
       "%D7%A9%D7%9C%D7%95%D7%9D_files/%D7%A9%D7%9C%D7%95%D7%9D.html"},
  };
  const std::string templateText = std::string(kHistoryContentLine) + "\r\n" + kHistoryClosingLine + "\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list and the history page lie in this test's folder; the files they name need not.
    Put("descript.ion", "a.html x\r\n");
    AddDescription(fs, codepage, folder + c.title + ".html", "u", false);
    EXPECT_EQ(Read("descript.ion"), cyrillic ? c.line1251 : c.line1252);
    SetFileAttributesA((folder + "descript.ion").c_str(), FILE_ATTRIBUTE_NORMAL);

    const std::string saved = folder + c.title + "_files\\" + c.title + ".html";
    EXPECT_EQ(FramesetIndexText(codepage, saved, "u"),
              "<html><frameset><frame src=\"" + (cyrillic ? c.source1251 : c.source1252) +
                  "\"></frameset></html>\r\n<!-- This document saved from u -->");

    HistoryEnvironment env{templateText, "Monday 04.03.2024", "10:00:00"};
    DeleteFileA((folder + "KembroHistory.html").c_str());
    ASSERT_EQ(AddHistoryEntry(fs, env, {c.title, folder + c.title + ".html", ""}, folder, false),
              HistoryResult::Recorded);
    EXPECT_NE(Read("KembroHistory.html").find("<a href=\"" + c.title + ".html\" target=\"_blank\"><b>" + c.title +
                                              "</b><br></a>"),
              std::string::npos);
  }
}

// An index page written on real files: an ASCII folder, a saved page of a title the code page
// may lack.
TEST_F(RecordsFiles, IndexPageOfAChineseTitleIsAnAnsiFile) {
  if (!OnWesternOrCyrillicCodePage()) GTEST_SKIP() << "needs the ANSI code page 1252 or 1251";
  ASSERT_TRUE(CreateDirectoryA((folder + "T_files").c_str(), nullptr));
  WriteFramesetIndex(fs, codepage, folder + "T_files\\中 文.html", "http://a/中");
  EXPECT_EQ(Read("T.html"),
            "<html><frameset><frame src=\"T_files/%E4%B8%AD%20%E6%96%87.html\"></frameset></html>\r\n"
            "<!-- This document saved from http://a/%E4%B8%AD -->");
  AddDescription(fs, codepage, folder + "T_files\\中 文.html", "http://a/中", true);
  EXPECT_EQ(Read("descript.ion"), "\xEF\xBB\xBF\r\nT.html http://a/中\r\n");
}

TEST_F(RecordsFiles, HistoryPageIsWrittenAndNeverLostOnRealFiles) {
  KembroExe exe;
  if (!exe.get()) GTEST_SKIP() << "Kembro.exe is not beside the tests folder";
  const std::optional<std::string> templateText = LoadHistoryTemplate(exe.get());
  ASSERT_TRUE(templateText.has_value());
  HistoryEnvironment env{*templateText, "Monday 04.03.2024", "10:00:00"};
  ASSERT_EQ(AddHistoryEntry(fs, env, {"One", folder + "one.html", "http://one/"}, folder, false),
            HistoryResult::Recorded);
  env.time = "10:05:00";
  ASSERT_EQ(AddHistoryEntry(fs, env, {"Two", folder + "sub dir\\two.html", ""}, folder, false),
            HistoryResult::Recorded);
  const std::string page = Read("KembroHistory.html");
  EXPECT_NE(page.find("<h2>Monday 04.03.2024</h2>\r\n<table>\r\n<tr><td>10:00:00</td>\r\n"
                      "<td><a href=\"one.html\" target=\"_blank\"><b>One</b><br>http://one/</a>\r\n"
                      "</td></tr>\r\n<tr><td>10:05:00</td>\r\n"
                      "<td><a href=\"sub%20dir/two.html\" target=\"_blank\"><b>Two</b><br></a>\r\n"
                      "</td></tr>\r\n</table>\r\n</div></body></html>\r\n"),
            std::string::npos);
  EXPECT_FALSE(Exists("KembroHistory.html.tmp"));
  EXPECT_FALSE(Exists("KembroHistory.html.~tmp"));

  // A folder of the first temporary name is stepped round.
  ASSERT_TRUE(CreateDirectoryA((folder + "KembroHistory.html.~tmp").c_str(), nullptr));
  ASSERT_EQ(AddHistoryEntry(fs, env, {"Two and a half", folder + "half.html", ""}, folder, false),
            HistoryResult::Recorded);
  ASSERT_TRUE(RemoveDirectoryA((folder + "KembroHistory.html.~tmp").c_str()));
  const std::string before = Read("KembroHistory.html");
  EXPECT_NE(before.find("<b>Two and a half</b>"), std::string::npos);

  // A page that cannot be replaced (read-only) stays as it was, and its work copy goes.
  const std::string pagePath = folder + "KembroHistory.html";
  ASSERT_TRUE(SetFileAttributesA(pagePath.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(AddHistoryEntry(fs, env, {"Three", folder + "three.html", ""}, folder, false),
            HistoryResult::NotRecorded);
  EXPECT_EQ(Read("KembroHistory.html"), before);
  EXPECT_FALSE(Exists("KembroHistory.html.tmp"));
  EXPECT_FALSE(Exists("KembroHistory.html.~tmp"));
  // The user makes it writable again: the next save keeps no backup of the failed one.
  ASSERT_TRUE(SetFileAttributesA(pagePath.c_str(), FILE_ATTRIBUTE_NORMAL));
  ASSERT_EQ(AddHistoryEntry(fs, env, {"Four", folder + "four.html", ""}, folder, true),
            HistoryResult::Recorded);
  EXPECT_FALSE(Exists("KembroHistory.bak"));
  EXPECT_FALSE(Exists("KembroHistory.html.tmp"));
}

// What runs that did not finish left on real files: the temporary files of the page's and
// the list's replaces go, however many stand, and a read-only page's work copy (the system's
// copy keeps the read-only attribute) can be replaced and deleted.
TEST_F(RecordsFiles, LeftoversOfRunsThatDidNotFinishGoAndCopiesAreNeverReadOnly) {
  KembroExe exe;
  if (!exe.get()) GTEST_SKIP() << "Kembro.exe is not beside the tests folder";
  HistoryEnvironment env{LoadHistoryTemplate(exe.get()).value_or(""), "Monday 04.03.2024", "10:00:00"};
  ASSERT_EQ(AddHistoryEntry(fs, env, {"One", folder + "one.html", ""}, folder, false), HistoryResult::Recorded);
  AddDescription(fs, codepage, folder + "one.html", "http://one/", false);
  for (const std::string file : {"KembroHistory.html", "descript.ion"}) {
    Put(file + ".~tmp", std::string(4096, 'x'));
    for (unsigned n = 1; n < kTemporaryNameTries; ++n) Put(file + "." + std::to_string(n) + ".~tmp", "");
  }
  ASSERT_EQ(AddHistoryEntry(fs, env, {"Two", folder + "two.html", ""}, folder, false), HistoryResult::Recorded);
  AddDescription(fs, codepage, folder + "two.html", "http://two/", false);
  EXPECT_NE(Read("KembroHistory.html").find("<b>Two</b>"), std::string::npos);
  EXPECT_EQ(Read("descript.ion"), "one.html http://one/\r\ntwo.html http://two/\r\n");
  EXPECT_FALSE(Exists("KembroHistory.html.~tmp"));
  EXPECT_FALSE(Exists("KembroHistory.html.99.~tmp"));
  EXPECT_FALSE(Exists("descript.ion.~tmp"));
  EXPECT_FALSE(Exists("descript.ion.99.~tmp"));

  // The work copy of a read-only page does not keep the attribute: it can be deleted when the
  // page cannot be replaced.
  const std::string pagePath = folder + "KembroHistory.html";
  const std::string before = Read("KembroHistory.html");
  ASSERT_TRUE(SetFileAttributesA(pagePath.c_str(), FILE_ATTRIBUTE_READONLY));
  AddHistoryEntry(fs, env, {"Three", folder + "three.html", ""}, folder, false);
  EXPECT_FALSE(Exists("KembroHistory.html.tmp"));
  EXPECT_EQ(Read("KembroHistory.html"), before);
  ASSERT_TRUE(SetFileAttributesA(pagePath.c_str(), FILE_ATTRIBUTE_NORMAL));
  ASSERT_EQ(AddHistoryEntry(fs, env, {"Four", folder + "four.html", ""}, folder, false),
            HistoryResult::Recorded);
  EXPECT_FALSE(Exists("KembroHistory.html.tmp"));
  EXPECT_FALSE(Exists("KembroHistory.bak"));
}

TEST_F(RecordsFiles, TheShellGoesOnWithoutATemplate) {
  // The test program carries no template: the page gets no entry, and the process goes on.
  AddHistoryEntry(fs, {"One", folder + "one.html", "http://one/"}, folder, false);
  EXPECT_FALSE(Exists("KembroHistory.html.tmp"));
  EXPECT_EQ(Read("KembroHistory.html").find("one.html"), std::string::npos);
}

TEST(HistoryTemplateResource, KembroExeCarriesTheTemplateAndTheTestProgramDoesNot) {
  EXPECT_FALSE(LoadHistoryTemplate(nullptr).has_value());
  KembroExe exe;
  if (!exe.get()) GTEST_SKIP() << "Kembro.exe is not beside the tests folder";
  const std::optional<std::string> text = LoadHistoryTemplate(exe.get());
  ASSERT_TRUE(text.has_value());
  const std::vector<std::string> lines = SplitLines(*text);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[4], "<meta name=\"description\" content=\"Kembro history ver 2.4+\">");
  EXPECT_EQ(lines[lines.size() - 2], kHistoryContentLine);
  EXPECT_EQ(text->substr(text->size() - 22), std::string(kHistoryClosingLine) + "\r\n");
}

SYSTEMTIME FixedMoment() {
  SYSTEMTIME t = {};
  t.wYear = 2024;
  t.wMonth = 3;
  t.wDay = 4;  // a Monday
  t.wDayOfWeek = 1;
  t.wHour = 7;
  t.wMinute = 5;
  t.wSecond = 9;
  return t;
}

TEST(EnglishLocale, DayHeadingAndTimeUseTheFixedPictures) {
  if (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) != LANG_ENGLISH) {
    GTEST_SKIP() << "needs an English user locale";
  }
  const SYSTEMTIME t = FixedMoment();
  EXPECT_EQ(LocalHistoryDate(&t), "Monday 04.03.2024");
  EXPECT_EQ(LocalHistoryTime(&t), "07:05:09");  // 24-hour, two digits each
}

TEST(RussianLocale, WeekdayAndCyrillicTitleReachThePageAsUtf8) {
  if (GetACP() != 1251) GTEST_SKIP() << "needs the ANSI code page 1251 (LC_ALL=ru_RU.UTF-8)";
  const SYSTEMTIME t = FixedMoment();
  const std::string date = LocalHistoryDate(&t);
  EXPECT_EQ(date, "понедельник 04.03.2024");
  EXPECT_EQ(LocalHistoryTime(&t), "07:05:09");

  Win32FileSystem fs;
  const ScratchFolder scratch("ru");
  ASSERT_TRUE(scratch.made());
  const std::string& folder = scratch.path();
  KembroExe exe;
  const std::string templateText =
      exe.get() ? LoadHistoryTemplate(exe.get()).value_or("") : std::string();
  HistoryEnvironment env{templateText, date, LocalHistoryTime(&t)};
  if (env.templateText.empty()) {
    env.templateText = std::string(kHistoryContentLine) + "\r\n" + kHistoryClosingLine + "\r\n";
  }
  const std::string title = "Новости дня";
  EXPECT_EQ(AddHistoryEntry(fs, env, {title, folder + title + ".html", "http://example.ru/"}, folder, false),
            HistoryResult::Recorded);
  const std::string page = fs.ReadWhole(folder + "KembroHistory.html").value_or("");
  EXPECT_NE(page.find("<h2>понедельник 04.03.2024</h2>"), std::string::npos);
  EXPECT_NE(page.find("<td><a href=\"Новости%20дня.html\" target=\"_blank\"><b>Новости дня</b>"
                      "<br>http://example.ru/</a>"),
            std::string::npos);
}

}  // namespace
}  // namespace kembro
