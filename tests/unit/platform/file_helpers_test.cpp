// The file helpers' copies and replaces where only the in-memory file system can make the
// fault: a disk that fills during a copy, a name taken between the look and the copy or the
// create.
#include "platform/file_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

TEST(IsCutShortCopy, OnlyAProperBeginningOfTheOriginalIsCutShort) {
  struct Case {
    const char* name;
    std::optional<std::string> copy;  // nothing: no such file
    bool cutShort;
  };
  const Case cases[] = {
      {"the first bytes", "<html><he", true},
      {"empty", "", true},
      {"the whole file", "<html><head></head></html>", false},
      {"other bytes of a shorter size", "<html><hx", false},
      {"longer", "<html><head></head></html>\r\n", false},
      {"no file", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFile("C:\\q\\page", "<html><head></head></html>");
    if (c.copy) fs.AddFile("C:\\q\\copy", *c.copy);
    EXPECT_EQ(IsCutShortCopy(fs, "C:\\q\\copy", "C:\\q\\page"), c.cutShort);
  }
}

TEST(CopyWhole, ACopyCutShortLeavesNothingAndARefusedOneLeavesTheTargetAsItWas) {
  struct Case {
    const char* name;
    std::optional<std::string> target;  // before the copy
    uint32_t targetAttributes;
    bool cutShort;                       // the disk fills after 4 bytes; else the copy is refused
    std::optional<std::string> after;
  };
  const Case cases[] = {
      {"a new file cut short", std::nullopt, attr::Archive, true, std::nullopt},
      {"a file replaced, cut short", "older backup", attr::Archive, true, std::nullopt},
      {"a read-only file refused", "older backup", attr::ReadOnly, false, "older backup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFile("C:\\q\\page", "the whole page");
    if (c.target) fs.AddFile("C:\\q\\bak", *c.target, c.targetAttributes);
    if (c.cutShort) fs.FailCopyAfter("bak", 4);
    EXPECT_FALSE(CopyWhole(fs, "C:\\q\\page", "C:\\q\\bak", true));
    EXPECT_EQ(fs.ReadWhole("C:\\q\\bak"), c.after) << fs.Tree();
    EXPECT_EQ(fs.ReadWhole("C:\\q\\page"), "the whole page");
  }
}

TEST(CopyToFreeName, OnAFullDiskNothingOfTheCopyStays) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\Temp\\page.tmp", "<html>the page</html>");
  fs.AddFolder("C:\\Saved");
  fs.FailCopyAfter("News.html", 6);
  EXPECT_EQ(CopyToFreeName(fs, "C:\\Temp\\page.tmp", "C:\\Saved\\News.html"), std::nullopt);
  EXPECT_EQ(fs.List("C:\\Saved")->size(), 0u) << fs.Tree();
  EXPECT_EQ(fs.ReadWhole("C:\\Temp\\page.tmp"), "<html>the page</html>");
}

// A file system on which another program makes the file at a name right before the copy to it.
class NameTakenBeforeTheCopy : public MemoryFileSystem {
 public:
  bool Copy(const std::string& from, const std::string& to, bool replace) override {
    if (takes > 0) {
      --takes;
      AddFile(to, "another program's");
    }
    return MemoryFileSystem::Copy(from, to, replace);
  }
  int takes = 0;
};

TEST(CopyToFreeName, ANameTakenMeanwhileIsLeftAloneAndTheNextOneTaken) {
  NameTakenBeforeTheCopy fs;
  fs.AddFile("C:\\Temp\\page.tmp", "<html>the page</html>");
  fs.AddFile("C:\\Saved\\News.html", "earlier");
  fs.takes = 2;
  EXPECT_EQ(CopyToFreeName(fs, "C:\\Temp\\page.tmp", "C:\\Saved\\News.html"), "C:\\Saved\\News_3.html");
  EXPECT_EQ(fs.ReadWhole("C:\\Saved\\News.html"), "earlier");
  EXPECT_EQ(fs.ReadWhole("C:\\Saved\\News_1.html"), "another program's");
  EXPECT_EQ(fs.ReadWhole("C:\\Saved\\News_2.html"), "another program's");
  EXPECT_EQ(fs.ReadWhole("C:\\Saved\\News_3.html"), "<html>the page</html>");
}

TEST(CopyToFreeName, GivesUpWhenEveryTryFindsItsNameTaken) {
  NameTakenBeforeTheCopy fs;
  fs.AddFile("C:\\Temp\\page.tmp", "<html>the page</html>");
  fs.AddFolder("C:\\Saved");
  fs.takes = static_cast<int>(kTemporaryNameTries);
  EXPECT_EQ(CopyToFreeName(fs, "C:\\Temp\\page.tmp", "C:\\Saved\\News.html"), std::nullopt);
  EXPECT_EQ(fs.List("C:\\Saved")->size(), kTemporaryNameTries);
}

TEST(RemoveLeftoverTemporaries, AFullSetOfLeftoversGoesAndReplacesWorkAgain) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\d.txt", "old");
  fs.AddFile("C:\\q\\d.txt.~tmp", "left");
  for (unsigned n = 1; n < kTemporaryNameTries; ++n) fs.AddFile("C:\\q\\d.txt." + std::to_string(n) + ".~tmp", "");
  ASSERT_FALSE(SafeReplaceFile(fs, "C:\\q\\d.txt", "new"));
  RemoveLeftoverTemporaries(fs, "C:\\q\\d.txt");
  EXPECT_EQ(fs.List("C:\\q")->size(), 1u) << fs.Tree();
  EXPECT_TRUE(SafeReplaceFile(fs, "C:\\q\\d.txt", "new"));
  EXPECT_EQ(fs.ReadWhole("C:\\q\\d.txt"), "new");
}

// The folder path limit counts UTF-16 units, as CreateDirectoryW does: 247 Cyrillic letters
// fit in their 494 bytes, and one emoji more than fits is too long by a whole pair.
TEST(CreateFolderTree, CountsThePathInUtf16Units) {
  const auto times = [](const std::string& piece, size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += piece;
    return text;
  };
  const std::string base = "C:\\S\\";  // 5 units
  const struct {
    const char* what;
    std::string folder;
    bool made;
  } cases[] = {
      {"247 units of Cyrillic", base + times("\xD0\x96", 242), true},
      {"248 units of Cyrillic", base + times("\xD0\x96", 243), false},
      {"247 units with pairs", base + "a" + times("\xF0\x9F\x94\xA5", 120) + "b", true},
      {"a pair that ends at unit 248", base + "ab" + times("\xF0\x9F\x94\xA5", 120) + "c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\S");
    EXPECT_EQ(CreateFolderTree(fs, c.folder), c.made);
    EXPECT_EQ(fs.IsFolder(c.folder), c.made);
  }
}

// A file system on which another program makes a file at a name right before it is created
// fresh, the first `takes` times.
class NameTakenBeforeTheCreate : public MemoryFileSystem {
 public:
  std::unique_ptr<WritableFile> CreateFresh(const std::string& path) override {
    if (takes > 0) {
      --takes;
      AddFile(path, "another program's");
    }
    return MemoryFileSystem::CreateFresh(path);
  }
  int takes = 0;
};

// A temporary name that something took between the look and the create is passed over, up to
// kTemporaryCreateTries times; a create refused for another reason is not tried again. What
// took a name stays, and a replace that gives up leaves the file as it was.
TEST(SafeReplaceFile, ATemporaryNameTakenBeforeItsCreateIsPassedOver) {
  struct Case {
    const char* name;
    int takes;
    bool refused;  // the first create fails with its name still free
    bool replaced;
    unsigned creates;
  };
  const Case cases[] = {
      {"taken once", 1, false, true, 2},
      {"taken on every try but the last", int{kTemporaryCreateTries} - 1, false, true, kTemporaryCreateTries},
      {"taken on every try", int{kTemporaryCreateTries}, false, false, kTemporaryCreateTries},
      {"refused with its name free", 0, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameTakenBeforeTheCreate fs;
    fs.AddFile("C:\\q\\d.txt", "old");
    fs.takes = c.takes;
    if (c.refused) fs.FailOnce(MemoryFileSystem::Op::CreateFresh);
    EXPECT_EQ(SafeReplaceFile(fs, "C:\\q\\d.txt", "new"), c.replaced);
    EXPECT_EQ(fs.ReadWhole("C:\\q\\d.txt"), c.replaced ? "new" : "old");
    unsigned creates = 0;
    for (const auto& a : fs.Attempts()) creates += a.op == MemoryFileSystem::Op::CreateFresh ? 1 : 0;
    EXPECT_EQ(creates, c.creates);
    EXPECT_EQ(fs.List("C:\\q")->size(), 1u + static_cast<size_t>(c.takes)) << fs.Tree();
    for (int n = 0; n < c.takes; ++n) {
      const std::string taken = n == 0 ? "C:\\q\\d.txt.~tmp" : "C:\\q\\d.txt." + std::to_string(n) + ".~tmp";
      EXPECT_EQ(fs.ReadWhole(taken), "another program's") << taken;
    }
  }
}

// A replacement holds nothing back: a write that fails ends it, and what it wrote goes at once.
TEST(FileReplacement, AFailedWriteEndsItAndItsFileGoes) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\picture.png", "old");
  fs.FailOnce(MemoryFileSystem::Op::WriteWhole, "picture.png", 2);
  FileReplacement replacement(fs, "C:\\q\\picture.png");
  EXPECT_TRUE(replacement.Write("head", 4));
  EXPECT_FALSE(replacement.Write("body", 4));
  EXPECT_EQ(fs.List("C:\\q")->size(), 1u) << fs.Tree();
  EXPECT_FALSE(replacement.Write("more", 4));  // no new temporary file
  EXPECT_FALSE(replacement.Commit());
  EXPECT_EQ(fs.ReadWhole("C:\\q\\picture.png"), "old");
  EXPECT_EQ(fs.List("C:\\q")->size(), 1u) << fs.Tree();
}

}  // namespace
}  // namespace kembro
