#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/file_system_contract.h"
#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

INSTANTIATE_TEST_SUITE_P(Memory, FileSystemContract, testing::Values(FileSystemFactory{"memory", [] {
                           auto fs = std::make_unique<MemoryFileSystem>();
                           fs->AddFolder("C:\\work");
                           return FileSystemUnderTest{std::move(fs), "C:\\work\\", "C:\\", nullptr};
                         }}));

TEST(MemoryFileSystem, AFailedWriteDuringSafeReplaceLeavesTheOriginalByteForByte) {
  MemoryFileSystem fs;
  const std::string original = "line 1\r\nline 2\r\n";
  fs.AddFile("C:\\q\\KembroHistory.html", original);
  fs.FailWriteAfter("KembroHistory", 5);  // the disk fills after five bytes
  EXPECT_FALSE(SafeReplaceFile(fs, "C:\\q\\KembroHistory.html", "a much longer new page"));
  EXPECT_EQ(fs.ReadWhole("C:\\q\\KembroHistory.html"), original);
  const auto entries = fs.List("C:\\q");
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1u);  // the partial temporary file is gone
}

TEST(MemoryFileSystem, AFailedMoveDuringSafeReplaceLeavesTheOriginal) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\d.txt", "old");
  fs.FailOnce(MemoryFileSystem::Op::MoveReplacing);
  EXPECT_FALSE(SafeReplaceFile(fs, "C:\\q\\d.txt", "new"));
  EXPECT_EQ(fs.ReadWhole("C:\\q\\d.txt"), "old");
  EXPECT_EQ(fs.List("C:\\q")->size(), 1u);
  EXPECT_TRUE(SafeReplaceFile(fs, "C:\\q\\d.txt", "new"));  // one failure only
  EXPECT_EQ(fs.ReadWhole("C:\\q\\d.txt"), "new");
}

TEST(MemoryFileSystem, AFailedSafeReplaceBesideAStaleTemporaryLeavesBothAsTheyWere) {
  struct Case {
    const char* name;
    MemoryFileSystem::Op op;
  };
  const Case cases[] = {{"write refused", MemoryFileSystem::Op::WriteWhole},
                        {"move refused", MemoryFileSystem::Op::MoveReplacing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFile("C:\\q\\d.txt", "old");
    fs.AddFile("C:\\q\\d.txt.~tmp", "stale", attr::ReadOnly);
    fs.FailOnce(c.op);
    EXPECT_FALSE(SafeReplaceFile(fs, "C:\\q\\d.txt", "new"));
    EXPECT_EQ(fs.ReadWhole("C:\\q\\d.txt"), "old");
    EXPECT_EQ(fs.ReadWhole("C:\\q\\d.txt.~tmp"), "stale");
    EXPECT_EQ(fs.List("C:\\q")->size(), 2u) << fs.Tree();
  }
}

TEST(MemoryFileSystem, SafeReplaceGivesUpWhenEveryTemporaryNameIsTaken) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\d.txt", "old");
  fs.AddFile("C:\\q\\d.txt.~tmp", "");
  for (unsigned n = 1; n < kTemporaryNameTries; ++n) fs.AddFile("C:\\q\\d.txt." + std::to_string(n) + ".~tmp", "");
  EXPECT_FALSE(SafeReplaceFile(fs, "C:\\q\\d.txt", "new"));
  EXPECT_EQ(fs.ReadWhole("C:\\q\\d.txt"), "old");
  EXPECT_TRUE(fs.Log().empty());
}

TEST(MemoryFileSystem, RefusesToTruncateAHiddenFileAsWindowsDoes) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\descript.ion", "old", attr::Hidden);
  EXPECT_FALSE(fs.WriteWhole("C:\\q\\descript.ion", "new"));
  EXPECT_EQ(fs.ReadWhole("C:\\q\\descript.ion"), "old");
}

TEST(MemoryFileSystem, FailuresHitTheChosenCallOnly) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\q");
  fs.FailOnce(MemoryFileSystem::Op::WriteWhole, "b.txt", 2);
  EXPECT_TRUE(fs.WriteWhole("C:\\q\\a.txt", "x"));
  EXPECT_TRUE(fs.WriteWhole("C:\\q\\b.txt", "1"));
  EXPECT_FALSE(fs.WriteWhole("C:\\q\\B.TXT", "2"));
  EXPECT_TRUE(fs.WriteWhole("C:\\q\\b.txt", "3"));
  EXPECT_EQ(fs.ReadWhole("C:\\q\\b.txt"), "3");
}

// Each attempted change, replayed as a failure aimed at it, fails that call and no other,
// also where its path is part of a later call's path.
TEST(MemoryFileSystem, EachAttemptNamesTheFailureThatHitsIt) {
  const auto calls = [](MemoryFileSystem& fs) {
    fs.WriteWhole("C:\\a.txt", "one");
    fs.WriteWhole("C:\\a.txt.~tmp", "two");  // holds the first path
    fs.WriteWhole("C:\\a.txt", "three");
    fs.CreateFolder("C:\\d");
    fs.Copy("C:\\a.txt", "C:\\d\\b.txt", false);
    fs.MoveReplacing("C:\\a.txt.~tmp", "C:\\d\\c.txt");
    fs.SetAttributes("C:\\d\\c.txt", attr::Hidden);
    fs.Delete("C:\\d\\b.txt");
    fs.Delete("C:\\missing");  // a failing call is an attempt too
  };
  MemoryFileSystem clean;
  calls(clean);
  const std::vector<MemoryFileSystem::Attempt> attempts = clean.Attempts();
  ASSERT_EQ(attempts.size(), 9u);
  EXPECT_EQ(attempts[2].occurrence, 3);  // the two writes before it hold its path
  EXPECT_EQ(attempts[1].occurrence, 1);
  EXPECT_EQ(attempts[4].path, "C:\\d\\b.txt");  // a copy is aimed at by its target
  EXPECT_EQ(attempts[0].bytes, 3u);
  for (size_t i = 0; i < attempts.size(); ++i) {
    SCOPED_TRACE(i);
    MemoryFileSystem fs;
    fs.FailOnce(attempts[i].op, attempts[i].path, attempts[i].occurrence);
    calls(fs);
    EXPECT_EQ(fs.PendingFailures(), 0u);
    // The call that succeeded in the clean run made no change this time.
    if (i < 8) {
      EXPECT_LT(fs.Log().size(), clean.Log().size());
    }
  }
}

TEST(MemoryFileSystem, RecordsEveryChangeInOrder) {
  MemoryFileSystem fs;
  ASSERT_TRUE(CreateFolderTree(fs, "C:\\a\\b"));
  ASSERT_TRUE(fs.WriteWhole("C:\\a\\b\\f.txt", "x"));
  ASSERT_TRUE(fs.Copy("C:\\a\\b\\f.txt", "C:\\a\\g.txt", false));
  ASSERT_TRUE(fs.SetAttributes("C:\\a\\g.txt", attr::Hidden));
  ASSERT_TRUE(SafeReplaceFile(fs, "C:\\a\\g.txt", "y"));
  ASSERT_TRUE(fs.Delete("C:\\a\\b\\f.txt"));
  const std::vector<std::string> expected = {
      "mkdir C:\\a",
      "mkdir C:\\a\\b",
      "write C:\\a\\b\\f.txt",
      "copy C:\\a\\b\\f.txt > C:\\a\\g.txt",
      "attrib C:\\a\\g.txt 0x2",
      "write C:\\a\\g.txt.~tmp",
      "move C:\\a\\g.txt.~tmp > C:\\a\\g.txt",
      "delete C:\\a\\b\\f.txt",
  };
  EXPECT_EQ(fs.Log(), expected);
}

// A stream is one file written: its creation is the "write" line, its commit the "move" line,
// and a stream that goes uncommitted is deleted again.
TEST(MemoryFileSystem, AWritableFileIsLoggedAsOneWriteAndThenItsMoveOrItsDelete) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\q");
  {
    std::unique_ptr<WritableFile> file = fs.CreateFresh("C:\\q\\a.png.~tmp");
    ASSERT_TRUE(file->Write("ab", 2) && file->Write("cd", 2));
    ASSERT_TRUE(file->CommitReplacing("C:\\q\\a.png"));
    std::unique_ptr<WritableFile> dropped = fs.CreateFresh("C:\\q\\b.png.~tmp");
    ASSERT_TRUE(dropped->Write("ef", 2));
  }
  EXPECT_EQ(fs.Log(), (std::vector<std::string>{"write C:\\q\\a.png.~tmp", "move C:\\q\\a.png.~tmp > C:\\q\\a.png",
                                                "write C:\\q\\b.png.~tmp", "delete C:\\q\\b.png.~tmp"}));
  std::vector<std::string> attempts;
  for (const auto& a : fs.Attempts()) {
    attempts.push_back(std::string(MemoryFileSystem::OpName(a.op)) + " " + a.path + " " + std::to_string(a.bytes));
  }
  EXPECT_EQ(attempts, (std::vector<std::string>{
                          "CreateFresh C:\\q\\a.png.~tmp 0", "WriteWhole C:\\q\\a.png.~tmp 2",
                          "WriteWhole C:\\q\\a.png.~tmp 2", "MoveReplacing C:\\q\\a.png.~tmp 0",
                          "CreateFresh C:\\q\\b.png.~tmp 0", "WriteWhole C:\\q\\b.png.~tmp 2",
                          "Delete C:\\q\\b.png.~tmp 0"}));
  EXPECT_EQ(fs.ReadWhole("C:\\q\\a.png"), "abcd");
}

// The failures aimed at a stream's calls hit them: its creation, each write (whole, or cut short
// as a full disk cuts it), its commit, and the delete of an uncommitted one.
TEST(MemoryFileSystem, FailuresReachAWritableFilesCreationWritesAndCommit) {
  using Op = MemoryFileSystem::Op;
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> arm;
    bool created;
    std::string written;  // the work file's bytes after the two writes
    bool committed;
    bool workFileStays;   // its delete was made to fail
  };
  const Case cases[] = {
      {"no failure", [](MemoryFileSystem&) {}, true, "onetwo", true, false},
      {"creation refused", [](MemoryFileSystem& f) { f.FailOnce(Op::CreateFresh, "w.~tmp"); }, false, "", false, false},
      {"second write refused", [](MemoryFileSystem& f) { f.FailOnce(Op::WriteWhole, "w.~tmp", 2); }, true, "one",
       false, false},
      {"second write cut short", [](MemoryFileSystem& f) { f.FailWriteAfter("w.~tmp", 1, 2); }, true, "onet", false,
       false},
      {"commit refused", [](MemoryFileSystem& f) { f.FailOnce(Op::MoveReplacing, "w.~tmp"); }, true, "onetwo", false,
       false},
      {"commit refused and the delete too",
       [](MemoryFileSystem& f) {
         f.FailOnce(Op::MoveReplacing, "w.~tmp");
         f.FailOnce(Op::Delete, "w.~tmp");
       },
       true, "onetwo", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFile("C:\\q\\t.png", "old");
    c.arm(fs);
    std::unique_ptr<WritableFile> file = fs.CreateFresh("C:\\q\\w.~tmp");
    ASSERT_EQ(file != nullptr, c.created);
    if (!file) {
      EXPECT_FALSE(fs.Exists("C:\\q\\w.~tmp"));
      continue;
    }
    const bool wrote = file->Write("one", 3) && file->Write("two", 3);
    EXPECT_EQ(fs.ReadWhole("C:\\q\\w.~tmp"), c.written);
    EXPECT_EQ(wrote && file->CommitReplacing("C:\\q\\t.png"), c.committed);
    file.reset();
    EXPECT_EQ(fs.ReadWhole("C:\\q\\t.png"), c.committed ? "onetwo" : "old");
    EXPECT_EQ(fs.Exists("C:\\q\\w.~tmp"), c.workFileStays) << fs.Tree();
    EXPECT_EQ(fs.PendingFailures(), 0u);
  }
}

TEST(MemoryFileSystem, ListsInCreationOrderWithTheSpellingOfCreation) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\q");
  ASSERT_TRUE(fs.WriteWhole("C:\\q\\Zeta.txt", ""));
  ASSERT_TRUE(fs.CreateFolder("C:\\q\\alpha"));
  ASSERT_TRUE(fs.WriteWhole("C:\\q\\Mid.txt", ""));
  ASSERT_TRUE(fs.WriteWhole("C:\\q\\zeta.TXT", "rewritten"));  // keeps its place and spelling
  const auto entries = fs.List("C:\\q\\");
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "Zeta.txt");
  EXPECT_EQ((*entries)[1].name, "alpha");
  EXPECT_TRUE((*entries)[1].isFolder);
  EXPECT_EQ((*entries)[2].name, "Mid.txt");
}

TEST(MemoryFileSystem, VolumesHaveTheirOwnRootsAndFreeSpace) {
  MemoryFileSystem fs;
  fs.AddVolume("\\\\server\\share\\", 4194303);
  fs.AddVolume("D:\\", 10);
  EXPECT_EQ(fs.FreeBytes("\\\\server\\share\\"), 4194303u);
  EXPECT_EQ(fs.FreeBytes("d:\\"), 10u);
  EXPECT_FALSE(fs.FreeBytes("E:\\").has_value());
  EXPECT_TRUE(CreateFolderTree(fs, "\\\\server\\share\\pages\\today"));
  EXPECT_TRUE(fs.IsFolder("\\\\SERVER\\share\\pages"));
  EXPECT_FALSE(CreateFolderTree(fs, "E:\\pages"));  // no such volume
  fs.FailOnce(MemoryFileSystem::Op::FreeBytes);
  EXPECT_FALSE(fs.FreeBytes("D:\\").has_value());
}

TEST(MemoryFileSystem, AFolderTreeThatFailsHalfwayLeavesNoLevelBehind) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\q");
  fs.FailOnce(MemoryFileSystem::Op::CreateFolder, "C:\\q\\a\\b\\c");
  EXPECT_FALSE(CreateFolderTree(fs, "C:\\q\\a\\b\\c\\d"));
  EXPECT_FALSE(fs.Exists("C:\\q\\a")) << fs.Tree();
  EXPECT_EQ(fs.Log(), (std::vector<std::string>{"mkdir C:\\q\\a", "mkdir C:\\q\\a\\b", "rmdir C:\\q\\a\\b",
                                                "rmdir C:\\q\\a"}));
}

TEST(MemoryFileSystem, AFolderTreeWithForwardSlashesIsMadeOnItsOwnVolume) {
  MemoryFileSystem fs;
  fs.AddVolume("Z:\\", 1u << 30);
  EXPECT_TRUE(CreateFolderTree(fs, "Z:/data/x"));
  EXPECT_EQ(fs.Log(), (std::vector<std::string>{"mkdir Z:\\data", "mkdir Z:\\data\\x"})) << fs.Tree();
}

TEST(MemoryFileSystem, MovingAFolderTakesItsContents) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\s\\page_files\\img.png", "png");
  ASSERT_TRUE(fs.MoveReplacing("C:\\s\\page_files", "C:\\t_files"));
  EXPECT_EQ(fs.ReadWhole("C:\\t_files\\img.png"), "png");
  EXPECT_FALSE(fs.Exists("C:\\s\\page_files\\img.png"));
}

// A path that Windows would take from the current folder is the caller's fault, never a quiet
// "missing": the call reports itself with the tree, then fails as for a missing path and
// changes nothing.
TEST(MemoryFileSystem, FailsLoudlyOnAPathWithoutARoot) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\Saved\\x.html", "page");
  std::vector<std::string> failures;
  fs.SetFailureHandler([&](const std::string& what) { failures.push_back(what); });
  struct Case {
    const char* name;
    std::function<bool()> call;  // true when the call succeeded
    const char* reported;
  };
  const Case cases[] = {
      {"a relative path", [&] { return fs.ReadWhole("Saved\\x.html").has_value(); }, "ReadWhole(\"Saved\\x.html\")"},
      {"no path at all", [&] { return fs.Exists(""); }, "Exists(\"\")"},
      {"a bare name", [&] { return fs.WriteWhole("x", "bytes"); }, "WriteWhole(\"x\")"},
      {"a drive without its backslash", [&] { return fs.IsFile("C:x.html"); }, "IsFile(\"C:x.html\")"},
      {"the current drive's root", [&] { return fs.List("\\Saved").has_value(); }, "List(\"\\Saved\")"},
      {"a rootless target", [&] { return fs.MoveReplacing("C:\\Saved\\x.html", "x.html"); },
       "MoveReplacing(\"x.html\")"},
      {"a rootless fixture", [&] { fs.AddFolder("Saved"); return fs.Exists("C:\\Saved\\Saved"); },
       "AddFolder(\"Saved\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failures.clear();
    EXPECT_FALSE(c.call());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(c.reported), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("C:\\Saved\\x.html (4 bytes)"), std::string::npos) << failures[0];  // the tree
  }
  EXPECT_EQ(fs.ReadWhole("C:\\Saved\\x.html"), "page");
  EXPECT_TRUE(fs.Log().empty()) << fs.Tree();
}

TEST(MemoryFileSystemDeathTest, AbortsOnAPathWithoutARootUnlessToldOtherwise) {
  MemoryFileSystem fs;
  fs.AddFolder("C:\\Saved");
  EXPECT_DEATH(fs.WriteWhole("Saved\\x.html", "page"), "WriteWhole\\(\"Saved\\\\x.html\"\\).*C:\\\\Saved\\\\");
}

}  // namespace
}  // namespace kembro
