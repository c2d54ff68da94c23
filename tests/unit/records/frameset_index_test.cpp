#include "records/frameset_index.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_codepage.h"
#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

TEST(FramesetIndex, FramesTheSavedPageAndKeepsTheAddressInAComment) {
  struct Case {
    std::string savedPath;
    std::string address;
    std::string path;
    std::string content;
  };
  const Case cases[] = {
      {"C:\\Q\\Title_files\\Title.html", "http://example.com/a", "C:\\Q\\Title.html",
       "<html><frameset><frame src=\"Title_files/Title.html\"></frameset></html>\r\n"
       "<!-- This document saved from http://example.com/a -->"},
      {"C:\\Q\\Title_1_files\\Title.html", "http://example.com/a", "C:\\Q\\Title_1.html",
       "<html><frameset><frame src=\"Title_1_files/Title.html\"></frameset></html>\r\n"
       "<!-- This document saved from http://example.com/a -->"},
      {"C:\\Q\\Title_files\\Title.html", "", "C:\\Q\\Title.html",
       "<html><frameset><frame src=\"Title_files/Title.html\"></frameset></html>\r\n"
       "<!-- This document saved from  -->"},
      // An address cannot end the comment early.
      {"C:\\Q\\a b_files\\a b.htm", "http://x/?<b>-->", "C:\\Q\\a b.html",
       "<html><frameset><frame src=\"a%20b_files/a%20b.htm\"></frameset></html>\r\n"
       "<!-- This document saved from http://x/?%3Cb%3E--%3E -->"},
      // A frame source with "%" would be unescaped by the browser into another name.
      {"C:\\Q\\50%DE_files\\50%DE.html", "u", "C:\\Q\\50%DE.html",
       "<html><frameset><frame src=\"50%25DE_files/50%25DE.html\"></frameset></html>\r\n"
       "<!-- This document saved from u -->"},
      // "#" would start a fragment and "&" a character reference.
      {"C:\\Q\\C# & Co_files\\C# & Co.html", "u", "C:\\Q\\C# & Co.html",
       "<html><frameset><frame src=\"C%23%20&amp;%20Co_files/C%23%20&amp;%20Co.html\"></frameset></html>\r\n"
       "<!-- This document saved from u -->"},
      // Nothing of a name can leave the attribute or open a tag.
      {"C:\\Q\\T_files\\a\" onload=\"alert(1).html", "u", "C:\\Q\\T.html",
       "<html><frameset><frame src=\"T_files/a%22%20onload=%22alert(1).html\"></frameset></html>\r\n"
       "<!-- This document saved from u -->"},
      {"C:\\Q\\<b>_files\\x.html", "--><script>alert(1)</script>", "C:\\Q\\<b>.html",
       "<html><frameset><frame src=\"%3Cb%3E_files/x.html\"></frameset></html>\r\n"
       "<!-- This document saved from --%3E%3Cscript%3Ealert(1)%3C/script%3E -->"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedPath);
    MemoryFileSystem fs;
    fs.AddFolder(c.savedPath.substr(0, c.savedPath.rfind('\\')));
    MemoryCodepage codepage;
    WriteFramesetIndex(fs, codepage, c.savedPath, c.address);
    EXPECT_EQ(fs.ReadWhole(c.path), c.content) << fs.Tree();
  }
}

// The index page stays ANSI: the code page's own letters as its bytes, every other character
// percent-encoded as UTF-8, in the frame source and in the address.
TEST(FramesetIndex, WritesWhatTheCodePageLacksPercentEncodedAsUtf8) {
  using Table = MemoryCodepage::Table;
  struct Case {
    const char* name;
    Table table;
    std::string savedPath;
    std::string address;
    std::string path;
    std::string source;   // the frame source
    std::string comment;  // the address in the comment
  };
  const Case cases[] = {
      {"Chinese on 1252", Table::Windows1252, "C:\\Q\\中文_files\\中文.html", "http://a/?q=中", "C:\\Q\\中文.html",
       "%E4%B8%AD%E6%96%87_files/%E4%B8%AD%E6%96%87.html", "http://a/?q=%E4%B8%AD"},
      {"Chinese on 1251", Table::Windows1251, "C:\\Q\\新_files\\新.html", "u", "C:\\Q\\新.html",
       "%E6%96%B0_files/%E6%96%B0.html", "u"},
      {"Cyrillic on 1252, its dash in the code page", Table::Windows1252, "C:\\Q\\Дни — обзор_files\\x.html",
       "u", "C:\\Q\\Дни — обзор.html",
       "%D0%94%D0%BD%D0%B8%20\x97%20%D0%BE%D0%B1%D0%B7%D0%BE%D1%80_files/x.html", "u"},
      {"Cyrillic on 1251 as today", Table::Windows1251, "C:\\Q\\Дни — обзор_files\\x.html", "http://дни.рф/",
       "C:\\Q\\Дни — обзор.html", "\xC4\xED\xE8%20\x97%20\xEE\xE1\xE7\xEE\xF0_files/x.html",
       "http://\xE4\xED\xE8.\xF0\xF4/"},
      {"Greek on 1251", Table::Windows1251, "C:\\Q\\Νέα_files\\Νέα.html", "u", "C:\\Q\\Νέα.html",
       "%CE%9D%CE%AD%CE%B1_files/%CE%9D%CE%AD%CE%B1.html", "u"},
      {"an emoji beside blanks", Table::Windows1252, "C:\\Q\\Deals 🔥 today_files\\a.html", "u",
       "C:\\Q\\Deals 🔥 today.html", "Deals%20%F0%9F%94%A5%20today_files/a.html", "u"},
      {"a precomposed letter as today", Table::Windows1252, "C:\\Q\\Café_files\\Café.html", "u",
       "C:\\Q\\Café.html", "Caf\xE9_files/Caf\xE9.html", "u"},
      {"a combining mark", Table::Windows1252, "C:\\Q\\Cafe\xCC\x81_files\\a.html", "u",
       "C:\\Q\\Cafe\xCC\x81.html", "Cafe%CC%81_files/a.html", "u"},
      {"right-to-left text", Table::Windows1252, "C:\\Q\\שלום_files\\a.html", "<ש>", "C:\\Q\\שלום.html",
       "%D7%A9%D7%9C%D7%95%D7%9D_files/a.html", "%3C%D7%A9%3E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder(c.savedPath.substr(0, c.savedPath.rfind('\\')));
    MemoryCodepage codepage(c.table);
    WriteFramesetIndex(fs, codepage, c.savedPath, c.address);
    EXPECT_EQ(fs.ReadWhole(c.path), "<html><frameset><frame src=\"" + c.source + "\"></frameset></html>\r\n"
                                        "<!-- This document saved from " + c.comment + " -->")
        << fs.Tree();
  }
}

TEST(FramesetIndex, NeverReplacesAnotherFileOfItsName) {
  MemoryFileSystem fs;
  MemoryCodepage codepage;
  fs.AddFile("C:\\Q\\Title.html", "someone else's page");
  fs.AddFile("C:\\Q\\Title_1.html", "and another");
  const std::string saved = "C:\\Q\\Title_files\\Title.html";
  EXPECT_EQ(FramesetIndexPath(fs, codepage, saved, "u"), "C:\\Q\\Title_2.html");
  WriteFramesetIndex(fs, codepage, saved, "u");
  EXPECT_EQ(fs.ReadWhole("C:\\Q\\Title.html"), "someone else's page");
  EXPECT_EQ(fs.ReadWhole("C:\\Q\\Title_1.html"), "and another");
  EXPECT_EQ(fs.ReadWhole("C:\\Q\\Title_2.html"), FramesetIndexText(codepage, saved, "u"));
  // Once written, the same save finds its own index page there.
  EXPECT_EQ(FramesetIndexPath(fs, codepage, saved, "u"), "C:\\Q\\Title_2.html");
}

TEST(FramesetIndex, AnIdenticalIndexPageIsTakenAsItIs) {
  MemoryFileSystem fs;
  MemoryCodepage codepage;
  const std::string saved = "C:\\Q\\Title_files\\Title.html";
  fs.AddFile("C:\\Q\\Title.html", FramesetIndexText(codepage, saved, "u"));
  WriteFramesetIndex(fs, codepage, saved, "u");
  EXPECT_FALSE(fs.Exists("C:\\Q\\Title_1.html"));
  EXPECT_TRUE(fs.Log().empty());
}

TEST(FramesetIndex, AFailedWriteLeavesNoIndexPage) {
  MemoryFileSystem fs;
  MemoryCodepage codepage;
  fs.AddFolder("C:\\Q");
  fs.FailWriteAfter("Title.html", 10);
  WriteFramesetIndex(fs, codepage, "C:\\Q\\Title_files\\Title.html", "u");
  EXPECT_FALSE(fs.Exists("C:\\Q\\Title.html"));
  EXPECT_FALSE(fs.Exists("C:\\Q\\Title.html.~tmp"));
}

TEST(FramesetIndex, TheTemporaryFileOfAWriteThatDidNotFinishGoes) {
  MemoryFileSystem fs;
  MemoryCodepage codepage;
  const std::string saved = "C:\\Q\\Title_files\\Title.html";
  fs.AddFile("C:\\Q\\Title.html.~tmp", "<html><frameset><fra");
  WriteFramesetIndex(fs, codepage, saved, "u");
  EXPECT_EQ(fs.ReadWhole("C:\\Q\\Title.html"), FramesetIndexText(codepage, saved, "u"));
  EXPECT_FALSE(fs.Exists("C:\\Q\\Title.html.~tmp"));
}

}  // namespace
}  // namespace kembro
