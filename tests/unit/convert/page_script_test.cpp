#include "convert/page_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

const std::string kScript = kOnErrorScript;

TEST(OnErrorScript, IsTheSeventyEightBytes) {
  EXPECT_EQ(kScript.size(), 78u);
  EXPECT_EQ(kScript, "<script type=\"text/javascript\">window.onerror=function(){return true}</script>");
}

TEST(WithOnErrorScript, AfterTheFirstExactHeadTagInAnyCase) {
  struct Case {
    const char* name;
    std::string content;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"plain tag", "<html><head><title>t</title></head></html>",
       "<html><head>" + kScript + "<title>t</title></head></html>"},
      {"capitals are kept", "<HTML><HEAD></HEAD>", "<HTML><HEAD>" + kScript + "</HEAD>"},
      {"mixed case", "<hEaD>x", "<hEaD>" + kScript + "x"},
      {"only the first of two", "<head>a<head>b", "<head>" + kScript + "a<head>b"},
      {"a tag with an attribute is no match", "<head id=\"x\"><title>", std::nullopt},
      {"a blank before the bracket is no match", "<head >x", std::nullopt},
      {"attribute first, plain tag later", "<head lang=en>x<head>y", "<head lang=en>x<head>" + kScript + "y"},
      {"<header> is no match", "<header>x", std::nullopt},
      {"no tag", "just text", std::nullopt},
      {"empty file", "", std::nullopt},
      {"tag at the very end", "abc<head>", "abc<head>" + kScript},
      {"bytes beyond ASCII kept", "\xC0\xFF<head>\xE9", "\xC0\xFF<head>" + kScript + "\xE9"},
      {"a NUL before the tag", std::string("a\0b<head>c", 10), std::string("a\0b<head>", 9) + kScript + "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithOnErrorScript(c.content), c.expected);
  }
}

TEST(ReceivesOnErrorScript, PageExtensionsOnlyInAnyCase) {
  for (const char* yes : {"a.htm", "a.HTML", "a.shtml", "a.dhtml", "a.mht", "a.mhtml", "a.txt", "a.xml", "a.PHP",
                          "my page.Htm", "a.b.html"}) {
    EXPECT_TRUE(ReceivesOnErrorScript(yes)) << yes;
  }
  for (const char* no : {"a.css", "a.js", "a.gif", "a.png", "htm", "a.html.bak", "a.htmx", "a", "a.html~"}) {
    EXPECT_FALSE(ReceivesOnErrorScript(no)) << no;
  }
}

struct TreeFixture {
  MemoryFileSystem fs;
  const std::string page = "<html><head><title>T</title></head><body></body></html>";
  TreeFixture() {
    fs.AddFile("C:\\s\\index.htm", page);
    fs.AddFile("C:\\s\\index_files\\frame.html", "<HEAD></HEAD>");
    fs.AddFile("C:\\s\\index_files\\style.css", "<head>{}");
    fs.AddFile("C:\\s\\index_files\\app.js", "var s='<head>';");
    fs.AddFile("C:\\s\\index_files\\deep\\inner.XML", "<x><head></head></x>");
    fs.AddFile("C:\\s\\plain.txt", "no tag here");
  }
};

TEST(InjectOnErrorScript, PagesAtAnyDepthGetTheScriptAndNothingElseChanges) {
  TreeFixture t;
  InjectOnErrorScript(t.fs, "C:\\s");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index.htm"), "<html><head>" + kScript + "<title>T</title></head><body></body></html>");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index_files\\frame.html"), "<HEAD>" + kScript + "</HEAD>");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index_files\\deep\\inner.XML"), "<x><head>" + kScript + "</head></x>");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index_files\\style.css"), "<head>{}");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index_files\\app.js"), "var s='<head>';");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\plain.txt"), "no tag here");
  // Each page is replaced whole through a sibling temporary file; the rest is never written.
  EXPECT_EQ(t.fs.Log(), (std::vector<std::string>{
                            "write C:\\s\\index.htm.~tmp", "move C:\\s\\index.htm.~tmp > C:\\s\\index.htm",
                            "write C:\\s\\index_files\\frame.html.~tmp",
                            "move C:\\s\\index_files\\frame.html.~tmp > C:\\s\\index_files\\frame.html",
                            "write C:\\s\\index_files\\deep\\inner.XML.~tmp",
                            "move C:\\s\\index_files\\deep\\inner.XML.~tmp > C:\\s\\index_files\\deep\\inner.XML"}));
}

TEST(InjectOnErrorScript, UnreadableAndUnwritablePagesAreLeftAsTheyWere) {
  TreeFixture t;
  t.fs.FailOnce(MemoryFileSystem::Op::ReadWhole, "index.htm");
  t.fs.FailWriteAfter("frame.html", 5);  // a full disk while the new frame is written
  t.fs.AddFile("C:\\s\\locked.htm", "<head>", attr::ReadOnly);
  InjectOnErrorScript(t.fs, "C:\\s\\");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index.htm"), t.page);
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index_files\\frame.html"), "<HEAD></HEAD>");
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\locked.htm"), "<head>");
  EXPECT_FALSE(t.fs.Exists("C:\\s\\index_files\\frame.html.~tmp"));
  EXPECT_FALSE(t.fs.Exists("C:\\s\\locked.htm.~tmp"));
  EXPECT_EQ(t.fs.ReadWhole("C:\\s\\index_files\\deep\\inner.XML"), "<x><head>" + kScript + "</head></x>")
      << "one failure does not stop the others";
}

TEST(InjectOnErrorScript, AMissingFolderChangesNothing) {
  MemoryFileSystem fs;
  InjectOnErrorScript(fs, "C:\\missing");
  EXPECT_TRUE(fs.Log().empty());
}

}  // namespace
}  // namespace kembro
