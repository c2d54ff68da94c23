/*
 * Checks the HTML page that lists search results and the writing of it into a folder. The page
 * tests build results with small helpers, render them through ResultsPageHtml and look for exact
 * pieces of markup in the whole page or in one entry cut out of it. The writing tests run
 * WriteResultsPage against an in-memory file system and look at the name chosen, the bytes written
 * and what is left after a failure. Both halves meet in the mark that IsOwnResultsPage looks for:
 * the page carries it, and it decides whether an existing file may be replaced.
 */
#include "find/results_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"
#include "find/results_texts.h"

namespace kembro {
namespace {

const std::string kQuick = "C:\\Web\\";
const std::string kPage = "C:\\Web\\KembroFind.html";

// Day and time are fixed; tests that care about them set them afterwards. The default empty
// snippet leaves the snippet element out of the entry.
FoundPage Found(std::string savedPath, std::string title, std::string snippet = "",
                std::string address = "http://example.com/page") {
  FoundPage page;
  page.savedPath = std::move(savedPath);
  page.title = std::move(title);
  page.address = std::move(address);
  page.day = "Wednesday 20.03.2024";
  page.time = "14:05:09";
  page.snippet = std::move(snippet);
  return page;
}

FindResults Results(std::vector<FoundPage> pages, std::string query = "word") {
  FindResults results;
  results.query = std::move(query);
  // Taken before `pages` is moved from below; afterwards its size would no longer be the count.
  // The test of a cut list sets a larger `total` itself.
  results.total = static_cast<int64_t>(pages.size());
  results.pages = std::move(pages);
  return results;
}

// The default of 40 ms shows as 0.04 s in English and 0,04 с in Russian. Links come out relative
// to kQuick.
std::string Html(const FindResults& results, bool english = true, uint32_t ms = 40) {
  return ResultsPageHtml({results, english, ms, kQuick});
}

// The entries of a page, each from its opening tag to its closing one.
std::vector<std::string> Entries(const std::string& html) {
  std::vector<std::string> entries;
  const std::string open = "<div class=\"entry\">";
  // An entry ends where its last inner div and its own close together, so this pair must not occur
  // earlier in it. An entry without the pair ends the search and is missing from the count.
  const std::string close = "</div></div>\r\n";
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    const size_t end = html.find(close, at);
    if (end == std::string::npos) break;
    entries.push_back(html.substr(at, end + close.size() - at));
  }
  return entries;
}

// The one entry of a page listing `page` alone.
std::string EntryOf(const FoundPage& page) {
  const std::vector<std::string> entries = Entries(Html(Results({page})));
  // A wrong count comes back as text, which Contains then prints in its failure.
  return entries.size() == 1 ? entries[0] : "(" + std::to_string(entries.size()) + " entries)";
}

// Gives an empty string when `part` is there, and an explanation with the whole text when it is
// not. Comparing the result with "" makes a failed check print that explanation.
std::string Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos ? "" : "lacks " + part + " in\n" + text;
}

TEST(ResultsPageHtml, ShowsItsPartsInEitherLanguage) {
  struct Case {
    bool english;
    std::vector<std::string> parts;
  };
  // The quotes in the rules appear as &quot; because the page escapes its own texts too. The
  // Russian rules are checked by their beginning alone.
  const Case cases[] = {
      {true,
       {"<html lang=\"en\">", "<title>Kembro: found pages</title>", "<h1>Kembro: found pages</h1>",
        "<h2 id=\"query\">Find: <span class=\"query\">word</span></h2>",
        "<p id=\"summary\">Pages found: 2 (0.04 s)</p>",
        "<p id=\"rules\">Every word must match; &quot;two words&quot; is a phrase; word* finds words that begin "
        "so; a single Chinese, Japanese or Korean character finds the words it begins.</p>"}},
      {false,
       {"<html lang=\"ru\">", "<title>Kembro: найденные страницы</title>", "<h1>Kembro: найденные страницы</h1>",
        "<h2 id=\"query\">Поиск: <span class=\"query\">word</span></h2>",
        "<p id=\"summary\">Найдено страниц: 2 (0,04 с)</p>",
        "<p id=\"rules\">Должны совпасть все слова; &quot;два слова&quot; — фраза;"}},
  };
  const FindResults results = Results({Found("C:\\Web\\a.html", "A"), Found("C:\\Web\\b.html", "B")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english ? "English" : "Russian");
    const std::string html = Html(results, c.english);
    for (const std::string& part : c.parts) EXPECT_EQ(Contains(html, part), "");
    EXPECT_EQ(Entries(html).size(), 2u);
    EXPECT_EQ(html.find("Shown"), std::string::npos);
    EXPECT_EQ(html.find("Показаны"), std::string::npos);
  }
}

TEST(ResultsPageHtml, IsAPlainUtf8PageWithCrLfLinesNoScriptAndItsMark) {
  // The snippet carries the bytes 01 and 02 that mark a hit, so the control byte check below also
  // shows that they do not reach the page.
  const std::string html = Html(Results({Found("C:\\Web\\a.html", "A", "x \x01word\x02 y")}));
  EXPECT_TRUE(html.starts_with("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
  EXPECT_EQ(Contains(html.substr(0, 1024), "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"), "");
  EXPECT_TRUE(IsOwnResultsPage(html));
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // This matches any word that begins with "on" after a blank, so the texts on this page must hold
  // none.
  EXPECT_EQ(html.find(" on"), std::string::npos) << "no event handler attribute";
  EXPECT_TRUE(html.ends_with("</div></body></html>\r\n"));
  for (size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && html[at - 1] == '\r') << "a bare LF at " << at;
  }
  for (size_t at = html.find('\r'); at != std::string::npos; at = html.find('\r', at + 1)) {
    ASSERT_TRUE(at + 1 < html.size() && html[at + 1] == '\n') << "a bare CR at " << at;
  }
  // unsigned char matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and count
  // as below 0x20.
  for (unsigned char c : html) ASSERT_FALSE(c < 0x20 && c != '\r' && c != '\n') << "control byte " << int(c);
}

TEST(ResultsPageHtml, EscapesEveryTextOfTheResults) {
  // Title, snippet, address, day and time carry markup, and the query holds a ready-made &amp;
  // that must come out as &amp;amp;. Escaping does not spare what looks escaped already.
  FoundPage page = Found("C:\\Web\\a.html", "</a><script>alert(1)</script>", "if a < b && c > d \"q\"",
                         "http://x/?a=\"1\"&b=<2>");
  page.day = "<i>Wednesday</i> 20.03.2024";
  page.time = "14:00:00\r\n<hr>";
  const std::string html = Html(Results({page}, "<script>alert(2)</script>&amp;"));
  const std::string entry = Entries(html).at(0);
  EXPECT_EQ(Contains(html, "<span class=\"query\">&lt;script&gt;alert(2)&lt;/script&gt;&amp;amp;</span>"), "");
  EXPECT_EQ(Contains(entry, "<b>&lt;/a&gt;&lt;script&gt;alert(1)&lt;/script&gt;</b>"), "");
  EXPECT_EQ(Contains(entry, "<br>http://x/?a=&quot;1&quot;&amp;b=&lt;2&gt;</a>"), "");
  EXPECT_EQ(Contains(entry, "<div class=\"snippet\">if a &lt; b &amp;&amp; c &gt; d &quot;q&quot;</div>"), "");
  EXPECT_EQ(Contains(entry, "<div class=\"when\">&lt;i&gt;Wednesday&lt;/i&gt; 20.03.2024 14:00:00&#13;&#10;&lt;hr&gt;</div>"), "");
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  EXPECT_EQ(html.find("<hr>"), std::string::npos);
}

TEST(ResultsPageHtml, WritesABrokenUtf8ByteAsTheReplacementCharacter) {
  const std::string bad = "\xC3(\xFF";  // a lead byte without its continuation, a byte of no sequence
  // Each bad byte gives one U+FFFD (EF BF BD). The "(" after the lead byte is kept, not swallowed
  // as its continuation.
  const std::string shown = "\xEF\xBF\xBD(\xEF\xBF\xBD";
  FoundPage page = Found("C:\\Web\\x" + bad + ".html", "t" + bad, "s" + bad, "http://x/" + bad);
  page.day = "d" + bad;
  const std::string html = Html(Results({page}, "q" + bad));
  const std::string entry = Entries(html).at(0);
  EXPECT_EQ(Contains(html, "<span class=\"query\">q" + shown + "</span>"), "");
  EXPECT_EQ(Contains(entry, "href=\"x" + shown + ".html\""), "");
  EXPECT_EQ(Contains(entry, "<b>t" + shown + "</b><br>http://x/" + shown + "</a>"), "");
  EXPECT_EQ(Contains(entry, ">s" + shown + "</div>"), "");
  EXPECT_EQ(Contains(entry, ">d" + shown + " 14:05:09</div>"), "");
  EXPECT_EQ(html.find("\xFF"), std::string::npos);
}

TEST(ResultsPageHtml, LinksEachPageAsTheHistoryDoesFromItsFolder) {
  struct Case {
    const char* name;
    std::string savedPath;
    std::string href;
  };
  const Case cases[] = {
      {"in the folder", "C:\\Web\\a.html", "a.html"},
      {"below it", "C:\\Web\\Sub\\b.htm", "Sub/b.htm"},
      {"outside it", "D:\\Other\\c.html", "file://localhost/D:/Other/c.html"},
      {"with blanks, #, % and &", "C:\\Web\\Tom & Jerry #1 100%.html", "Tom%20&amp;%20Jerry%20%231%20100%25.html"},
      {"outside with a blank", "D:\\My Pages\\d.mht", "file://localhost/D:/My%20Pages/d.mht"},
      {"non-ASCII names", "C:\\Web\\Страница\\日本.html", "Страница/日本.html"},
      {"a colon that would make a scheme", "C:\\Web\\javascript:x", "javascript%3Ax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string entry = EntryOf(Found(c.savedPath, "T", "", ""));
    EXPECT_EQ(Contains(entry, "<a href=\"" + c.href + "\" target=\"_blank\"><b>T</b></a>"), "");
  }
}

TEST(ResultsPageHtml, ShowsTitlesAndAddressesAsTheHistoryDoes) {
  struct Case {
    const char* name;
    FoundPage page;
    std::string shown;  // between the link's opening tag and its end
  };
  // An address that differs from the title only by a final dot counts as the same and is not
  // repeated. An empty title falls back to the file name without folder and extension:
  // C:\Web\Sub\Saved page.html gives "Saved page".
  const Case cases[] = {
      {"a title and a web address", Found("C:\\Web\\a.html", "News", "", "http://example.com/news"),
       "<b>News</b><br>http://example.com/news"},
      {"an empty title: the file's name", Found("C:\\Web\\Sub\\Saved page.html", "", "", "ftp://x/"),
       "<b>Saved page</b><br>ftp://x/"},
      {"an address that is the title", Found("C:\\Web\\a.html", "http://x/a", "", "http://x/a."),
       "<b>http://x/a</b>"},
      {"an address of no known kind", Found("C:\\Web\\a.html", "A", "", "opera:speeddial"), "<b>A</b>"},
      {"no address", Found("C:\\Web\\a.html", "A", "", ""), "<b>A</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Contains(EntryOf(c.page), " target=\"_blank\">" + c.shown + "</a>\r\n"), "");
  }
}

TEST(ResultsPageHtml, ListsAPageWhoseFileIsMissingWithoutALink) {
  FoundPage gone = Found("C:\\Web\\gone.html", "Gone", "", "http://example.com/gone");
  gone.fileMissing = true;
  for (bool english : {true, false}) {
    // The page that exists stands beside the missing one to show that only the latter loses its
    // link.
    const std::vector<std::string> entries = Entries(Html(Results({Found("C:\\Web\\a.html", "A"), gone}), english));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Contains(entries[0], "<a href=\"a.html\""), "");
    EXPECT_EQ(entries[1].find("<a "), std::string::npos);
    EXPECT_EQ(entries[1].find("gone.html"), std::string::npos);
    EXPECT_EQ(Contains(entries[1], std::string("<b>Gone</b><span class=\"missing\">") +
                                       FindResultsTexts(english).fileMissing + "</span><br>http://example.com/gone"),
              "");
  }
}

TEST(ResultsPageHtml, ShowsTheSnippetsMarkedStretchesInBold) {
  struct Case {
    const char* name;
    std::string snippet;
    std::string shown;  // the snippet's element, or "" when the entry has none
  };
  // Byte 01 opens a stretch and 02 closes it. An open stretch is closed at the end, a stray 02 is
  // dropped and a 01 inside a stretch is ignored, so the b tags stay balanced. "\x01" "a" is split
  // because \x01a would be read as one escape.
  const Case cases[] = {
      {"one stretch", "the \x01word\x02 here", "the <b class=\"hit\">word</b> here"},
      {"two stretches", "\x01" "a\x02 and \x01" "b\x02", "<b class=\"hit\">a</b> and <b class=\"hit\">b</b>"},
      {"escaped inside a stretch", "\x01<w>&\x02", "<b class=\"hit\">&lt;w&gt;&amp;</b>"},
      {"a stretch left open", "x \x01y", "x <b class=\"hit\">y</b>"},
      {"an end that closes nothing", "x\x02 y", "x y"},
      {"a begin inside a stretch", "\x01" "a\x01" "b\x02", "<b class=\"hit\">ab</b>"},
      {"an empty stretch", "a\x01\x02" "b", "a<b class=\"hit\"></b>b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Contains(EntryOf(Found("C:\\Web\\a.html", "A", c.snippet)), "<div class=\"snippet\">" + c.shown + "</div>"),
              "");
  }
  EXPECT_EQ(EntryOf(Found("C:\\Web\\a.html", "A", "")).find("snippet"), std::string::npos);
}

TEST(ResultsPageHtml, SaysWhenOnlyTheFirstPagesAreListed) {
  std::vector<FoundPage> pages;
  for (int i = 0; i < 200; ++i) pages.push_back(Found("C:\\Web\\p" + std::to_string(i) + ".html", "P"));
  FindResults results = Results(pages);
  // More pages found than the 200 listed, which is what brings in the "Shown" part. With a total
  // of 200 further down it is gone.
  results.total = 12345;
  const std::string english = Html(results, true, 1234);
  EXPECT_EQ(Contains(english, "<p id=\"summary\">Pages found: 12,345 (1.23 s) <span id=\"shown\">Shown: the first 200.</span></p>"), "");
  EXPECT_EQ(Entries(english).size(), 200u);
  EXPECT_EQ(Contains(Html(results, false, 1234),
                     "<p id=\"summary\">Найдено страниц: 12 345 (1,23 с) <span id=\"shown\">Показаны первые 200.</span></p>"),
            "");
  results.total = 200;
  EXPECT_EQ(Html(results).find("id=\"shown\""), std::string::npos);
}

TEST(ResultsPageHtml, SaysWhyItListsNothing) {
  FindResults noWords = Results({}, "*!?");
  noWords.noWords = true;
  FindResults failed = Results({}, "word");
  failed.failed = true;
  const FindResults none = Results({}, "word");
  struct Case {
    const char* name;
    const FindResults& results;
    // A pointer to member, so one row picks the same message from the English and the Russian
    // texts.
    const char* ResultsTexts::*message;
    bool summary;
  };
  const Case cases[] = {
      {"no words", noWords, &ResultsTexts::noWords, false},
      {"failed", failed, &ResultsTexts::failed, false},
      {"none found", none, &ResultsTexts::noneFound, true},
  };
  for (const Case& c : cases) {
    for (bool english : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (english ? " English" : " Russian"));
      const std::string html = Html(c.results, english);
      EXPECT_EQ(Contains(html, std::string("<p id=\"message\">") + FindResultsTexts(english).*c.message + "</p>"), "");
      EXPECT_EQ(Contains(html, "<p id=\"rules\">"), "");
      EXPECT_EQ(Contains(html, "<span class=\"query\">" + c.results.query + "</span>"), "");
      // Only a search that ran and found nothing gets a count; without words or after a failure
      // there is none to give.
      EXPECT_EQ(html.find("id=\"summary\"") != std::string::npos, c.summary);
      EXPECT_EQ(html.find("id=\"results\""), std::string::npos);
    }
  }
  EXPECT_EQ(Contains(Html(none), "Pages found: 0 (0.04 s)"), "");
}

TEST(IsOwnResultsPage, LooksForTheMarkInTheFirstBytesOnly) {
  const std::string mark = kFindPageMark;
  EXPECT_TRUE(IsOwnResultsPage("<!DOCTYPE x>\r\n<html><head>\r\n" + mark));
  // The mark ends exactly at the last probed byte here. One blank more pushes its final byte out,
  // and the page is no longer recognised.
  EXPECT_TRUE(IsOwnResultsPage(std::string(kOwnPageProbeBytes - mark.size(), ' ') + mark));
  EXPECT_FALSE(IsOwnResultsPage(std::string(kOwnPageProbeBytes - mark.size() + 1, ' ') + mark));
  EXPECT_FALSE(IsOwnResultsPage("<html><head><meta name=\"generator\" content=\"Kembro\">"));
  EXPECT_FALSE(IsOwnResultsPage(""));
}

// Gives each test a file system with an empty C:\Web, an older page that carries the mark and a
// new page to write. A failed test prints the tree of `fs`; a `world` that a test makes for itself
// does not show there.
class WriteResultsPageTest : public testing::Test {
 protected:
  void SetUp() override { fs.AddFolder("C:\\Web"); }
  void TearDown() override {
    if (HasFailure()) std::printf("%s", fs.Tree().c_str());
  }

  MemoryFileSystem fs;
  const std::string ownOld = std::string("<!DOCTYPE x>\r\n<html><head>\r\n") + kFindPageMark + "\r\nold";
  const std::string html = ResultsPageHtml({Results({Found("C:\\Web\\a.html", "A")}), true, 1, kQuick});
};

TEST_F(WriteResultsPageTest, TakesTheFirstNameThatIsFreeOrHoldsItsOwnPage) {
  const std::string foreign = "<html><head><title>Someone's</title></head></html>";
  const std::string lateMark = std::string(kOwnPageProbeBytes, ' ') + kFindPageMark;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name in C:\Web, bytes
    std::vector<std::string> folders;
    std::vector<std::string> readOnly;
    std::string written;  // the name in C:\Web
  };
  // Names are tried in order: KembroFind.html, then _1, then _2. A name is taken if it is free or
  // holds a writable page with the mark. A foreign or empty file, a folder and a read-only page of
  // its own are passed over and left as they were. With KembroFind.html foreign and
  // KembroFind_1.html its own, the second is reused instead of going on to _2.
  const Case cases[] = {
      {"nothing there", {}, {}, {}, "KembroFind.html"},
      {"its own page there", {{"KembroFind.html", ownOld}}, {}, {}, "KembroFind.html"},
      {"its own page in another case", {{"KEMBROFIND.HTML", ownOld}}, {}, {}, "KembroFind.html"},
      {"someone else's file", {{"KembroFind.html", foreign}}, {}, {}, "KembroFind_1.html"},
      {"an empty file", {{"KembroFind.html", ""}}, {}, {}, "KembroFind_1.html"},
      {"the mark too late", {{"KembroFind.html", lateMark}}, {}, {}, "KembroFind_1.html"},
      {"two foreign files", {{"KembroFind.html", foreign}, {"KembroFind_1.html", foreign}}, {}, {}, "KembroFind_2.html"},
      {"its own page next in the sequence", {{"KembroFind.html", foreign}, {"KembroFind_1.html", ownOld}}, {}, {},
       "KembroFind_1.html"},
      {"a folder of the name", {}, {"KembroFind.html"}, {}, "KembroFind_1.html"},
      {"its own page read-only", {{"KembroFind.html", ownOld}}, {}, {"KembroFind.html"}, "KembroFind_1.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, or files of earlier rows would change which name is free.
    MemoryFileSystem world;
    world.AddFolder("C:\\Web");
    for (const auto& [name, bytes] : c.files) world.AddFile(kQuick + name, bytes);
    for (const std::string& name : c.folders) world.AddFolder(kQuick + name);
    for (const std::string& name : c.readOnly) world.SetAttributes(kQuick + name, attr::ReadOnly);
    EXPECT_EQ(WriteResultsPage(world, kQuick, html), kQuick + c.written);
    EXPECT_EQ(world.ReadWhole(kQuick + c.written), html);
    for (const auto& [name, bytes] : c.files) {
      // KEMBROFIND.HTML names the same file as KembroFind.html in this file system, so it holds
      // the new page and is left out along with the written name.
      if (name != c.written && name != "KEMBROFIND.HTML") {
        EXPECT_EQ(world.ReadWhole(kQuick + name), bytes) << name;
      }
    }
    for (const std::string& name : c.folders) EXPECT_TRUE(world.IsFolder(kQuick + name));
    for (const FolderEntry& e : world.List("C:\\Web").value_or(std::vector<FolderEntry>{})) {
      EXPECT_FALSE(e.name.ends_with(".~tmp")) << "a temporary file is left: " << e.name;
    }
  }
}

TEST_F(WriteResultsPageTest, GivesUpAfterItsTriesOfNames) {
  // Folders block every name that is tried: the plain one for n = 0, then _1 up to
  // kFindPageNameTries - 1.
  for (unsigned n = 0; n < kFindPageNameTries; ++n) {
    fs.AddFolder(n == 0 ? kPage : kQuick + "KembroFind_" + std::to_string(n) + ".html");
  }
  EXPECT_EQ(WriteResultsPage(fs, kQuick, html), std::nullopt);
  EXPECT_TRUE(fs.Log().empty());
}

TEST_F(WriteResultsPageTest, WritesNothingWhereItCannotWrite) {
  struct Case {
    const char* name;
    MemoryFileSystem::Op op;
    bool pageThere;
  };
  // One failure for each step of the write: making the file, filling it, moving it over the old
  // page.
  const Case cases[] = {
      {"a folder where no file can be made", MemoryFileSystem::Op::CreateFresh, false},
      {"a full disk", MemoryFileSystem::Op::WriteWhole, false},
      {"a page that cannot be replaced", MemoryFileSystem::Op::MoveReplacing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem world;
    world.AddFolder("C:\\Web");
    if (c.pageThere) world.AddFile(kPage, ownOld);
    world.FailOnce(c.op);
    EXPECT_EQ(WriteResultsPage(world, kQuick, html), std::nullopt);
    // Shows that the planned failure was met, so the nullopt did not come from some earlier step.
    EXPECT_EQ(world.PendingFailures(), 0u);
    const std::vector<FolderEntry> listing = world.List("C:\\Web").value_or(std::vector<FolderEntry>{});
    EXPECT_EQ(listing.size(), c.pageThere ? 1u : 0u) << "no part of the page is left";
    if (c.pageThere) {
      // The old page must survive a failed replacement byte for byte.
      EXPECT_EQ(world.ReadWhole(kPage), ownOld);
    }
  }
  // The folder must exist beforehand; it is not made on the way.
  EXPECT_EQ(WriteResultsPage(fs, "C:\\Missing\\", html), std::nullopt);
  EXPECT_FALSE(fs.Exists("C:\\Missing"));
}

}  // namespace
}  // namespace kembro
