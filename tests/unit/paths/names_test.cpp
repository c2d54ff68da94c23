#include "paths/names.h"

#include <gtest/gtest.h>

#include "platform/file_helpers.h"
#include "platform/memory/memory_file_system.h"

namespace kembro {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(SanitizeName, MakesASafeName) {
  const TextCase cases[] = {
      {"Title: a/b?", "Title_ a_b"},
      {"a<>b", "a_b"},
      {"  ..Report__2024.. ", "Report_2024"},
      {"...", ""},
      {" ._ _. ", ""},
      {"", ""},
      {"a\tb\x01" "c", "a_b_c"},
      {"x\"#*|y", "x_y"},
      {"C:\\dir\\file", "C_dir_file"},
      {"50% off - news", "50% off - news"},
      {"\xC2\xA0Name\xC2\xA0Name\xC2\xA0", "Name\xC2\xA0Name"},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Cyrillic
      {"a___b", "a_b"},
      {"_a_", "a"},
      {"a.b.c", "a.b.c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SanitizeName(c.input), c.expected);
  }
}

TEST(SanitizeName, CutsAt128BytesBeforeTrimming) {
  EXPECT_EQ(SanitizeName(std::string(300, 'a')), std::string(128, 'a'));
  // The cut exposes a blank at byte 128, which the trimming then takes away.
  EXPECT_EQ(SanitizeName(std::string(127, 'a') + " tail"), std::string(127, 'a'));
  // Collapsing comes first: 200 underscores between letters count as one.
  EXPECT_EQ(SanitizeName("a" + std::string(200, '_') + "b"), "a_b");
}

TEST(SanitizeName, KeepsNamesThatWindowsTakesForDevices) {
  const TextCase cases[] = {
      {"CON", "CON-"},
      {"con", "con-"},
      {"nul.txt", "nul-.txt"},
      {"Aux.tar.gz", "Aux-.tar.gz"},
      {"COM1", "COM1-"},
      {"lpt9.html", "lpt9-.html"},
      {"PRN .txt", "PRN- .txt"},
      {" CON ", "CON-"},
      {"Console", "Console"},
      {"COM0", "COM0"},
      {"LPT10", "LPT10"},
      {"CONX.txt", "CONX.txt"},
      {"my con", "my con"},
      // Superscript one, two and three are device digits too.
      {"COM\xC2\xB9", "COM\xC2\xB9-"},
      {"COM\xC2\xB2.html", "COM\xC2\xB2-.html"},
      {"com\xC2\xB3 .txt", "com\xC2\xB3- .txt"},
      {"LPT\xC2\xB9.html", "LPT\xC2\xB9-.html"},
      {"lpt\xC2\xB2", "lpt\xC2\xB2-"},
      {"LPT\xC2\xB3.tar.gz", "LPT\xC2\xB3-.tar.gz"},
      {"COM\xC2\xB9\xC2\xB9", "COM\xC2\xB9\xC2\xB9"},
      {"COM1\xC2\xB9", "COM1\xC2\xB9"},
      {"COM\xC2\xBC", "COM\xC2\xBC"},  // one quarter is no digit
      {"CON\xC2\xB9", "CON\xC2\xB9"},
      {"PRN\xC2\xB2", "PRN\xC2\xB2"},
      {"\xC2\xB9" "COM", "\xC2\xB9" "COM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SanitizeName(c.input), c.expected);
    EXPECT_EQ(SanitizeName(SanitizeName(c.input)), c.expected);
  }
  // The mark never pushes a name past 128 bytes.
  const std::string longDevice = "con." + std::string(200, 'x');
  EXPECT_EQ(SanitizeName(longDevice), "con-." + std::string(123, 'x'));
}

TEST(IsDeviceName, ThePartBeforeTheFirstDotLessTrailingBlanks) {
  const struct {
    std::string name;
    bool expected;
  } cases[] = {
      {"CON", true},       {"nul.txt", true},   {"Aux .x.y", true},  {"com9", true},     {"LPT1.", true},
      {"COM\xC2\xB9", true},   {"lpt\xC2\xB3.log", true}, {"COM\xC2\xB2 ", true}, {"COM0", false},    {"LPT10", false},
      {"CONX", false},     {"CON_", false},     {"COM\xC2\xB4", false}, {"", false},
      {"COM", false},      {"LPT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDeviceName(c.name), c.expected);
  }
}

TEST(NeedsRenaming, LongOrForbidden) {
  const struct {
    std::string name;
    bool expected;
  } cases[] = {
      {"page.html", false},
      {std::string(200, 'a'), false},
      {std::string(201, 'a'), true},
      {"a#b", true},
      {"a\tb", true},
      {"  a__b.. ", false},
      {"\xC3\xBF\x7F", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NeedsRenaming(c.name), c.expected);
  }
}

TEST(DotsToUnderscores, TurnsDotsAndCollapses) {
  const TextCase cases[] = {
      {"news.site.html", "news_site_html"},
      {"a._b", "a_b"},
      {"..", "_"},
      {"a:b?", "a:b?"},  // forbidden characters are left alone
      {" x. ", " x_ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(DotsToUnderscores(c.input), c.expected);
  }
}

TEST(TrimName, TakesTrimCharactersFromOneEnd) {
  EXPECT_EQ(TrimNameRight(" _a. _\xC2\xA0"), " _a");
  EXPECT_EQ(TrimNameLeft(" _\xC2\xA0.a. "), "a. ");
  EXPECT_EQ(TrimNameRight(std::string("a\0", 2)), "a");
  EXPECT_EQ(TrimNameLeft("..."), "");
}

TEST(LastPosition, FindsTheLastOccurrence) {
  // 0-based: the title before the browser's suffix is the first 14 bytes.
  EXPECT_EQ(LastPosition(" - Opera", "A - Opera news - Opera"), 14u);
  EXPECT_EQ(LastPosition(" - Opera", "no suffix"), std::string::npos);
  EXPECT_EQ(LastPosition("", "text"), std::string::npos);
  EXPECT_EQ(LastPosition("aa", "aaa"), 1u);
  EXPECT_EQ(LastPosition("</table>", "</table>x</table>"), 9u);
}

TEST(FolderNameFromAddress, NamesTheHostFolder) {
  const TextCase cases[] = {
      {"http://www.example.com/news/today.html", "example.com\\"},
      {"https://news.example.org/", "news.example.org\\"},
      {"opera:config", "opera_config\\"},
      {"about:blank", "about_blank\\"},
      {"opera:" + std::string(40, 'x'), "opera_" + std::string(26, 'x') + "\\"},
      {"http://localhost:8080/page", "localhost_8080\\"},
      {"http://example.com", ""},
      {"", ""},
      {"http://.../", "\\"},
      {"http:///path", ""},
      {"ftp://user@host.net/file", "user@host.net\\"},
      {"mail.www.host.com/x", "il.host.com\\"},  // no "://": from the third byte on
      {"http://sub.www.example.com/", "sub.example.com\\"},
      {"http://a\\b:c/", "a_b_c\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(FolderNameFromAddress(c.input), c.expected);
  }
}

TEST(FolderNameFromAddress, CutsLongHostsBeforeRemovingWww) {
  const std::string host40 = "www." + std::string(36, 'h');
  EXPECT_EQ(FolderNameFromAddress("http://" + host40 + "/x"), std::string(27, 'h') + "\\");
  // A "/" at byte 32 keeps the whole 31-byte host; at byte 33 the host is cut to 31 bytes.
  EXPECT_EQ(FolderNameFromAddress("http://" + std::string(31, 'h') + "/"), std::string(31, 'h') + "\\");
  EXPECT_EQ(FolderNameFromAddress("http://" + std::string(32, 'h') + "/"), std::string(31, 'h') + "\\");
}

TEST(FolderNameFromAddress, NeverYieldsADelimiterBeforeItsBackslash) {
  for (const std::string address : {"http://a:b/c", "opera:a/b\\c:d", "x://:\\/", "zz/\\:"}) {
    const std::string name = FolderNameFromAddress(address);
    SCOPED_TRACE(address);
    if (name.empty()) continue;
    EXPECT_EQ(name.back(), '\\');
    EXPECT_EQ(name.find_first_of(":\\/"), name.size() - 1);
  }
}

TEST(UniqueFileName, CountsUpFromThePathGiven) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\a.html", "");
  fs.AddFile("C:\\q\\a_1.html", "");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\a.html"), "C:\\q\\a_2.html");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\A.HTML"), "C:\\q\\A_2.HTML");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\b.html"), "C:\\q\\b.html");

  fs.AddFolder("C:\\q\\d.html");  // a folder does not take the name
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\d.html"), "C:\\q\\d.html");

  fs.AddFile("C:\\q\\a_1_1.html", "");  // never name_1_2
  fs.AddFile("C:\\q\\a_2.html", "");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\a.html"), "C:\\q\\a_3.html");
}

TEST(UniqueFileName, ADotInTheFolderIsNoExtension) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\v1.2\\notes", "");
  EXPECT_EQ(UniqueFileName(fs, "C:\\v1.2\\notes"), "C:\\v1.2\\notes_1");
}

TEST(Extensions, ClassifyInAnyCase) {
  const struct {
    std::string ext;
    bool page;
    bool media;
  } cases[] = {
      {".HTML", true, false}, {".htm", true, false},  {".mhtml", true, false}, {".PhP", true, false},
      {".xml", true, false},  {".txt", true, false},  {".jpe", false, false},  {".jpg", false, true},
      {".SVGZ", false, true}, {".torrent", false, true}, {".css", false, true}, {"", false, false},
      {"html", false, false}, {".htmlx", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    EXPECT_EQ(IsPageExtension(c.ext), c.page);
    EXPECT_EQ(IsMediaExtension(c.ext), c.media);
  }
}

TEST(ExtensionMismatch, ContradictsTheFormat) {
  const struct {
    std::string name;
    std::string format;
    bool expected;
  } cases[] = {
      {"page.htm", "html", false}, {"page.htm", "htm", false}, {"page.htm", "mht", true},
      {"Page.MHT", "htm", true},   {"page.mht", "mht", false}, {"page.mht", "MHT", true},
      {"page.html", "mht", false}, {"page.txt", "txt", false}, {"page.TXT", "html", true},
      {"page", "mht", false},      {"page.jpg", "txt", false}, {"page.htm", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.format);
    EXPECT_EQ(ExtensionMismatch(c.name, c.format), c.expected);
  }
}

}  // namespace
}  // namespace kembro
