#include "records/description_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_file_system.h"
#include "records/frameset_index.h"

namespace kembro {
namespace {

// The bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

TEST(AddDescription, AppendsOneLineAndLeavesTheListHidden) {
  struct Case {
    const char* name;
    std::optional<std::string> existing;
    uint32_t attributes;
    std::string savedPath;
    std::string address;
    bool olderBrowserMode;
    std::string list;
    std::string content;
  };
  const uint32_t archive = attr::Archive;
  const Case cases[] = {
      {"first line in a folder", std::nullopt, 0, "C:\\Q\\page.html", "http://a/", false,
       "C:\\Q\\descript.ion", "page.html http://a/\r\n"},
      {"last line without a break", "old.html x", archive, "C:\\Q\\page.html", "http://a/", false,
       "C:\\Q\\descript.ion", "old.html x\r\npage.html http://a/\r\n"},
      {"list ending in a bare LF", "old.html x\n", archive, "C:\\Q\\page.html", "http://a/", false,
       "C:\\Q\\descript.ion", "old.html x\npage.html http://a/\r\n"},
      {"empty list", "", archive, "C:\\Q\\page.html", "http://a/", false, "C:\\Q\\descript.ion",
       "page.html http://a/\r\n"},
      {"same name again is appended, not replaced", "page.html old\r\n", archive, "C:\\Q\\page.html",
       "new", false, "C:\\Q\\descript.ion", "page.html old\r\npage.html new\r\n"},
      {"blank in the name", std::nullopt, 0, "C:\\Q\\my page.html", "http://a/", false,
       "C:\\Q\\descript.ion", "\"my page.html\" http://a/\r\n"},
      {"empty address", std::nullopt, 0, "C:\\Q\\page.html", "", false, "C:\\Q\\descript.ion",
       "page.html \r\n"},
      {"read-only and archive list", "a.html b\r\n", attr::ReadOnly | attr::Archive, "C:\\Q\\page.html",
       "http://a/", false, "C:\\Q\\descript.ion", "a.html b\r\npage.html http://a/\r\n"},
      {"hidden list", "a.html b\r\n", attr::Hidden, "C:\\Q\\page.html", "http://a/", false,
       "C:\\Q\\descript.ion", "a.html b\r\npage.html http://a/\r\n"},
      {"ANSI bytes pass through", std::nullopt, 0,
       "C:\\Q\\\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8.html",
       "http://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84/", false,
       "C:\\Q\\descript.ion",
       "\xCD\xEE\xE2\xEE\xF1\xF2\xE8.html http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/\r\n"},
      {"line breaks in the address become blanks", std::nullopt, 0, "C:\\Q\\page.html",
       "http://a/\r\nevil.html injected\nx\r", false, "C:\\Q\\descript.ion",
       "page.html http://a/  evil.html injected x \r\n"},
      {"older-browser mode names the index page", std::nullopt, 0, "C:\\Q\\Title_files\\Title.html",
       "http://a/", true, "C:\\Q\\descript.ion", "Title.html http://a/\r\n"},
      {"older-browser mode, numbered folder", std::nullopt, 0, "C:\\Q\\Sub\\My Title_1_files\\My Title.html",
       "u", true, "C:\\Q\\Sub\\descript.ion", "\"My Title_1.html\" u\r\n"},
  };
  // The letters of the case that has any are Cyrillic, ANSI in code page 1251.
  MemoryCodepage codepage(MemoryCodepage::Table::Windows1251);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\Q\\Sub");
    if (c.existing) fs.AddFile(c.list, *c.existing, c.attributes);
    AddDescription(fs, codepage, c.savedPath, c.address, c.olderBrowserMode);
    EXPECT_EQ(fs.ReadWhole(c.list), c.content) << fs.Tree();
    EXPECT_EQ(fs.Attributes(c.list), attr::Hidden) << fs.Tree();
    EXPECT_FALSE(fs.Exists(c.list + ".~tmp"));
  }
}

TEST(AddDescription, NamesTheIndexPageThatWriteFramesetIndexChose) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\Q\\Title.html", "an earlier page of that name");
  const std::string saved = "C:\\Q\\Title_files\\Title.html";
  MemoryCodepage codepage;
  WriteFramesetIndex(fs, codepage, saved, "http://a/");
  AddDescription(fs, codepage, saved, "http://a/", true);
  EXPECT_TRUE(fs.IsFile("C:\\Q\\Title_1.html"));
  EXPECT_EQ(fs.ReadWhole("C:\\Q\\descript.ion"), "Title_1.html http://a/\r\n");
}

TEST(AddDescription, NeverLosesExistingLines) {
  struct Case {
    const char* name;
    void (*arm)(MemoryFileSystem&);
  };
  const Case cases[] = {
      {"unreadable list", [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::ReadWhole, "descript.ion"); }},
      {"write refused", [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::WriteWhole, "descript.ion"); }},
      {"disk full halfway", [](MemoryFileSystem& f) { f.FailWriteAfter("descript.ion", 5); }},
      {"replace refused", [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::MoveReplacing, "descript.ion"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    const std::string lines = "a.html first\r\nb.html second\r\n";
    fs.AddFile("C:\\Q\\descript.ion", lines, attr::Hidden);
    c.arm(fs);
    MemoryCodepage codepage;
    AddDescription(fs, codepage, "C:\\Q\\page.html", "http://a/", false);
    EXPECT_EQ(fs.ReadWhole("C:\\Q\\descript.ion"), lines) << fs.Tree();
    EXPECT_EQ(fs.Attributes("C:\\Q\\descript.ion"), attr::Hidden) << fs.Tree();
    EXPECT_FALSE(fs.Exists("C:\\Q\\descript.ion.~tmp"));
  }
}

// Only the list just written is made hidden: what holds the name when nothing could be written
// keeps its attributes.
TEST(AddDescription, ChangesNoAttributeWhenNothingWasWritten) {
  struct Case {
    const char* name;
    bool folder;
    uint32_t attributes;
    void (*arm)(MemoryFileSystem&);
  };
  const Case cases[] = {
      {"a folder named descript.ion", true, attr::Directory, nullptr},
      {"a folder named descript.ion, read-only", true, attr::Directory | attr::ReadOnly, nullptr},
      {"write refused, archive list", false, attr::Archive,
       [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::WriteWhole, "descript.ion"); }},
      {"replace refused, read-only list", false, attr::ReadOnly | attr::Archive,
       [](MemoryFileSystem& f) { f.FailOnce(MemoryFileSystem::Op::MoveReplacing, "descript.ion"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    const std::string list = "C:\\Q\\descript.ion";
    if (c.folder) {
      fs.AddFolder(list);
      fs.SetAttributes(list, c.attributes);
    } else {
      fs.AddFile(list, "a.html first\r\n", c.attributes);
    }
    if (c.arm) c.arm(fs);
    MemoryCodepage codepage;
    AddDescription(fs, codepage, "C:\\Q\\page.html", "http://a/", false);
    EXPECT_EQ(fs.Attributes(list), c.attributes) << fs.Tree();
    EXPECT_EQ(fs.IsFolder(list), c.folder);
  }
}

TEST(AddDescription, TemporaryFilesOfRunsThatDidNotFinishGoAndNeverStopTheList) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\Q\\descript.ion", "a.html first\r\n", attr::Hidden);
  fs.AddFile("C:\\Q\\descript.ion.~tmp", "a.html first\r\nb.ht");
  for (unsigned n = 1; n < kTemporaryNameTries; ++n) {
    fs.AddFile("C:\\Q\\descript.ion." + std::to_string(n) + ".~tmp", "a.html first\r\n");
  }
  MemoryCodepage codepage;
  AddDescription(fs, codepage, "C:\\Q\\page.html", "http://a/", false);
  EXPECT_EQ(fs.ReadWhole("C:\\Q\\descript.ion"), "a.html first\r\npage.html http://a/\r\n");
  EXPECT_EQ(fs.List("C:\\Q")->size(), 1u) << fs.Tree();
}

// Titles in any script: a line whose every character the code page has stays ANSI; any other
// makes the list UTF-8 with a byte-order mark, its earlier lines converted once, and a list in a
// Unicode form takes the line in that form.
TEST(AddDescription, KeepsEveryCharacterOfTheLineInTheListsForm) {
  using Table = MemoryCodepage::Table;
  const std::string bom = "\xEF\xBB\xBF";
  const std::string unicodeList = bom + "\r\n";  // as a list made UTF-8 here begins
  struct Case {
    const char* name;
    Table table;
    std::optional<std::string> existing;
    std::string savedPath;
    std::string address;
    std::string content;
  };
  const Case cases[] = {
      {"Chinese on 1252: a new list is UTF-8", Table::Windows1252, std::nullopt, "C:\\Q\\中文标题.html",
       "http://a/", unicodeList + "中文标题.html http://a/\r\n"},
      {"Chinese on 1251", Table::Windows1251, std::nullopt, "C:\\Q\\新闻.html", "http://a/",
       unicodeList + "新闻.html http://a/\r\n"},
      {"Cyrillic on 1251 fits: ANSI as today", Table::Windows1251, "old.html x\r\n",
       "C:\\Q\\Новости дня — обзор.html", "http://a/",
       "old.html x\r\n\"\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF \x97 \xEE\xE1\xE7\xEE\xF0.html\" http://a/\r\n"},
      {"Cyrillic on 1252: the ANSI list is converted once", Table::Windows1252, "caf\xE9.html \x80 x\r\n",
       "C:\\Q\\Новости.html", "http://a/", unicodeList + "café.html € x\r\nНовости.html http://a/\r\n"},
      {"Greek on 1251: the last line gets its break", Table::Windows1251, "\xCD\xEE\xE2\xEE\xF1\xF2\xE8.html x",
       "C:\\Q\\Ειδήσεις.html", "http://a/", unicodeList + "Новости.html x\r\nΕιδήσεις.html http://a/\r\n"},
      {"Greek on 1252", Table::Windows1252, std::nullopt, "C:\\Q\\Ειδήσεις.html", "http://a/",
       unicodeList + "Ειδήσεις.html http://a/\r\n"},
      {"an emoji, the name quoted", Table::Windows1252, std::nullopt, "C:\\Q\\Deals 🔥 today.html", "http://a/",
       unicodeList + "\"Deals 🔥 today.html\" http://a/\r\n"},
      {"a precomposed letter fits", Table::Windows1252, std::nullopt, "C:\\Q\\Café.html", "http://a/",
       "Caf\xE9.html http://a/\r\n"},
      {"a combining mark does not", Table::Windows1252, std::nullopt, "C:\\Q\\Cafe\xCC\x81.html", "http://a/",
       unicodeList + "Cafe\xCC\x81.html http://a/\r\n"},
      {"right-to-left text", Table::Windows1252, std::nullopt, "C:\\Q\\שלום עולם.html", "http://a/",
       unicodeList + "\"שלום עולם.html\" http://a/\r\n"},
      {"Arabic on 1251", Table::Windows1251, std::nullopt, "C:\\Q\\مرحبا.html", "http://a/",
       unicodeList + "مرحبا.html http://a/\r\n"},
      {"only the address lacks the code page", Table::Windows1252, std::nullopt, "C:\\Q\\page.html",
       "http://a/?q=中", unicodeList + "page.html http://a/?q=中\r\n"},
      {"the undefined bytes of 1251 keep their characters", Table::Windows1251, "\x98.html x\r\n",
       "C:\\Q\\中.html", "u", unicodeList + "\xC2\x98.html x\r\n中.html u\r\n"},
      {"a comment of several lines keeps its end marker", Table::Windows1251,
       "a.html one\\n\xE4\xE2\xE0\x04\xC2\r\nb.html \xC2\r\n", "C:\\Q\\中.html", "u",
       unicodeList + "a.html one\\nдва\x04\xC3\x82\r\nb.html В\r\n中.html u\r\n"},
      {"a UTF-8 list takes even a line that fits ANSI in UTF-8", Table::Windows1252, bom + "a.html x\r\n",
       "C:\\Q\\Café.html", "u", bom + "a.html x\r\nCafé.html u\r\n"},
      {"a UTF-8 list of its mark alone", Table::Windows1252, bom, "C:\\Q\\a.html", "u", bom + "a.html u\r\n"},
      {"a UTF-16 LE list, its last line without a break", Table::Windows1252,
       Bytes("\xFF\xFE" "a\0 \0x\0"), "C:\\Q\\🔥.html", "u",
       Bytes("\xFF\xFE" "a\0 \0x\0\r\0\n\0" "\x3D\xD8\x25\xDD.\0h\0t\0m\0l\0 \0u\0\r\0\n\0")},
      {"a UTF-16 BE list", Table::Windows1251, Bytes("\xFE\xFF\0a\0 \0x\0\r\0\n"), "C:\\Q\\Ж.html", "u",
       Bytes("\xFE\xFF\0a\0 \0x\0\r\0\n\x04\x16\0.\0h\0t\0m\0l\0 \0u\0\r\0\n")},
      {"older-browser mode names a Chinese index page", Table::Windows1252, std::nullopt,
       "C:\\Q\\中文_files\\中文.html", "http://a/", unicodeList + "中文.html http://a/\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\Q\\中文_files");
    const std::string list = "C:\\Q\\descript.ion";
    if (c.existing) fs.AddFile(list, *c.existing, attr::Hidden);
    MemoryCodepage codepage(c.table);
    AddDescription(fs, codepage, c.savedPath, c.address, c.savedPath.find("_files\\") != std::string::npos);
    EXPECT_EQ(fs.ReadWhole(list), c.content) << fs.Tree();
    EXPECT_EQ(fs.Attributes(list), attr::Hidden);
  }
}

TEST(AddDescription, LaterLinesFollowTheListOnceItIsUtf8) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\Q");
  MemoryCodepage codepage;  // Windows-1252
  AddDescription(fs, codepage, "C:\\Q\\Caf\xC3\xA9.html", "a", false);
  AddDescription(fs, codepage, "C:\\Q\\中.html", "b", false);
  AddDescription(fs, codepage, "C:\\Q\\Caf\xC3\xA9 2.html", "c", false);
  EXPECT_EQ(fs.ReadWhole("C:\\Q\\descript.ion"),
            "\xEF\xBB\xBF\r\n" "Caf\xC3\xA9.html a\r\n中.html b\r\n\"Caf\xC3\xA9 2.html\" c\r\n");
}

TEST(DescriptionListFolder, IsTheFolderTheListIsWrittenIn) {
  struct Case {
    const char* name;
    std::string savedPath;
    bool olderBrowserMode;
    std::string folder;
  };
  const Case cases[] = {
      {"a saved page", "C:\\Q\\sub\\page.html", false, "C:\\Q\\sub\\"},
      {"older browser: beside the _files folder", "C:\\Q\\Title_files\\Title.html", true, "C:\\Q\\"},
      {"older browser, numbered folder", "C:\\Q\\Title_1_files\\Title.html", true, "C:\\Q\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder(FolderPart(c.savedPath));
    EXPECT_EQ(DescriptionListFolder(c.savedPath, c.olderBrowserMode), c.folder);
    MemoryCodepage codepage;
    AddDescription(fs, codepage, c.savedPath, "http://a/", c.olderBrowserMode);
    EXPECT_TRUE(fs.IsFile(c.folder + "descript.ion")) << fs.Tree();
  }
}

}  // namespace
}  // namespace kembro
