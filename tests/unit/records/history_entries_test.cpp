#include "records/history_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/memory_file_system.h"
#include "records/history_page.h"
#include "records/records_fixture.h"

namespace kembro {
namespace {

const std::string kQuick = "C:\\Q\\";

// The writer's own pages read back: every entry, its day, time, title and address, in page
// order, and its link naming the file that was saved.
TEST(HistoryEntries, ThePagesTheWriterMakesAreReadBackEntryForEntry) {
  struct Save {
    std::string day, time, title, path, address;
  };
  const std::vector<Save> saves = {
      {"Monday 04.03.2024", "09:00:01", "News & <views>", "C:\\Q\\News.html", "http://example.com/?a=1&b=\"2\""},
      {"Monday 04.03.2024", "09:10:00", "Тест «кавычки»", "C:\\Q\\sub dir\\Тест #1%.htm", "https://пример.рф/"},
      {"Tuesday 05.03.2024", "10:00:00", "Elsewhere", "D:\\Other\\a b.mht", "ftp://host/file"},
      {"Tuesday 05.03.2024", "10:00:02", "Title\r\nbroken", "C:\\Q\\t.txt", "Title\r\nbroken"},
  };
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "newest first" : "oldest first");
    MemoryFileSystem fs;
    fs.AddFolder("C:\\Q");
    for (const Save& save : saves) {
      const HistoryEnvironment env{testing_records::TemplateText(), save.day, save.time};
      ASSERT_EQ(AddHistoryEntry(fs, env, {.title = save.title, .savedPath = save.path, .address = save.address}, kQuick, reverse),
                HistoryResult::Recorded);
    }
    std::vector<RecordedEntry> entries = ReadHistoryEntries(*fs.ReadWhole(kQuick + "KembroHistory.html"));
    ASSERT_EQ(entries.size(), saves.size());
    if (reverse) std::reverse(entries.begin(), entries.end());
    for (size_t i = 0; i < saves.size(); ++i) {
      SCOPED_TRACE(saves[i].path);
      EXPECT_EQ(entries[i].day, saves[i].day);
      EXPECT_EQ(entries[i].time, saves[i].time);
      EXPECT_EQ(entries[i].title, saves[i].title);
      EXPECT_EQ(entries[i].address, ShownAddress(saves[i].address, saves[i].title));
      EXPECT_EQ(SavedPathOfLink(entries[i].link, kQuick), saves[i].path) << entries[i].link;
    }
  }
}

TEST(HistoryEntries, RowsWithoutALinkAndMarkupAroundThemArePassedOver) {
  const std::string page =
      "<html><h2>Day &amp; night</h2><table>\r\n"
      "<tr><td>header</td></tr>\r\n"
      "<tr><td>12:00:00</td>\r\n<td><a href=\"a.html\" target=\"_blank\"><b>A &#931;&#x3A3; &#0;</b><br></a>\r\n</td></tr>\r\n"
      "<tr><td>12:00:01</td>\r\n<td><a href=\"cut.html\"><b>Cut";
  const std::vector<RecordedEntry> entries = ReadHistoryEntries(page);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].day, "Day & night");
  EXPECT_EQ(entries[0].title, "A \u03A3\u03A3 \uFFFD");
  EXPECT_EQ(entries[0].address, "");
  EXPECT_EQ(entries[1].link, "cut.html");
  EXPECT_EQ(entries[1].title, "");
}

TEST(HistoryEntries, ALinkNamesAFileBelowTheFolderOrADrivePathAndNothingElse) {
  struct Case {
    const char* link;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"News.html", "C:\\Q\\News.html"},
      {"sub/a%20b%23c%25.html", "C:\\Q\\sub\\a b#c%.html"},
      {"file://localhost/D:/x%3Ay.html", std::nullopt},  // an escaped colon makes no drive
      {"file://localhost/D:/x/y.html", "D:\\x\\y.html"},
      {"http://example.com/x.html", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"../outside.html", std::nullopt},
      {"sub/../../outside.html", std::nullopt},
      {"%2E%2E/outside.html", std::nullopt},
      {"a%00b.html", std::nullopt},
      {"/rooted.html", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SavedPathOfLink(c.link, kQuick), c.path) << c.link;
  }
}

}  // namespace
}  // namespace kembro
