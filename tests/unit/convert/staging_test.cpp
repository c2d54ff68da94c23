#include "convert/staging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fakes/memory_clock.h"
#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

TEST(PrepareStaging, FirstFreeCandidateBuiltFromTheBase) {
  struct Case {
    const char* name;
    std::string target;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing there", "C:\\web\\", {}, {}, "C:\\web\\_temp_"},
      {"target without its backslash", "C:\\web", {}, {}, "C:\\web\\_temp_"},
      {"_temp_ and _temp_1 taken", "C:\\web\\", {"C:\\web\\_temp_", "C:\\web\\_temp_1"}, {}, "C:\\web\\_temp_2"},
      {"a gap is taken first", "C:\\web\\", {"C:\\web\\_temp_", "C:\\web\\_temp_2"}, {}, "C:\\web\\_temp_1"},
      {"never built from the previous candidate", "C:\\web\\",
       {"C:\\web\\_temp_", "C:\\web\\_temp_1", "C:\\web\\_temp_12"}, {}, "C:\\web\\_temp_2"},
      {"a file counts as taken: no folder can be made there", "C:\\web\\", {"C:\\web\\_temp_"},
       {"C:\\web\\_temp_1", "C:\\web\\_temp_2.htm"}, "C:\\web\\_temp_2"},
      {"other case counts as taken", "C:\\web\\", {"C:\\web\\_TEMP_"}, {}, "C:\\web\\_temp_1"},
      {"a sibling of the target does not count", "C:\\web\\", {"C:\\web_temp_"}, {}, "C:\\web\\_temp_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\web");
    for (const auto& f : c.folders) fs.AddFolder(f);
    for (const auto& f : c.files) fs.AddFile(f, "x");
    EXPECT_EQ(PrepareStaging(fs, c.target).folder, c.expected);
    EXPECT_TRUE(fs.IsFolder(c.expected));
  }
}

TEST(PrepareStaging, CreatesOneFolderAndNamesTheStagedPage) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\web\\_temp_");
  const Staging staging = PrepareStaging(fs, "C:\\web");
  EXPECT_EQ(staging.folder, "C:\\web\\_temp_1");
  EXPECT_EQ(staging.dialogPath, "C:\\web\\_temp_1\\index.htm");
  EXPECT_TRUE(fs.IsFolder("C:\\web\\_temp_1"));
  EXPECT_EQ(fs.Log(), std::vector<std::string>{"mkdir C:\\web\\_temp_1"});
}

TEST(PrepareStaging, AFolderThatCannotBeMadeStillGivesThePaths) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\web");
  fs.FailOnce(MemoryFileSystem::Op::CreateFolder);
  const Staging staging = PrepareStaging(fs, "C:\\web\\");
  EXPECT_EQ(staging.folder, "C:\\web\\_temp_");
  EXPECT_EQ(staging.dialogPath, "C:\\web\\_temp_\\index.htm");
  EXPECT_FALSE(fs.Exists("C:\\web\\_temp_"));
}

TEST(FolderTreeSize, CountsEveryFileAtAnyDepthAndNoFolder) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\s\\index.htm", std::string(1000, 'a'));
  fs.AddFile("C:\\s\\index_files\\a.gif", std::string(300, 'b'), attr::Hidden);
  fs.AddFile("C:\\s\\index_files\\deep\\b.css", std::string(20, 'c'), attr::System | attr::Hidden);
  fs.AddFolder("C:\\s\\empty");
  fs.AddFile("C:\\s\\zero.txt", "");
  EXPECT_EQ(FolderTreeSize(fs, "C:\\s"), 1320u);
  EXPECT_EQ(FolderTreeSize(fs, "C:\\s\\"), 1320u);
  EXPECT_EQ(FolderTreeSize(fs, "C:\\s\\empty"), 0u);
  EXPECT_EQ(FolderTreeSize(fs, "C:\\missing"), 0u);
  fs.FailOnce(MemoryFileSystem::Op::List);
  EXPECT_EQ(FolderTreeSize(fs, "C:\\s"), 0u);
  fs.FailOnce(MemoryFileSystem::Op::List, "index_files");
  EXPECT_EQ(FolderTreeSize(fs, "C:\\s"), 1000u) << "a subfolder that cannot be listed counts nothing";
}

// A file system whose files report sizes beyond 32 bits, as the listing of a large tree would.
class HugeFiles : public MemoryFileSystem {
 public:
  std::optional<uint64_t> Size(const std::string& path) override {
    const auto size = MemoryFileSystem::Size(path);
    return size ? std::optional<uint64_t>(*size << 32 | *size) : std::nullopt;
  }
};

TEST(FolderTreeSize, AddsFullSixtyFourBitSizes) {
  HugeFiles fs;
  fs.AddFile("C:\\s\\a.bin", std::string(3, 'a'));
  fs.AddFile("C:\\s\\sub\\b.bin", std::string(5, 'b'));
  EXPECT_EQ(FolderTreeSize(fs, "C:\\s"), (uint64_t{8} << 32) + 8);
}

TEST(ListStagedFiles, CrLfBeforeEachPathInListingOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // created in this order; "/" marks a folder only
    std::string expected;
  };
  const Case cases[] = {
      {"no files", {"C:\\s\\sub\\/"}, ""},
      {"page and its parts, subfolder at its place",
       {"C:\\s\\index.htm", "C:\\s\\index_files\\a.gif", "C:\\s\\index_files\\f.html", "C:\\s\\z.txt"},
       "\r\nC:\\s\\index.htm\r\nC:\\s\\index_files\\a.gif\r\nC:\\s\\index_files\\f.html\r\nC:\\s\\z.txt"},
      {"listing order, not name order", {"C:\\s\\b.htm", "C:\\s\\a.htm"}, "\r\nC:\\s\\b.htm\r\nC:\\s\\a.htm"},
      {"names with blanks", {"C:\\s\\my page_files\\my pic.png"}, "\r\nC:\\s\\my page_files\\my pic.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\s");
    for (const auto& f : c.files) {
      if (f.back() == '/') {
        fs.AddFolder(f.substr(0, f.size() - 1));
      } else {
        fs.AddFile(f, "x");
      }
    }
    EXPECT_EQ(ListStagedFiles(fs, "C:\\s"), c.expected);
  }
}

TEST(ListStagedFilesRelative, PathsBelowTheFolderInListingOrder) {
  const std::string folder = "C:\\\xE4\xB8\xAD\\_temp_";  // a folder named 中
  MemoryFileSystem fs;
  fs.AddFile(folder + "\\index.htm", "x");
  fs.AddFile(folder + "\\index_files\\deep\\a.gif", "x");
  fs.AddFile(folder + "\\index_files\\b.css", "x");
  fs.AddFolder(folder + "\\empty");
  EXPECT_EQ(ListStagedFilesRelative(fs, folder), "\r\nindex.htm\r\nindex_files\\deep\\a.gif\r\nindex_files\\b.css");
  EXPECT_EQ(ListStagedFilesRelative(fs, folder + "\\"), ListStagedFilesRelative(fs, folder));
  EXPECT_EQ(ListStagedFilesRelative(fs, folder + "\\empty"), "");
  EXPECT_EQ(ListStagedFilesRelative(fs, "C:\\missing"), "");
}

TEST(CompileName, TheStagingFoldersNameWithTheExtensionThatNothingHolds) {
  struct Case {
    const char* name;
    std::string staging;
    std::vector<std::string> files;  // "\" at the end marks a folder
    std::string expected;
  };
  const Case cases[] = {
      {"nothing there", "C:\\web\\_temp_", {}, "C:\\web\\_temp_.chm"},
      {"a staging folder with its number", "C:\\web\\_temp_3", {}, "C:\\web\\_temp_3.chm"},
      {"given with a trailing backslash", "C:\\web\\_temp_\\", {}, "C:\\web\\_temp_.chm"},
      {"a file and a folder of the name are both passed by", "C:\\web\\_temp_",
       {"C:\\web\\_TEMP_.chm", "C:\\web\\_temp__1.chm\\"}, "C:\\web\\_temp__2.chm"},
      {"in a folder outside the code page", "C:\\\xE4\xB8\xAD\\_temp_", {}, "C:\\\xE4\xB8\xAD\\_temp_.chm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder(c.staging);
    for (const auto& f : c.files) {
      if (f.back() == '\\') {
        fs.AddFolder(f);
      } else {
        fs.AddFile(f, "x");
      }
    }
    EXPECT_EQ(CompileName(fs, c.staging, ".chm"), c.expected);
    EXPECT_TRUE(fs.Log().empty()) << "nothing is made";
  }
}

TEST(WaitForSettledTree, TwoEqualReadingsAboveZeroOrTheBound) {
  struct Case {
    const char* name;
    uint32_t timeoutMs;
    std::vector<uint64_t> readings;  // the last one repeats
    size_t expectedReadings;
    uint64_t expectedSleptMs;
  };
  const Case cases[] = {
      // Every pass reads twice only when the first reading is above 0.
      {"settles on the second pass", 4000, {1000, 1500, 1500, 1500}, 4, 300},
      {"settles on the first pass", 4000, {700, 700}, 2, 200},
      // 0 bytes: one reading per 100 ms pass until the tick count lies past now + 12000.
      {"browser writes nothing: 3 x TimeoutMs", 4000, {0}, 121, 12200},
      {"keeps growing until the bound", 1000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                               21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                                               39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                                               57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68}, 62, 3200},
      {"zero then data", 4000, {0, 0, 800, 800}, 4, 400},
      {"time-out 0 still takes one pass", 0, {0}, 1, 200},
      {"a time-out whose triple passes 2^32 does not end the wait early", 1431655766, {1000, 1500, 1500}, 4, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t start : {1000u, 0xFFFFFF00u}) {  // also across the wrap of the tick count
      SCOPED_TRACE(start);
      MemoryClock clock(start);
      size_t taken = 0;
      WaitForSettledTree(clock, c.timeoutMs, [&] {
        const uint64_t reading = c.readings[std::min(taken, c.readings.size() - 1)];
        ++taken;
        return reading;
      });
      EXPECT_EQ(taken, c.expectedReadings);
      EXPECT_EQ(clock.Slept(), c.expectedSleptMs);
    }
  }
}

TEST(WaitForSettledTree, ReadingsAreAtLeastOnePollApartAndThePauseFollows) {
  Transcript transcript;
  MemoryClock clock(1000, &transcript);
  std::vector<uint32_t> readAt;
  WaitForSettledTree(clock, 4000, [&] {
    readAt.push_back(clock.TickCount());
    return readAt.size() < 2 ? 10u : 20u;
  });
  EXPECT_EQ(readAt, (std::vector<uint32_t>{1000, 1100, 1100, 1200}));
  EXPECT_EQ(transcript.Lines(), (std::vector<std::string>{"sleep 100", "sleep 100", "sleep 100"}));
}

}  // namespace
}  // namespace kembro
