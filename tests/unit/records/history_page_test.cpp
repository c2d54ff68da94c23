#include "records/history_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_helpers.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_file_system.h"
#include "records/history_rows.h"
#include "records/html_escape.h"
#include "records/line_list.h"
#include "records/records_fixture.h"
#include "support/replaced_text.h"

namespace kembro {
namespace {

using testing_records::Summary;
using testing_records::TemplateText;

const std::string kQuick = "C:\\Q\\";
const std::string kPage = "C:\\Q\\KembroHistory.html";
const std::string kWork = "C:\\Q\\KembroHistory.html.tmp";
const std::string kBak = "C:\\Q\\KembroHistory.bak";
const std::string kOld = "C:\\Q\\KembroHistory.html.old";

class HistoryPage : public testing::Test {
 protected:
  void SetUp() override { fs.AddFolder("C:\\Q"); }
  // A failure shows the files as they were left.
  void TearDown() override {
    if (HasFailure()) std::printf("%s", fs.Tree().c_str());
  }

  // Saves C:\Q\<title>.html with a plain web address.
  HistoryResult Save(const std::string& title, bool reverseOrder = false) {
    return AddHistoryEntry(fs, env, {title, kQuick + title + ".html", "http://example.com/" + title}, kQuick,
                           reverseOrder);
  }
  HistoryResult SaveOn(const std::string& date, const std::string& title, bool reverseOrder = false) {
    env.date = date;
    return Save(title, reverseOrder);
  }
  std::string Page() { return fs.ReadWhole(kPage).value_or("<missing>"); }
  std::vector<std::string> PageLines() { return SplitLines(Page()); }
  bool Has(const std::string& path) { return fs.IsFile(path); }
  // The only line of the page that holds the given text.
  std::string LineWith(const std::string& text) {
    std::string found;
    int count = 0;
    for (const std::string& line : PageLines()) {
      if (line.find(text) != std::string::npos) {
        found = line;
        ++count;
      }
    }
    EXPECT_EQ(count, 1) << text;
    return found;
  }
  // Every write went to a temporary sibling: no file was ever truncated in place.
  void ExpectOnlySafeWrites() {
    for (const std::string& entry : fs.Log()) {
      if (entry.rfind("write ", 0) == 0) {
        EXPECT_EQ(entry.substr(entry.size() - 5), ".~tmp") << entry;
      }
    }
  }

  MemoryFileSystem fs;
  HistoryEnvironment env{TemplateText(), "Monday 04.03.2024", "12:34:56"};
};

TEST_F(HistoryPage, FirstSaveCreatesThePageFromTheTemplateWithOneDaySection) {
  ASSERT_FALSE(env.templateText.empty());
  EXPECT_EQ(AddHistoryEntry(fs, env, {"News", "C:\\Q\\News.html", "http://example.com/news"}, kQuick, false),
            HistoryResult::Recorded);

  const std::vector<std::string> skeleton = SplitLines(env.templateText);
  ASSERT_GE(skeleton.size(), 2u);
  std::vector<std::string> expected(skeleton.begin(), skeleton.end() - 1);
  expected.insert(expected.end(), {
      "<h2>Monday 04.03.2024</h2>",
      "<table>",
      "<tr><td>12:34:56</td>",
      "<td><a href=\"News.html\" target=\"_blank\"><b>News</b><br>http://example.com/news</a>",
      "</td></tr>",
      "</table>",
      kHistoryClosingLine,
  });
  EXPECT_EQ(PageLines(), expected);
  EXPECT_EQ(Page().substr(Page().size() - 2), "\r\n");
  EXPECT_FALSE(Has(kWork));
  EXPECT_FALSE(Has(kBak));
  EXPECT_FALSE(Has(kOld));
  ExpectOnlySafeWrites();
}

TEST_F(HistoryPage, AnEmptyPageIsCreatedAfreshLikeAMissingOne) {
  fs.AddFile(kPage, "");
  EXPECT_EQ(Save("A"), HistoryResult::Recorded);
  EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A");
  EXPECT_EQ(Page().substr(0, 15), "<!DOCTYPE HTML ");
  // An empty page gets no work copy, not even for the time of the change.
  for (const std::string& entry : fs.Log()) EXPECT_EQ(entry.find(" > " + kWork), std::string::npos) << entry;
  EXPECT_FALSE(Has(kWork));
}

TEST_F(HistoryPage, DaysAndRowsGoWhereTheOrderSettingSays) {
  struct Step {
    const char* date;
    const char* title;
    bool reverse;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string summary;
  };
  const char* d1 = "Monday 04.03.2024";
  const char* d2 = "Tuesday 05.03.2024";
  const Case cases[] = {
      {"same day twice", {{d1, "A", false}, {d1, "B", false}}, "Monday 04.03.2024: A, B"},
      {"same day twice, reverse", {{d1, "A", true}, {d1, "B", true}}, "Monday 04.03.2024: B, A"},
      {"new day below", {{d1, "A", false}, {d2, "B", false}, {d2, "C", false}},
       "Monday 04.03.2024: A | Tuesday 05.03.2024: B, C"},
      {"new day above, reverse", {{d1, "A", true}, {d2, "B", true}, {d2, "C", true}},
       "Tuesday 05.03.2024: C, B | Monday 04.03.2024: A"},
      // Switched between saves: the first table (on) or the last table (off), whichever day.
      {"switched on", {{d1, "A", false}, {d2, "B", false}, {d2, "C", true}},
       "Monday 04.03.2024: C, A | Tuesday 05.03.2024: B"},
      {"switched off", {{d1, "A", true}, {d2, "B", true}, {d2, "C", false}},
       "Tuesday 05.03.2024: B | Monday 04.03.2024: A, C"},
      {"new day while switched on", {{d1, "A", false}, {d2, "B", true}},
       "Tuesday 05.03.2024: B | Monday 04.03.2024: A"},
      // Another locale names the same date differently: a second section.
      {"locale changed", {{d1, "A", false}, {"Montag 04.03.2024", "B", false}},
       "Monday 04.03.2024: A | Montag 04.03.2024: B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFolder("C:\\Q");
    for (const Step& step : c.steps) {
      ASSERT_EQ(SaveOn(step.date, step.title, step.reverse), HistoryResult::Recorded);
    }
    EXPECT_EQ(Summary(Page()), c.summary);
    EXPECT_EQ(PageLines().back(), kHistoryClosingLine);
    EXPECT_FALSE(Has(kWork));
  }
}

TEST_F(HistoryPage, RowShowsOnlyAnAddressThatSaysMoreThanTheTitle) {
  struct Case {
    std::string title;
    std::string address;
    std::string shown;  // what follows "<br>" in the link line, before "</a>"
  };
  const Case cases[] = {
      {"News", "http://example.com/", "http://example.com/"},
      {"News", "https://example.com/", "https://example.com/"},
      {"News", "ftp://example.com/file", "ftp://example.com/file"},
      {"News", "file://localhost/C:/a.html", "file://localhost/C:/a.html"},
      {"News", "about:blank", ""},
      {"News", "opera:config", ""},
      {"News", "", ""},
      {"News", "HTTP://example.com/", ""},  // the scheme test is case-sensitive
      {"News", " http://example.com/", ""},
      // Equal once trailing blanks, dots and underscores are trimmed from both.
      {"http://example.com/a", "http://example.com/a", ""},
      {"http://example.com/a.. ", "http://example.com/a_", ""},
      {"http://example.com/a", "http://example.com/A", "http://example.com/A"},
      {"News", "http://x/?q=<b>&t=1", "http://x/?q=&lt;b&gt;&amp;t=1"},
      {"News", "http://x/\"><script>alert(1)</script>", "http://x/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"News", "http://x/\r\n</div></body></html>", "http://x/&#13;&#10;&lt;/div&gt;&lt;/body&gt;&lt;/html&gt;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + " / " + c.address);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFolder("C:\\Q");
    ASSERT_EQ(AddHistoryEntry(fs, env, {c.title, "C:\\Q\\page.html", c.address}, kQuick, false),
              HistoryResult::Recorded);
    const std::string line = LineWith("<td><a href=");
    const size_t br = line.find("</b><br>");
    ASSERT_NE(br, std::string::npos);
    EXPECT_EQ(line.substr(br + 8), c.shown + "</a>");
  }
}

TEST_F(HistoryPage, TitleIsEscapedAndFallsBackToTheFileName) {
  struct Case {
    std::string title;
    std::string savedPath;
    bool methodIsAll;
    std::string shown;
  };
  const Case cases[] = {
      {"a<b>c", "C:\\Q\\x.html", false, "a&lt;b&gt;c"},
      {"Fish & \"chips\"", "C:\\Q\\x.html", false, "Fish &amp; &quot;chips&quot;"},
      {"<img src=x onerror=alert(1)>", "C:\\Q\\x.html", false, "&lt;img src=x onerror=alert(1)&gt;"},
      {"two\r\nlines", "C:\\Q\\x.html", false, "two&#13;&#10;lines"},
      {"", "C:\\Q\\sub\\Saved page.mht", false, "Saved page"},
      {"Ignored in method all", "C:\\Q\\report.v2.html", true, "report.v2"},
      {"", "C:\\Q\\a<b.html", false, "a&lt;b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFolder("C:\\Q");
    ASSERT_EQ(AddHistoryEntry(fs, env, {c.title, c.savedPath, "", c.methodIsAll}, kQuick, false),
              HistoryResult::Recorded);
    EXPECT_NE(LineWith("<td><a href=").find("<b>" + c.shown + "</b><br></a>"), std::string::npos);
  }
}

TEST(HistoryLink, IsRelativeBelowTheQuickSaveFolderAndAFileAddressElsewhere) {
  struct Case {
    std::string savedPath;
    std::string quickSaveFolder;
    std::string link;
  };
  const Case cases[] = {
      {"C:\\Q\\page.html", "C:\\Q\\", "page.html"},
      {"C:\\Q\\sub\\page.html", "C:\\Q\\", "sub/page.html"},
      {"D:\\My files\\a b.html", "C:\\Q\\", "file://localhost/D:/My%20files/a%20b.html"},
      // Another letter case is another text: not shortened.
      {"c:\\q\\page.html", "C:\\Q\\", "file://localhost/c:/q/page.html"},
      // "%" is escaped before the blanks, so both survive a browser's unescaping.
      {"C:\\Q\\100% sure.html", "C:\\Q\\", "100%25%20sure.html"},
      {"C:\\Q\\a%20b.html", "C:\\Q\\", "a%2520b.html"},
      // A "#" would start the fragment: a folder such as "C# notes" must stay in the path.
      {"D:\\C# notes\\x.html", "C:\\Q\\", "file://localhost/D:/C%23%20notes/x.html"},
      {"C:\\Q\\C#\\x.html", "C:\\Q\\", "C%23/x.html"},
      // In the HTML attribute "&copy" would become a character; "&amp;" stays an ampersand.
      {"C:\\Q\\Tom &copy. Jerry.html", "C:\\Q\\", "Tom%20&amp;copy.%20Jerry.html"},
      {"\\\\host\\share\\x y.html", "C:\\Q\\", "//host/share/x%20y.html"},
      // No saved path can leave the attribute, open a tag or make the link a script address.
      {"C:\\x\"\\autofocus\\onfocus=alert(1)//\\T.png", "C:\\Q\\",
       "file://localhost/C:/x%22/autofocus/onfocus=alert(1)///T.png"},
      {"C:\\Q\\a\" onmouseover=\"alert(1).html", "C:\\Q\\", "a%22%20onmouseover=%22alert(1).html"},
      {"C:\\Q\\<script>.html", "C:\\Q\\", "%3Cscript%3E.html"},
      {"C:\\Q\\javascript:alert(1)", "C:\\Q\\", "javascript%3Aalert(1)"},
      {"\":\\x.html", "C:\\Q\\", "file://localhost/%22:/x.html"},
      {"C:\\Q\\tab\there", "C:\\Q\\", "tab%09here"},
      // The first occurrence goes, wherever it stands.
      {"E:\\C:\\Q\\x.html", "C:\\Q\\", "file://localhost/E:/x.html"},
      {"C:\\Q\\x.html", "", "file://localhost/C:/Q/x.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedPath);
    EXPECT_EQ(HistoryLink(c.savedPath, c.quickSaveFolder), c.link);
  }
}

TEST_F(HistoryPage, RowAndHeadingAreConvertedToUtf8AndTheTemplateIsNot) {
  env.date = "Mardi 05.03.2024 \xC3\xA9t\xC3\xA9";
  ASSERT_EQ(AddHistoryEntry(fs, env, {"Caf\xC3\xA9", "C:\\Q\\Caf\xC3\xA9.html", "http://caf\xC3\xA9.fr/"}, kQuick,
                            false),
            HistoryResult::Recorded);
  const std::string page = Page();
  EXPECT_NE(page.find("<h2>Mardi 05.03.2024 \xC3\xA9t\xC3\xA9</h2>"), std::string::npos);
  EXPECT_NE(page.find("href=\"Caf\xC3\xA9.html\""), std::string::npos);
  EXPECT_NE(page.find("<b>Caf\xC3\xA9</b><br>http://caf\xC3\xA9.fr/</a>"), std::string::npos);
  // The template's own UTF-8 stays as it is.
  EXPECT_NE(page.find("\xD0\x98\xD1\x81\xD1\x82\xD0\xBE\xD1\x80\xD0\xB8\xD1\x8F"), std::string::npos);
  EXPECT_EQ(page.find("\xE9"), std::string::npos);
}

// Titles, paths, addresses and day names of any script reach the page as the UTF-8 they are;
// only what is percent-encoded in a link for any title is so.
TEST_F(HistoryPage, RowsAndHeadingsCarryEveryScriptAsUtf8) {
  struct Case {
    const char* name;
    std::string date;
    std::string title;
    std::string file;  // below the quick-save folder
    std::string address;
    std::string heading;
    std::string row;
  };
  const auto row = [](const std::string& link, const std::string& text) {
    return "<tr><td>12:34:56</td>\r\n<td><a href=\"" + link + "\" target=\"_blank\"><b>" + text +
           "</a>\r\n</td></tr>";
  };
  const Case cases[] = {
      {"Chinese", "星期一 04.03.2024", "中文标题", "中文标题.html", "http://a/", "<h2>星期一 04.03.2024</h2>",
       row("中文标题.html", "中文标题</b><br>http://a/")},
      {"Cyrillic", "понедельник 04.03.2024", "Новости дня — обзор", "Новости дня — обзор.html",
       "http://новости.рф/", "<h2>понедельник 04.03.2024</h2>",
       row("Новости%20дня%20—%20обзор.html", "Новости дня — обзор</b><br>http://новости.рф/")},
      {"Greek", "Δευτέρα 04.03.2024", "Ειδήσεις & σχόλια", "sub\\Ειδήσεις.html", "",
       "<h2>Δευτέρα 04.03.2024</h2>", row("sub/Ειδήσεις.html", "Ειδήσεις &amp; σχόλια</b><br>")},
      {"an emoji", "Monday 04.03.2024", "Deals 🔥 today", "Deals 🔥 today.html", "http://a/🔥",
       "<h2>Monday 04.03.2024</h2>", row("Deals%20🔥%20today.html", "Deals 🔥 today</b><br>http://a/🔥")},
      {"combining marks", "Monday 04.03.2024", "Cafe\xCC\x81 <b>", "Cafe\xCC\x81 _b_.html", "",
       "<h2>Monday 04.03.2024</h2>", row("Cafe\xCC\x81%20_b_.html", "Cafe\xCC\x81 &lt;b&gt;</b><br>")},
      {"right-to-left text", "יום שני 04.03.2024", "שלום \"עולם\"", "שלום #1.html", "http://a/",
       "<h2>יום שני 04.03.2024</h2>", row("שלום%20%231.html", "שלום &quot;עולם&quot;</b><br>http://a/")},
      {"bytes that are no UTF-8 become U+FFFD", "Monday \xE9 04.03.2024", "a\xFF" "b", "c\xC3.html", "",
       "<h2>Monday \xEF\xBF\xBD 04.03.2024</h2>", row("c\xEF\xBF\xBD.html", "a\xEF\xBF\xBD" "b</b><br>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs.Delete(kPage);
    env.date = c.date;
    ASSERT_EQ(AddHistoryEntry(fs, env, {c.title, kQuick + c.file, c.address}, kQuick, false),
              HistoryResult::Recorded);
    const std::string page = Page();
    EXPECT_NE(page.find(c.heading + "\r\n<table>\r\n" + c.row + "\r\n</table>\r\n"), std::string::npos) << page;
  }
}

// On a single-byte code page, a title the code page can write gives the row that the writer of
// ANSI texts gave: its escapes on the ANSI bytes, the whole row then converted to UTF-8.
TEST_F(HistoryPage, ForEveryTextACodePageCanWriteTheRowIsAsBefore) {
  std::string everyByte;
  for (int byte = 0x20; byte <= 0xFF; ++byte) everyByte += static_cast<char>(byte);
  for (MemoryCodepage::Table table : {MemoryCodepage::Table::Windows1252, MemoryCodepage::Table::Windows1251}) {
    MemoryCodepage codepage(table);
    for (const std::string& ansi : {everyByte, std::string("\xC0\xFF \x97 \xE9t\xE9"), std::string("a&b <c> \"d\"")}) {
      SCOPED_TRACE(ansi);
      fs.Delete(kPage);
      const std::string ansiPath = kQuick + "s\\" + ansi + ".html";
      const HistoryEntry entry{codepage.AnsiToUtf8(ansi), codepage.AnsiToUtf8(ansiPath),
                               "http://" + codepage.AnsiToUtf8(ansi)};
      ASSERT_EQ(AddHistoryEntry(fs, env, entry, kQuick, false), HistoryResult::Recorded);
      const std::string before = codepage.AnsiToUtf8(
          HistoryEntryRow("12:34:56", HistoryLink(ansiPath, kQuick), EscapeHtmlText(ansi), EscapeHtmlText("http://" + ansi)));
      EXPECT_NE(Page().find(before), std::string::npos);
    }
  }
}

TEST_F(HistoryPage, ALeftoverWorkCopyBecomesTheBakCopyAndNoWorkCopyRemains) {
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  const std::string before = Page();
  fs.AddFile(kWork, "left by an interrupted run");
  fs.AddFile(kBak, "older backup");
  const size_t start = fs.Log().size();
  ASSERT_EQ(Save("B"), HistoryResult::Recorded);
  EXPECT_EQ(fs.ReadWhole(kBak), "left by an interrupted run");
  EXPECT_FALSE(Has(kWork));
  EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A, B");
  // The work copy held the page as it was, until the new page was in place.
  const std::vector<std::string>& log = fs.Log();
  const auto at = [&](const std::string& entry) {
    return std::find(log.begin() + start, log.end(), entry) - log.begin();
  };
  EXPECT_LT(at("copy " + kWork + " > " + kBak), at("copy " + kPage + " > " + kWork));
  EXPECT_LT(at("copy " + kPage + " > " + kWork), at("move " + kPage + ".~tmp > " + kPage));
  EXPECT_LT(at("move " + kPage + ".~tmp > " + kPage), at("delete " + kWork));
  EXPECT_NE(before, Page());
}

// A page of an earlier version: another head, day sections, another closing.
const std::string kOldPage =
    "<html>\r\n<head>\r\n<title>old</title>\r\n<meta http-equiv=x>\r\n"
    "<meta name=\"description\" content=\"Kembro history ver 2.1\">\r\n"
    "</head><body><div id=\"old\">\r\n"
    "<h2>Friday 01.03.2024</h2>\r\n<table>\r\n<tr><td>09:00:00</td>\r\n"
    "<td><a href=\"old.html\" target=\"_blank\"><b>Old</b><br></a>\r\n</td></tr>\r\n</table>\r\n"
    "<h2>Monday 04.03.2024</h2>\r\n<table>\r\n<tr><td>10:00:00</td>\r\n"
    "<td><a href=\"older.html\" target=\"_blank\"><b>Older</b><br></a>\r\n</td></tr>\r\n</table>\r\n"
    "</div></body>\r\n</html>\r\n";

TEST_F(HistoryPage, AnOldPageGetsTheCurrentTemplateAroundItsDaySections) {
  fs.AddFile(kPage, kOldPage);
  ASSERT_EQ(Save("New"), HistoryResult::Recorded);
  EXPECT_EQ(Summary(Page()), "Friday 01.03.2024: Old | Monday 04.03.2024: Older, New");
  const std::vector<std::string> lines = PageLines();
  const std::vector<std::string> skeleton = SplitLines(env.templateText);
  EXPECT_EQ(lines[4], skeleton[4]);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + skeleton.size() - 1),
            std::vector<std::string>(skeleton.begin(), skeleton.end() - 1));
  EXPECT_EQ(lines.back(), kHistoryClosingLine);
  EXPECT_EQ(Page().find("id=\"old\""), std::string::npos);
  EXPECT_EQ(fs.ReadWhole(kOld), kOldPage);
  EXPECT_FALSE(Has(kWork));
}

// An old page's rows outside the part the upgrade carries over (after its last "</table>",
// before its first "<h2>") go into the upgraded page too.
TEST_F(HistoryPage, AnUpgradeKeepsRowsOutsideTheDaySections) {
  const std::string head =
      "<html>\r\n<head>\r\n<title>old</title>\r\n<meta http-equiv=x>\r\n"
      "<meta name=\"description\" content=\"Kembro history ver 2.1\">\r\n</head><body>\r\n";
  const std::string old = "<h2>Friday 01.03.2024</h2>\r\n<table>\r\n<tr><td>09:00:00</td>\r\n"
                          "<td><a href=\"old.html\"><b>Old</b><br></a>\r\n</td></tr>\r\n</table>\r\n";
  const std::string late = "<tr><td>11:00:00</td>\r\n<td><a href=\"late.html\"><b>Late</b><br></a>\r\n</td></tr>\r\n";
  const std::string early = "<tr><td>08:00:00</td>\r\n<td><a href=\"early.html\"><b>Early</b><br></a>\r\n</td></tr>\r\n";
  const std::string end = "</body>\r\n</html>\r\n";
  struct Case {
    const char* name;
    std::string page;
    std::string summary;
  };
  const Case cases[] = {
      {"a row after the last </table>", head + old + late + end,
       "Friday 01.03.2024: Old, Late | Monday 04.03.2024: New"},
      {"a day whose </table> is missing", head + old + "<h2>Sunday 03.03.2024</h2>\r\n<table>\r\n" + late + end,
       "Friday 01.03.2024: Old | Sunday 03.03.2024: Late | Monday 04.03.2024: New"},
      {"a row before the first <h2>", head + "<table>\r\n" + early + "</table>\r\n" + old + end,
       " Early | Friday 01.03.2024: Old | Monday 04.03.2024: New"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFile(kPage, c.page);
    ASSERT_EQ(Save("New"), HistoryResult::Recorded);
    EXPECT_EQ(Summary(Page()), c.summary);
    EXPECT_EQ(PageLines()[4], SplitLines(env.templateText)[4]);
    EXPECT_EQ(fs.ReadWhole(kOld), c.page);
    EXPECT_FALSE(Has(kWork));
  }
}

TEST_F(HistoryPage, UpgradeKeepsALargerOldCopyAndReplacesASmallerOne) {
  struct Case {
    size_t oldBytes;
    bool replaced;
  };
  const Case cases[] = {{kOldPage.size() + 1, false}, {kOldPage.size(), true}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldBytes);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFile(kPage, kOldPage);
    const std::string earlier(c.oldBytes, 'o');
    fs.AddFile(kOld, earlier);
    ASSERT_EQ(Save("New"), HistoryResult::Recorded);
    EXPECT_EQ(fs.ReadWhole(kOld), c.replaced ? kOldPage : earlier);
  }
}

TEST_F(HistoryPage, AnUpgradeThatCannotBeMadeLeavesThePageAsItWas) {
  struct Case {
    const char* name;
    std::string page;
    std::string templateText;
  };
  const std::string head = "1\r\n2\r\n3\r\n4\r\nno marker here\r\n";
  const Case cases[] = {
      {"no <h2>", head + "<table>\r\n</table>\r\n</div></body></html>\r\n", TemplateText()},
      {"no </table>", head + "<h2>Monday 04.03.2024</h2>\r\n<table>\r\n</div></body></html>\r\n",
       TemplateText()},
      // Carrying the text from the first <h2> to a </table> before it would drop every day.
      {"</table> only before the first <h2>",
       head + "<table>\r\n</table>\r\n<h2>Monday 04.03.2024</h2>\r\n<tr><td>1</td>\r\n",
       TemplateText()},
      {"template without closing line", kOldPage, "<html>\r\n<body>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFile(kPage, c.page);
    env.templateText = c.templateText;
    EXPECT_EQ(Save("New"), HistoryResult::UpgradeImpossible);
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(fs.ReadWhole(kOld), c.page);
    EXPECT_EQ(fs.ReadWhole(kWork), c.page);  // to become the ".bak" copy next time
  }
}

TEST_F(HistoryPage, APageOfFourLinesIsNeverUpgraded) {
  const std::string small = std::string(kHistoryContentLine) + "\r\n<table>\r\n</table>\r\n" +
                            kHistoryClosingLine + "\r\n";
  fs.AddFile(kPage, small);
  ASSERT_EQ(Save("A", true), HistoryResult::Recorded);
  EXPECT_FALSE(Has(kOld));
  EXPECT_EQ(PageLines(), (std::vector<std::string>{
                             kHistoryContentLine, "<h2>Monday 04.03.2024</h2>", "<table>",
                             "<tr><td>12:34:56</td>",
                             "<td><a href=\"A.html\" target=\"_blank\"><b>A</b><br>http://example.com/A</a>",
                             "</td></tr>", "</table>", "<table>", "</table>", kHistoryClosingLine}));
}

TEST_F(HistoryPage, TheUpgradeLooksAtTheFifthLineOfAPageOfFiveLinesOrMore) {
  const std::string day = "<h2>Friday 01.03.2024</h2>\r\n<table>\r\n";
  const std::string row = "<td><a href=\"o.html\"><b>Old</b><br></a></td>\r\n";
  const std::string end = std::string("</table>\r\n") + kHistoryClosingLine + "\r\n";
  struct Case {
    const char* name;
    std::string page;
    bool upgraded;
    std::string summary;
  };
  const Case cases[] = {
      {"four lines", day + end, false, "Friday 01.03.2024: | Monday 04.03.2024: New"},
      {"five lines, the fifth without the marker", day + row + end, true,
       "Friday 01.03.2024: Old | Monday 04.03.2024: New"},
  };
  const std::string markerLine = SplitLines(TemplateText())[4];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFile(kPage, c.page);
    ASSERT_EQ(Save("New"), HistoryResult::Recorded);
    EXPECT_EQ(Has(kOld), c.upgraded);
    EXPECT_EQ(PageLines().size() > 4 && PageLines()[4] == markerLine, c.upgraded);
    EXPECT_EQ(Summary(Page()), c.summary);
  }
}

TEST_F(HistoryPage, APageWithoutTheLinesTheWriterNeedsIsRebuiltAroundItsDaySections) {
  const std::string row1 =
      "<tr><td>09:00:00</td>\r\n<td><a href=\"one.html\" target=\"_blank\"><b>One</b><br></a>\r\n</td></tr>\r\n";
  const std::string row2 =
      "<tr><td>10:00:00</td>\r\n<td><a href=\"two.html\" target=\"_blank\"><b>Two</b><br></a>\r\n</td></tr>\r\n";
  const std::string head = [] {
    const std::vector<std::string> skeleton = SplitLines(TemplateText());
    std::string text;
    for (size_t i = 0; i + 1 < skeleton.size(); ++i) text += skeleton[i] + "\r\n";
    return text;
  }();
  const std::vector<std::string> skeleton = SplitLines(TemplateText());
  const std::string headWithoutContentLine = head.substr(0, head.size() - std::string(kHistoryContentLine).size() - 2);
  const std::string day1 = "<h2>Friday 01.03.2024</h2>\r\n<table>\r\n" + row1 + "</table>\r\n";
  const std::string day2 = "<h2>Monday 04.03.2024</h2>\r\n<table>\r\n" + row2 + "</table>\r\n";
  struct Case {
    const char* name;
    std::string page;
    bool reverse;
    std::string summary;
  };
  const Case cases[] = {
      {"closing line lost", head + day1 + day2, false,
       "Friday 01.03.2024: One | Monday 04.03.2024: Two, New"},
      {"cut off inside the closing line", head + day1 + day2 + "</div></bo", false,
       "Friday 01.03.2024: One | Monday 04.03.2024: Two, New"},
      {"cut off inside a row", head + day1 + "<h2>Monday 04.03.2024</h2>\r\n<table>\r\n<tr><td>10:00:00</td>\r\n<td><a href=\"two.html\" target=\"_blank\"><b>Two</b>",
       false, "Friday 01.03.2024: One | Monday 04.03.2024: Two, New"},
      {"closing line written with the last table", head + day1 + "<h2>Monday 04.03.2024</h2>\r\n<table>\r\n" + row2 + "</table></div></body></html>\r\n",
       false, "Friday 01.03.2024: One | Monday 04.03.2024: Two, New"},
      {"no content line, reverse", headWithoutContentLine + day1 + day2 + kHistoryClosingLine + "\r\n",
       true, "Friday 01.03.2024: New, One | Monday 04.03.2024: Two"},
      {"day exists without <table>, reverse",
       head + "<h2>Monday 04.03.2024</h2>\r\n" + row2 + kHistoryClosingLine + "\r\n", true,
       "Monday 04.03.2024: New, Two"},
      {"closing line first",
       std::string(kHistoryClosingLine) + "\r\n2\r\n3\r\n4\r\n" + skeleton[4] + "\r\n" + day2, false,
       "Monday 04.03.2024: Two, New"},
      {"not a history page at all", "hello\r\n", false, "Monday 04.03.2024: New"},
      // Rows before the first heading keep a table of their own.
      {"a row before the first heading",
       head + "<tr><td>08:00:00</td>\r\n<td><a href=\"zero.html\"><b>Zero</b><br></a>\r\n</td></tr>\r\n" + day1 + day2,
       false, " Zero | Friday 01.03.2024: One | Monday 04.03.2024: Two, New"},
      // A row cut short that a closing line follows: kept, on one line, and closed.
      {"a row cut short before the closing line",
       head + day1 + "<tr><td>11:00:00</td>\r\n" + kHistoryClosingLine + "\r\n<td><a href=\"x.html\"><b>Late</b>",
       false, "Friday 01.03.2024: One, Late | Monday 04.03.2024: New"},
      // The row would go in front of the line before the closing line, inside the last row.
      {"no </table> before the closing line",
       head + "<h2>Monday 04.03.2024</h2>\r\n<table>\r\n" + row2 + kHistoryClosingLine + "\r\n", false,
       "Monday 04.03.2024: Two, New"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFile(kPage, c.page);
    ASSERT_EQ(Save("New", c.reverse), HistoryResult::Recorded);
    EXPECT_EQ(Summary(Page()), c.summary);
    const std::vector<std::string> lines = PageLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + skeleton.size() - 1),
              std::vector<std::string>(skeleton.begin(), skeleton.end() - 1));
    EXPECT_EQ(lines.back(), kHistoryClosingLine);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<table>"),
              std::count(lines.begin(), lines.end(), "</table>"));
    EXPECT_EQ(fs.ReadWhole(kOld), c.page);  // the page as it was, kept beside it
    for (const std::string& row : {row1, row2}) {
      if (c.page.find(row) != std::string::npos) {
        EXPECT_NE(Page().find(row), std::string::npos) << row;
      }
    }
    // The next save needs no rebuild.
    fs.Delete(kOld);
    ASSERT_EQ(Save("Next", c.reverse), HistoryResult::Recorded);
    EXPECT_FALSE(Has(kOld));
  }
}

// A rebuild writes a row that holds a line the writer goes by (a heading, say) on one line,
// unless joining its lines would make an end of row inside it ("</tr" LF ">"): such a row
// keeps its line breaks, and still counts as the same row afterwards.
TEST_F(HistoryPage, ARebuiltRowIsNotJoinedIntoAnEarlierEnd) {
  struct Case {
    const char* name;
    std::string page;
    bool reverse;
  };
  const Case cases[] = {
      {"a break inside its </tr>, a heading line in it", "<tr</tr\n>\r<h2></tr>", false},
      {"the same in reverse order", "<tr</tr\n>\r<h2></tr>", true},
      {"a row cut short with a break inside a </tr>", "<tr><td>1</tr\r\n>\r\n<h2>x", false},
      {"joinable: a heading line in a whole row", "<tr><td>1\r\n<h2>x</h2></td></tr>\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFile(kPage, c.page);
    const HistoryResult result = Save("New", c.reverse);
    EXPECT_NE(result, HistoryResult::UpgradeImpossible);
    EXPECT_TRUE(KeepsEveryRow(c.page, Page())) << Page();
    if (result == HistoryResult::Recorded) {
      EXPECT_NE(Page().find("<b>New</b>"), std::string::npos);
      EXPECT_FALSE(Has(kWork)) << fs.Tree();
    } else {
      EXPECT_EQ(Page(), c.page);
    }
  }
}

// An editor or a sync tool may turn CR LF into LF, or a tool may join the page into one line:
// the page keeps every entry, and the page as it was stays in a file of its own until the new
// page holds all of them.
TEST_F(HistoryPage, APageWithOtherLineBreaksKeepsEveryEntry) {
  struct Case {
    const char* name;
    std::string lineBreak;  // what each CR LF of the page becomes
    bool reverse;
    bool largerOld;         // a larger ".old" copy is there already
  };
  const Case cases[] = {
      {"LF only", "\n", false, false},
      {"CR only", "\r", false, false},
      {"LF only, reverse order", "\n", true, false},
      {"no line breaks", "", false, false},
      {"no line breaks, reverse order", "", true, false},
      {"LF only, a larger .old there", "\n", false, true},
      {"no line breaks, a larger .old there", "", false, true},
  };
  const char* d1 = "Monday 04.03.2024";
  const char* d2 = "Tuesday 05.03.2024";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFolder("C:\\Q");
    for (const auto& [date, title] : {std::pair{d1, "A"}, {d1, "B"}, {d2, "C"}, {d2, "D"}}) {
      ASSERT_EQ(SaveOn(date, title, c.reverse), HistoryResult::Recorded);
    }
    const std::string changed = Replaced(Page(), "\r\n", c.lineBreak);
    fs.AddFile(kPage, changed);
    const std::string larger(changed.size() + 100, 'o');
    if (c.largerOld) fs.AddFile(kOld, larger);

    ASSERT_EQ(SaveOn(d2, "E", c.reverse), HistoryResult::Recorded);
    const std::string expected = c.reverse ? "Tuesday 05.03.2024: E, D, C | Monday 04.03.2024: B, A"
                                           : "Monday 04.03.2024: A, B | Tuesday 05.03.2024: C, D, E";
    EXPECT_EQ(Summary(Page()), expected) << fs.Tree();
    EXPECT_EQ(PageLines().back(), kHistoryClosingLine);
    EXPECT_FALSE(Has(kWork)) << fs.Tree();
    if (c.largerOld) {
      EXPECT_EQ(fs.ReadWhole(kOld), larger);
    }
    if (c.lineBreak.empty()) {
      // Rebuilt: the page as it was is kept, under a name of its own beside a larger ".old".
      EXPECT_EQ(fs.ReadWhole(c.largerOld ? "C:\\Q\\KembroHistory.html_1.old" : kOld), changed) << fs.Tree();
    } else {
      EXPECT_EQ(Has(kOld), c.largerOld) << fs.Tree();  // read as it is, nothing rebuilt
    }
    // The page written is whole again: the next save changes nothing else.
    const size_t files = fs.List("C:\\Q")->size();
    ASSERT_EQ(SaveOn(d2, "F", c.reverse), HistoryResult::Recorded);
    EXPECT_EQ(fs.List("C:\\Q")->size(), files) << fs.Tree();
  }
}

// A page that is not recorded in stays as it was, so the work copy made for the change is only a
// second copy of it: it goes, and never becomes a ".bak" copy that stays for good.
TEST_F(HistoryPage, FailedWritesLoseNothingAndLeaveNoWorkCopy) {
  struct Case {
    const char* name;
    void (*arm)(MemoryFileSystem&);
  };
  const Case cases[] = {
      {"write refused", [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::WriteWhole, "KembroHistory.html"); }},
      {"disk full halfway", [](MemoryFileSystem& f) { f.FailWriteAfter("KembroHistory.html", 100); }},
      {"replace refused", [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::MoveReplacing, "KembroHistory.html"); }},
      {"unreadable", [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::ReadWhole, "KembroHistory.html"); }},
      {"read-only", [](MemoryFileSystem& f) { f.SetAttributes(kPage, attr::ReadOnly); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFolder("C:\\Q");
    ASSERT_EQ(Save("A"), HistoryResult::Recorded);
    const std::string before = Page();
    c.arm(fs);
    EXPECT_EQ(Save("B"), HistoryResult::NotRecorded);
    EXPECT_EQ(Page(), before);
    EXPECT_FALSE(Has(kWork));
    EXPECT_FALSE(Has(kPage + ".~tmp"));
    fs.SetAttributes(kPage, attr::Normal);
    ASSERT_EQ(Save("C"), HistoryResult::Recorded);
    EXPECT_FALSE(Has(kBak));
    EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A, C");
    ExpectOnlySafeWrites();
  }
}

// Where there was no page, a failed write leaves none: not the template alone, nor a work copy.
TEST_F(HistoryPage, AFirstPageThatCannotBeWrittenLeavesNothing) {
  struct Case {
    const char* name;
    void (*arm)(MemoryFileSystem&);
  };
  const Case cases[] = {
      {"the disk full after the template", [](MemoryFileSystem& f) { f.FailWriteAfter("KembroHistory.html", 100, 2); }},
      {"a folder of the page's name", [](MemoryFileSystem& f) { f.AddFolder(kPage); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    fs = fresh;
    fs.AddFolder("C:\\Q");
    c.arm(fs);
    const bool folder = fs.IsFolder(kPage);
    EXPECT_EQ(Save("A"), HistoryResult::NotRecorded);
    EXPECT_FALSE(Has(kPage));
    EXPECT_EQ(fs.IsFolder(kPage), folder);
    EXPECT_EQ(fs.List("C:\\Q")->size(), folder ? 1u : 0u) << fs.Tree();
  }
}

TEST_F(HistoryPage, APageThatCannotBeReadIsNotTouched) {
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  const std::string before = Page();
  fs.FailOnce(MemoryFileSystem::Op::ReadWhole, "KembroHistory.html");
  EXPECT_EQ(Save("B"), HistoryResult::NotRecorded);
  EXPECT_EQ(Page(), before);
}

TEST_F(HistoryPage, FailedCopiesAndAFailedCreationAreNoObstacle) {
  fs.FailOnce(MemoryFileSystem::Op::WriteWhole, "KembroHistory.html");  // the template write
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A");
  fs.FailOnce(MemoryFileSystem::Op::Copy, "KembroHistory.html.tmp");
  ASSERT_EQ(Save("B"), HistoryResult::Recorded);
  EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A, B");
}

TEST_F(HistoryPage, AReadOnlyPageIsNotReplacedAndNotLost) {
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  const std::string before = Page();
  fs.SetAttributes(kPage, attr::ReadOnly);
  EXPECT_EQ(Save("B"), HistoryResult::NotRecorded);
  EXPECT_EQ(Page(), before);
}

// What another run left in the folder is a dead run's (the writer runs under the folder's
// lock): its temporary files go, its work copy becomes the ".bak" copy only when it is whole.
TEST_F(HistoryPage, TemporaryFilesOfRunsThatDidNotFinishGoAndNeverStopTheHistory) {
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  fs.AddFile(kPage + ".~tmp", "a page written half");
  for (unsigned n = 1; n < kTemporaryNameTries; ++n) fs.AddFile(kPage + "." + std::to_string(n) + ".~tmp", "");
  ASSERT_EQ(Save("B"), HistoryResult::Recorded);
  EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A, B");
  const auto entries = fs.List("C:\\Q");
  ASSERT_TRUE(entries.has_value());
  EXPECT_EQ(entries->size(), 1u) << fs.Tree();
}

TEST_F(HistoryPage, AWorkCopyCutShortIsNeverTheBackup) {
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  const std::string page = Page();
  struct Case {
    const char* name;
    std::string work;
    std::string bak;  // afterwards
  };
  const Case cases[] = {
      {"the page's first bytes (a run ended while it copied)", page.substr(0, page.size() / 2), "older backup"},
      {"empty", "", "older backup"},
      {"the whole page", page, page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs.AddFile(kPage, page);
    fs.AddFile(kWork, c.work);
    fs.AddFile(kBak, "older backup");
    ASSERT_EQ(Save("B"), HistoryResult::Recorded);
    EXPECT_EQ(fs.ReadWhole(kBak), c.bak);
    EXPECT_FALSE(Has(kWork));
  }
}

TEST_F(HistoryPage, OnAFullDiskTheWorkCopyCutShortGoesAndNeverBecomesTheBackup) {
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  const std::string before = Page();
  fs.FailCopyAfter("KembroHistory.html.tmp", 100);   // the disk fills during the work copy
  fs.FailWriteAfter("KembroHistory.html.~tmp", 10);  // and is full for the page's replace
  EXPECT_EQ(Save("B"), HistoryResult::NotRecorded);
  EXPECT_EQ(Page(), before);
  EXPECT_FALSE(Has(kWork)) << fs.Tree();
  EXPECT_FALSE(Has(kPage + ".~tmp"));
  ASSERT_EQ(Save("C"), HistoryResult::Recorded);
  EXPECT_FALSE(Has(kBak)) << fs.Tree();
  EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A, C");
}

TEST_F(HistoryPage, TheWorkCopyOfAReadOnlyPageIsNotReadOnlyAndGoesWhenThePageIsNotWritten) {
  ASSERT_EQ(Save("A"), HistoryResult::Recorded);
  fs.SetAttributes(kPage, attr::ReadOnly);
  EXPECT_EQ(Save("B"), HistoryResult::NotRecorded);
  // Deleted: the copy did not keep the page's read-only attribute.
  EXPECT_FALSE(Has(kWork)) << fs.Tree();
  EXPECT_NE(std::find(fs.Log().begin(), fs.Log().end(), "delete " + kWork), fs.Log().end());
  fs.SetAttributes(kPage, attr::Normal);  // the user makes it writable again
  ASSERT_EQ(Save("C"), HistoryResult::Recorded);
  EXPECT_FALSE(Has(kWork)) << fs.Tree();
  EXPECT_FALSE(Has(kBak));
  EXPECT_EQ(Summary(Page()), "Monday 04.03.2024: A, C");
}

// The template is the page's contract with the writer and the browser.
TEST(HistoryTemplate, HoldsTheLinesIdsAndTextsThePageRelyOn) {
  const std::string text = TemplateText();
  ASSERT_FALSE(text.empty());
  const std::vector<std::string> lines = SplitLines(text);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0].rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"", 0), 0u);
  EXPECT_EQ(lines[1], "<html>");
  EXPECT_EQ(lines[2], "<head>");
  EXPECT_NE(lines[3].find("text/html; charset=utf-8"), std::string::npos);
  EXPECT_EQ(lines[4], "<meta name=\"description\" content=\"Kembro history ver 2.4+\">");
  EXPECT_EQ(lines[lines.size() - 2], kHistoryContentLine);
  EXPECT_EQ(lines.back(), kHistoryClosingLine);
  EXPECT_EQ(text.substr(text.size() - 22), std::string(kHistoryClosingLine) + "\r\n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kHistoryClosingLine), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kHistoryContentLine), 1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (text[i] == '\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  // No day section of its own: the writer finds its first "<h2>" and "<table>" in the days.
  EXPECT_EQ(text.find("<h2>"), std::string::npos);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "<table>"), 0);
  EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);  // no byte-order mark
  for (const char* piece : {
           "<title>Kembro history</title>", "href=\"kembro.ico\"", "id=\"header\"", "<h1>History</h1>",
           "id=\"searchpanel\"", "id=\"searchbox\"", "value=\"Quick find\"", "id=\"showall\"",
           "> Show all</label>", "var keyTimerId", "function prevEle(", "function nextEle(",
           "function isVisible(", "function find(", "function show(", "function init(",
           "onload=\"prepare(); show(false); document.getElementById('content').className = 'visible';\"",
           ".hidden", "@media print", "604800000", "setTimeout(find, 500)",
           "\xD0\x98\xD1\x81\xD1\x82\xD0\xBE\xD1\x80\xD0\xB8\xD1\x8F",  // История
       }) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  }
  EXPECT_EQ(text.find("classList"), std::string::npos);
}

}  // namespace
}  // namespace kembro
