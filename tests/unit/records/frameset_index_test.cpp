#include "records/frameset_index.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_codepage.h"
#include "platform/memory/memory_file_system.h"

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
