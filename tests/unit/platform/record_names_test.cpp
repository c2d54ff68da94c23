/*
 * Holds the rules that keep saved files and folders from taking the names of the program's own
 * record files. Functions that are given only text come first: they tell a record name from any
 * other and number it, alone or as a component of a folder path. The last test goes through the
 * helpers that pick a free name and copy onto it, over a file system in memory, where the same
 * rule must show in the files that result.
 */
#include "platform/record_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/file_helpers.h"
#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

// Letter case and trailing dots or blanks do not matter, but the rest must match in full, so a
// user's KembroHistory_1.html is no record. A temporary counts only when a record name precedes
// its .~tmp suffix: descript.ion may be followed by a number, as in .12, but not by letters or an
// empty part, while the lock file's middle part may hold hexadecimal letters.
TEST(IsRecordName, TakesTheRecordFilesAsNtfsNamesThemAndNothingElse) {
  struct Case {
    const char* name;
    std::string fileName;
    bool record;
  };
  const Case cases[] = {
      {"the history page", "KembroHistory.html", true},
      {"its work copy", "KembroHistory.html.tmp", true},
      {"its backup", "KembroHistory.bak", true},
      {"its copy before an upgrade", "KembroHistory.html.old", true},
      {"the description list", "descript.ion", true},
      {"in another case", "KEMBROHISTORY.HTML", true},
      {"in mixed case", "Descript.Ion", true},
      {"with the dots and blanks Windows drops", "KembroHistory.html. .", true},
      {"the history's replace", "KembroHistory.html.~tmp", true},
      {"the list's numbered replace", "descript.ion.12.~tmp", true},
      {"a numbered history page is the user's", "KembroHistory_1.html", false},
      {"a numbered list is the user's", "descript_1.ion", false},
      {"the page without its extension", "KembroHistory", false},
      {"another extension", "KembroHistory.htm", false},
      {"a saved page named after the page", "KembroHistory.html.htm", false},
      {"a name before the record name", "MyKembroHistory.html", false},
      {"a temporary of no record", "News.html.~tmp", false},
      {"a temporary without its number", "descript.ion..~tmp", false},
      {"a temporary with letters for its number", "descript.ion.x1.~tmp", false},
      {"a dot alone before the suffix", ".~tmp", false},
      {"a folder's lock file", "KembroLock.lck", true},
      {"a lock file as it is released", "kembrolock.lck.000004D2000000A1.~tmp", true},
      {"a lock file's name with nothing between", "KembroLock.lck..~tmp", false},
      {"another lock file", "Other.lck", false},
      {"the index of saved pages", "KembroIndex.db", true},
      {"its journal", "kembroindex.DB-journal", true},
      {"a damaged index moved aside", "KembroIndex.bad", true},
      {"another database", "KembroIndex.sqlite", false},
      {"the results page of a find", "kembrofind.HTML", true},
      {"its replace", "KembroFind.html.~tmp", true},
      {"a numbered results page is no record", "KembroFind_1.html", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsRecordName(c.fileName), c.record) << c.fileName;
  }
}

// The number goes before the last extension only, so KembroHistory.html.tmp becomes
// KembroHistory.html_1.tmp. Letters keep their case, and a folder in front stays as it is. No file
// system is passed in, so the answer is _1 whatever the folder holds.
TEST(NameBesideRecords, NumbersARecordNameAsATakenNameIsNumbered) {
  struct Case {
    const char* name;
    std::string given;
    std::string expected;
  };
  const Case cases[] = {
      {"the history page", "C:\\Saved\\KembroHistory.html", "C:\\Saved\\KembroHistory_1.html"},
      {"in its case", "KEMBROHISTORY.HTML", "KEMBROHISTORY_1.HTML"},
      {"the list", "descript.ion", "descript_1.ion"},
      {"the work copy", "KembroHistory.html.tmp", "KembroHistory.html_1.tmp"},
      {"a temporary", "descript.ion.~tmp", "descript.ion_1.~tmp"},
      {"any other name as it is", "C:\\Saved\\News.html", "C:\\Saved\\News.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameBesideRecords(c.given), c.expected);
  }
}

TEST(FolderBesideRecords, NumbersEachRecordNameAfterTheBaseAndKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::string folder;
    // The leading part of the folder that comes back untouched, even where it holds a record name.
    // When the folder does not lie under it, numbering starts after the root instead, be that a
    // drive or a host with its share, so a share called descript.ion keeps its name.
    std::string base;
    std::string expected;
  };
  const Case cases[] = {
      {"a subfolder named as the history", "C:\\Saved\\KembroHistory.html\\", "C:\\Saved\\",
       "C:\\Saved\\KembroHistory_1.html\\"},
      {"a deeper one named as the list", "C:\\Saved\\a\\descript.ion\\b\\", "C:\\Saved\\",
       "C:\\Saved\\a\\descript_1.ion\\b\\"},
      {"forward slashes kept", "C:\\Saved\\a/KembroHistory.html/", "C:\\Saved\\", "C:\\Saved\\a/KembroHistory_1.html/"},
      {"without a trailing separator", "C:\\Saved\\descript.ion", "C:\\Saved\\", "C:\\Saved\\descript_1.ion"},
      {"the base itself is the settings'", "C:\\descript.ion\\x\\", "C:\\descript.ion\\", "C:\\descript.ion\\x\\"},
      {"a folder outside the base from its root", "D:\\KembroHistory.html\\", "C:\\Saved\\",
       "D:\\KembroHistory_1.html\\"},
      {"a share's root stays", "\\\\host\\descript.ion\\descript.ion\\", "C:\\Saved\\",
       "\\\\host\\descript.ion\\descript_1.ion\\"},
      {"other names byte for byte", "C:\\Saved\\x\\.\\..\\y \\", "C:\\Saved\\", "C:\\Saved\\x\\.\\..\\y \\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FolderBesideRecords(c.folder, c.base), c.expected);
  }
}

// The free names of the saves: a record name is passed over as a taken name is, whether or not
// the record is there yet, and the names after it count on from there.
TEST(FreeSaveNames, PassOverRecordNames) {
  struct Case {
    const char* name;
    std::string path;
    // The first two rows differ only here and expect the same name: the spelling rules the name
    // out, not a file standing in the way.
    bool historyThere;
    std::string expected;
  };
  const Case cases[] = {
      {"a fresh folder", "C:\\Saved\\KembroHistory.html", false, "C:\\Saved\\KembroHistory_1.html"},
      {"beside the history", "C:\\Saved\\KembroHistory.html", true, "C:\\Saved\\KembroHistory_1.html"},
      {"in any case", "C:\\Saved\\kembrohistory.HTML", false, "C:\\Saved\\kembrohistory_1.HTML"},
      {"any other name", "C:\\Saved\\News.html", true, "C:\\Saved\\News.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\Saved");
    fs.AddFile("C:\\Temp\\page.tmp", "<html>the page</html>");
    if (c.historyThere) fs.AddFile("C:\\Saved\\KembroHistory.html", "the history");
    // Asked before the copy, while the expected name is still free. The copy must then land on the
    // same name, so the query may not leave a file behind.
    EXPECT_EQ(UniqueFileName(fs, c.path), c.expected);
    EXPECT_EQ(CopyToFreeName(fs, "C:\\Temp\\page.tmp", c.path), c.expected);
    EXPECT_EQ(fs.ReadWhole(c.expected), "<html>the page</html>");
    // Numbering leaves the history alone: its bytes are unchanged where it stood, and where it did
    // not, no file has appeared under its name.
    EXPECT_EQ(fs.ReadWhole("C:\\Saved\\KembroHistory.html"),
              c.historyThere ? std::optional<std::string>("the history") : std::nullopt);
  }
}

}  // namespace
}  // namespace kembro
