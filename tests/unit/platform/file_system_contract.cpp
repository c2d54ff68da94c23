#include "platform/file_system_contract.h"
#include "platform/file_helpers.h"
#include "paths/paths.h"
#include "support/foreign_texts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace kembro {
namespace {

using Listing = std::set<std::pair<std::string, bool>>;

Listing ListingOf(FileSystem& fs, const std::string& folder) {
  Listing names;
  const auto entries = fs.List(folder);
  if (!entries) return names;
  for (const auto& e : *entries) names.insert({e.name, e.isFolder});
  return names;
}

constexpr char kNoReadOnly[] =
    "this platform does not enforce read-only files (Wine run by root ignores them)";

constexpr uint32_t kVisibleBits = attr::ReadOnly | attr::Hidden | attr::System | attr::Directory;

TEST_P(FileSystemContract, AFileReadsBackByteForByte) {
  const std::string bytes("a\0b\r\n\xFF\x80 end", 11);
  ASSERT_TRUE(fs().WriteWhole(At("data.bin"), bytes));
  EXPECT_EQ(fs().ReadWhole(At("data.bin")), bytes);
  EXPECT_EQ(fs().Size(At("data.bin")), bytes.size());

  ASSERT_TRUE(fs().WriteWhole(At("empty.txt"), ""));
  EXPECT_EQ(fs().ReadWhole(At("empty.txt")), "");
  EXPECT_EQ(fs().Size(At("empty.txt")), 0u);
}

TEST_P(FileSystemContract, WritingTruncatesALongerFile) {
  ASSERT_TRUE(fs().WriteWhole(At("f.txt"), std::string(1000, 'x')));
  ASSERT_TRUE(fs().WriteWhole(At("f.txt"), "short"));
  EXPECT_EQ(fs().ReadWhole(At("f.txt")), "short");
}

TEST_P(FileSystemContract, NamesCompareWithoutRegardToCase) {
  ASSERT_TRUE(fs().WriteWhole(At("Page.HTML"), "x"));
  EXPECT_TRUE(fs().IsFile(At("page.html")));
  EXPECT_EQ(fs().ReadWhole(At("PAGE.html")), "x");
  ASSERT_TRUE(fs().WriteWhole(At("page.html"), "y"));  // the same file
  EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{"Page.HTML", false}}));
}

// As NTFS compares names: the letters of Latin-1, Greek and Cyrillic fold as ASCII ones do;
// letters without case compare exactly.
TEST_P(FileSystemContract, NamesInOtherScriptsCompareWithoutRegardToCase) {
  struct Case {
    const char* name;
    std::string created;
    std::string other;  // the same name in other case
  };
  const Case cases[] = {
      {"Latin-1", "Caf\xC3\xA9 \xC3\x85", "CAF\xC3\x89 \xC3\xA5"},                       // Café Å, CAFÉ å
      {"Greek", kGreekText, "\xCE\xB5\xCE\x9B\xCE\x9B\xCE\x97\xCE\x9D\xCE\x99\xCE\x9A\xCE\x86"},  // εΛΛΗΝΙΚΆ
      {"Cyrillic", kCyrillicText, "\xD0\xBA\xD0\x98\xD0\xA0\xD0\x98\xD0\x9B\xD0\x9B\xD0\x98\xD0\xA6\xD0\x90"},  // кИРИЛЛИЦА
      {"Cyrillic beyond the basic letters", "\xD0\x81\xD0\x86", "\xD1\x91\xD1\x96"},   // ЁІ, ёі
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fs().WriteWhole(At(c.created), "x"));
    EXPECT_TRUE(fs().IsFile(At(c.other)));
    ASSERT_TRUE(fs().WriteWhole(At(c.other), "y"));  // the same file
    EXPECT_EQ(fs().ReadWhole(At(c.created)), "y");
    EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{c.created, false}}));
    EXPECT_TRUE(fs().Delete(At(c.other)));
  }
  ASSERT_TRUE(fs().WriteWhole(At(kChineseText), "x"));
  EXPECT_FALSE(fs().IsFile(At("\xE6\x96\x87\xE4\xBB\xB6")));  // 文件: another name
}

TEST_P(FileSystemContract, AFolderIsNotAFile) {
  ASSERT_TRUE(fs().CreateFolder(At("sub")));
  EXPECT_TRUE(fs().Exists(At("sub")));
  EXPECT_TRUE(fs().IsFolder(At("sub")));
  EXPECT_TRUE(fs().IsFolder(At("sub\\")));
  EXPECT_FALSE(fs().IsFile(At("sub")));
  EXPECT_FALSE(fs().ReadWhole(At("sub")).has_value());
  EXPECT_FALSE(fs().Size(At("sub")).has_value());
  EXPECT_FALSE(fs().Delete(At("sub")));
  EXPECT_FALSE(fs().WriteWhole(At("sub"), "x"));
  EXPECT_TRUE(fs().IsFolder(At("sub")));

  ASSERT_TRUE(fs().WriteWhole(At("file"), "x"));
  EXPECT_FALSE(fs().IsFolder(At("file")));
  EXPECT_FALSE(fs().CreateFolder(At("file")));
}

TEST_P(FileSystemContract, FoldersNeedTheirParents) {
  EXPECT_FALSE(fs().CreateFolder(At("a\\b")));
  EXPECT_FALSE(fs().WriteWhole(At("missing\\f.txt"), "x"));
  EXPECT_FALSE(fs().Exists(At("a")));

  EXPECT_TRUE(CreateFolderTree(fs(), At("a\\b\\c\\")));
  EXPECT_TRUE(fs().IsFolder(At("a\\b\\c")));
  EXPECT_TRUE(CreateFolderTree(fs(), At("a\\b\\c")));  // already there
  EXPECT_FALSE(fs().CreateFolder(At("a\\b")));         // exists
  EXPECT_TRUE(fs().WriteWhole(At("a\\b\\c\\f.txt"), "x"));

  ASSERT_TRUE(fs().WriteWhole(At("plain"), "x"));
  EXPECT_FALSE(CreateFolderTree(fs(), At("plain\\sub")));  // a file stands in the way
}

// The path is resolved before anything is made, and it is made whole or not at all.
TEST_P(FileSystemContract, AFolderTreeIsMadeAlongItsPathOnlyAndWholeOrNotAtAll) {
  struct Case {
    const char* name;
    std::string path;  // below the test folder
    bool made;
    Listing added;     // the entries the test folder gains
    Listing below;     // the entries of the one folder added
  };
  const Case cases[] = {
      {"dot-dot resolved first", "sand\\side\\..\\target", true, {{"sand", true}}, {{"target", true}}},
      {"forward slashes", "fwd/a/./b/", true, {{"fwd", true}}, {{"a", true}}},
      {"a drive-like part", "ok\\Z:/data/x", false, {}, {}},
      {"a part no name may hold", "ok\\a|b\\c", false, {}, {}},
      {"above the root", "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\x",
       false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Listing before = ListingOf(fs(), At(""));
    EXPECT_EQ(CreateFolderTree(fs(), At(c.path)), c.made);
    Listing added;
    for (const auto& entry : ListingOf(fs(), At(""))) {
      if (before.count(entry) == 0) added.insert(entry);
    }
    EXPECT_EQ(added, c.added);
    if (added.size() == 1) {
      EXPECT_EQ(ListingOf(fs(), At(added.begin()->first)), c.below);
    }
  }
  EXPECT_TRUE(fs().IsFolder(At("sand\\target")));
  EXPECT_TRUE(fs().IsFolder(At("fwd\\a\\b")));
  EXPECT_FALSE(CreateFolderTree(fs(), "relative\\folder"));
}

// CreateDirectoryA takes at most 247 bytes (248 with the NUL); a longer folder path makes
// nothing, not even the levels that would fit.
TEST_P(FileSystemContract, AFolderPathTooLongForTheSystemMakesNothing) {
  const std::string base = At("long\\");
  ASSERT_LT(base.size() + 10, kMaxFolderPathLength);
  const std::string fits = base + std::string(kMaxFolderPathLength - base.size(), 'f');
  const std::string tooLong = base + "deeper\\" + std::string(kMaxFolderPathLength + 1 - base.size() - 7, 't');
  ASSERT_EQ(fits.size(), kMaxFolderPathLength);
  ASSERT_EQ(tooLong.size(), kMaxFolderPathLength + 1);
  EXPECT_FALSE(CreateFolderTree(fs(), tooLong));
  EXPECT_FALSE(fs().Exists(At("long")));
  EXPECT_TRUE(CreateFolderTree(fs(), fits));
  EXPECT_TRUE(fs().IsFolder(fits));
}

TEST_P(FileSystemContract, ListingShowsEntriesWithoutDotsAndFailsForMissingFolders) {
  ASSERT_TRUE(fs().WriteWhole(At("one.txt"), "1"));
  ASSERT_TRUE(fs().CreateFolder(At("Two")));
  ASSERT_TRUE(fs().WriteWhole(At("Two\\inner.txt"), "2"));
  EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{"one.txt", false}, {"Two", true}}));
  EXPECT_EQ(ListingOf(fs(), At("two")), (Listing{{"inner.txt", false}}));
  ASSERT_TRUE(fs().CreateFolder(At("empty")));
  const auto empty = fs().List(At("empty\\"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(fs().List(At("nowhere")).has_value());
  EXPECT_FALSE(fs().List(At("one.txt")).has_value());
}

TEST_P(FileSystemContract, MoveReplacesTheTargetAndRemovesTheSource) {
  ASSERT_TRUE(fs().WriteWhole(At("new"), "new content"));
  ASSERT_TRUE(fs().WriteWhole(At("old"), "old"));
  ASSERT_TRUE(fs().MoveReplacing(At("new"), At("old")));
  EXPECT_EQ(fs().ReadWhole(At("old")), "new content");
  EXPECT_FALSE(fs().Exists(At("new")));

  EXPECT_TRUE(fs().MoveReplacing(At("old"), At("fresh")));
  EXPECT_EQ(fs().ReadWhole(At("fresh")), "new content");
  EXPECT_FALSE(fs().MoveReplacing(At("gone"), At("fresh")));
}

TEST_P(FileSystemContract, AFilesModifiedTimeGrowsWithItsWritesAndGoesWithAMoveOrACopy) {
  ASSERT_TRUE(fs().WriteWhole(At("page.html"), "first"));
  const std::optional<int64_t> first = fs().ModifiedTime(At("page.html"));
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(fs().WriteWhole(At("page.html"), "second"));
  const std::optional<int64_t> second = fs().ModifiedTime(At("page.html"));
  ASSERT_TRUE(second.has_value());
  EXPECT_GE(*second, *first);
  ASSERT_TRUE(fs().Copy(At("page.html"), At("copy.html"), false));
  EXPECT_EQ(fs().ModifiedTime(At("copy.html")), second);
  ASSERT_TRUE(fs().MoveReplacing(At("page.html"), At("moved.html")));
  EXPECT_EQ(fs().ModifiedTime(At("moved.html")), second);
  EXPECT_FALSE(fs().ModifiedTime(At("page.html")).has_value());
  ASSERT_TRUE(fs().CreateFolder(At("folder")));
  EXPECT_FALSE(fs().ModifiedTime(At("folder")).has_value());
}

TEST_P(FileSystemContract, CopyKeepsTheSourceAndReplacesOnlyWhenAsked) {
  ASSERT_TRUE(fs().WriteWhole(At("src"), "source"));
  ASSERT_TRUE(fs().WriteWhole(At("dst"), "target"));
  EXPECT_FALSE(fs().Copy(At("src"), At("dst"), false));
  EXPECT_EQ(fs().ReadWhole(At("dst")), "target");
  EXPECT_TRUE(fs().Copy(At("src"), At("dst"), true));
  EXPECT_EQ(fs().ReadWhole(At("dst")), "source");
  EXPECT_EQ(fs().ReadWhole(At("src")), "source");
  EXPECT_TRUE(fs().Copy(At("src"), At("third"), false));
  EXPECT_FALSE(fs().Copy(At("missing"), At("fourth"), true));
  EXPECT_FALSE(fs().Exists(At("fourth")));
}

TEST_P(FileSystemContract, DeleteAndRemoveFolder) {
  ASSERT_TRUE(fs().WriteWhole(At("f"), "x"));
  EXPECT_TRUE(fs().Delete(At("f")));
  EXPECT_FALSE(fs().Exists(At("f")));
  EXPECT_FALSE(fs().Delete(At("f")));

  ASSERT_TRUE(CreateFolderTree(fs(), At("d\\e")));
  EXPECT_FALSE(fs().RemoveFolder(At("d")));  // not empty
  EXPECT_TRUE(fs().RemoveFolder(At("d\\e")));
  EXPECT_TRUE(fs().RemoveFolder(At("d\\")));
  EXPECT_FALSE(fs().Exists(At("d")));
}

TEST_P(FileSystemContract, ReadOnlyFilesCannotBeReplacedOrDeleted) {
  if (!EnforcesReadOnly()) GTEST_SKIP() << kNoReadOnly;
  ASSERT_TRUE(fs().WriteWhole(At("ro"), "kept"));
  ASSERT_TRUE(fs().SetAttributes(At("ro"), attr::ReadOnly));
  EXPECT_FALSE(fs().WriteWhole(At("ro"), "lost"));
  EXPECT_FALSE(fs().Delete(At("ro")));
  EXPECT_EQ(fs().ReadWhole(At("ro")), "kept");
  ASSERT_TRUE(fs().SetAttributes(At("ro"), attr::Normal));
  EXPECT_TRUE(fs().Delete(At("ro")));
}

TEST_P(FileSystemContract, AttributesCanBeSetAndRead) {
  ASSERT_TRUE(fs().WriteWhole(At("f"), "x"));
  ASSERT_TRUE(fs().SetAttributes(At("f"), attr::Hidden));
  EXPECT_EQ(*fs().Attributes(At("f")) & kVisibleBits, attr::Hidden);
  ASSERT_TRUE(fs().SetAttributes(At("f"), attr::Normal));
  EXPECT_EQ(*fs().Attributes(At("f")) & kVisibleBits, 0u);
  ASSERT_TRUE(fs().CreateFolder(At("d")));
  EXPECT_EQ(*fs().Attributes(At("d")) & kVisibleBits, attr::Directory);
  EXPECT_FALSE(fs().Attributes(At("none")).has_value());
  EXPECT_FALSE(fs().SetAttributes(At("none"), attr::Hidden));
}

// Windows also refuses to truncate a hidden file that is opened with normal attributes; Wine
// does not, so only the safe replacement, which both allow, is part of the contract.
TEST_P(FileSystemContract, AHiddenFileIsReplacedSafely) {
  ASSERT_TRUE(fs().WriteWhole(At("descript.ion"), "old lines"));
  ASSERT_TRUE(fs().SetAttributes(At("descript.ion"), attr::Hidden));
  EXPECT_TRUE(SafeReplaceFile(fs(), At("descript.ion"), "new lines"));
  EXPECT_EQ(fs().ReadWhole(At("descript.ion")), "new lines");
  EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{"descript.ion", false}}));
}

TEST_P(FileSystemContract, SafeReplaceCreatesAMissingFileAndLeavesNoTemporary) {
  EXPECT_TRUE(SafeReplaceFile(fs(), At("KembroHistory.html"), "page"));
  EXPECT_TRUE(SafeReplaceFile(fs(), At("KembroHistory.html"), "page 2"));
  EXPECT_EQ(fs().ReadWhole(At("KembroHistory.html")), "page 2");
  EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{"KembroHistory.html", false}}));
  EXPECT_FALSE(SafeReplaceFile(fs(), At("nowhere\\f"), "x"));
}

// What already holds the first temporary name is not the replace's to write or delete: a
// user's own file, a read-only one a crash left behind, a folder.
TEST_P(FileSystemContract, SafeReplaceTakesAFreshTemporaryNameAndLeavesOthersAlone) {
  struct Case {
    const char* name;
    bool folder;
    uint32_t attributes;
  };
  const Case cases[] = {
      {"a user's own file", false, attr::Normal},
      {"a read-only file left behind", false, attr::ReadOnly},
      {"a folder", true, attr::Directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string page = At("page.html");
    const std::string taken = page + ".~tmp";
    ASSERT_TRUE(fs().WriteWhole(page, "old"));
    if (c.folder) {
      ASSERT_TRUE(fs().CreateFolder(taken));
    } else {
      ASSERT_TRUE(fs().WriteWhole(taken, "not ours"));
      ASSERT_TRUE(fs().SetAttributes(taken, c.attributes));
    }
    EXPECT_TRUE(SafeReplaceFile(fs(), page, "new 1"));
    EXPECT_TRUE(SafeReplaceFile(fs(), page, "new 2"));
    EXPECT_EQ(fs().ReadWhole(page), "new 2");
    if (!c.folder) {
      EXPECT_EQ(fs().ReadWhole(taken), "not ours");
    }
    EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{"page.html", false}, {"page.html.~tmp", c.folder}}));
    if (c.folder) {
      fs().RemoveFolder(taken);
    } else {
      fs().SetAttributes(taken, attr::Normal);
      fs().Delete(taken);
    }
    fs().Delete(page);
  }
}

TEST_P(FileSystemContract, SafeReplaceFailsOnAReadOnlyFileAndKeepsIt) {
  if (!EnforcesReadOnly()) GTEST_SKIP() << kNoReadOnly;
  ASSERT_TRUE(fs().WriteWhole(At("ro"), "kept"));
  ASSERT_TRUE(fs().SetAttributes(At("ro"), attr::ReadOnly));
  EXPECT_FALSE(SafeReplaceFile(fs(), At("ro"), "lost"));
  EXPECT_EQ(fs().ReadWhole(At("ro")), "kept");
  EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{"ro", false}}));
  fs().SetAttributes(At("ro"), attr::Normal);
}

// A stream: the work file stands from its creation on and holds what was written so far; its
// commit puts every byte in the target's place in one step and leaves nothing else.
TEST_P(FileSystemContract, AWritableFileIsWrittenInPiecesAndCommittedInOneStep) {
  struct Case {
    const char* name;
    std::string target;
    const char* before;  // the target's bytes before; null: no target
    uint32_t attributes;
  };
  const Case cases[] = {
      {"a new file", "new.png", nullptr, attr::Normal},
      {"over a longer file", "old.png", "a much longer old content than the new one", attr::Normal},
      {"over a hidden file", "descript.ion", "old lines", attr::Hidden},
      {"a name in another script", kGreekText + " " + kEmojiText + ".png", "old", attr::Normal},
  };
  const std::string big(200000, '\xA5');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = At(c.target);
    const std::string work = At("work " + kChineseText + ".~tmp");
    if (c.before) {
      ASSERT_TRUE(fs().WriteWhole(target, c.before));
      ASSERT_TRUE(fs().SetAttributes(target, c.attributes));
    }
    std::unique_ptr<WritableFile> file = fs().CreateFresh(work);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fs().ReadWhole(work), "");
    ASSERT_TRUE(file->Write("a\0b\r\n", 5));
    ASSERT_TRUE(file->Write("", 0));
    EXPECT_EQ(fs().ReadWhole(work), std::string("a\0b\r\n", 5));  // shared for reading
    ASSERT_TRUE(file->Write(big.data(), big.size()));
    EXPECT_TRUE(file->CommitReplacing(target));
    EXPECT_EQ(fs().ReadWhole(target), std::string("a\0b\r\n", 5) + big);
    EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{c.target, false}}));
    // Finished: nothing more goes through it, and its end deletes nothing.
    EXPECT_FALSE(file->Write("x", 1));
    EXPECT_FALSE(file->CommitReplacing(target));
    file.reset();
    EXPECT_TRUE(fs().IsFile(target));
    fs().SetAttributes(target, attr::Normal);
    fs().Delete(target);
  }
}

// CREATE_NEW: whatever holds the name stays as it was, and so does a folder that is missing.
TEST_P(FileSystemContract, AWritableFileIsOnlyMadeWhereNothingIs) {
  struct Case {
    const char* name;
    std::string path;
  };
  ASSERT_TRUE(fs().WriteWhole(At("taken"), "not ours"));
  ASSERT_TRUE(fs().WriteWhole(At("read-only"), "kept"));
  ASSERT_TRUE(fs().SetAttributes(At("read-only"), attr::ReadOnly));
  ASSERT_TRUE(fs().CreateFolder(At("folder")));
  const Listing before = ListingOf(fs(), At(""));
  const Case cases[] = {
      {"a file", At("taken")},
      {"a file in other case", At("TAKEN")},
      {"a read-only file", At("read-only")},
      {"a folder", At("folder")},
      {"in a missing folder", At("missing\\work.~tmp")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs().CreateFresh(c.path), nullptr);
    EXPECT_EQ(ListingOf(fs(), At("")), before);
  }
  EXPECT_EQ(fs().ReadWhole(At("taken")), "not ours");
  EXPECT_EQ(fs().ReadWhole(At("read-only")), "kept");
  fs().SetAttributes(At("read-only"), attr::Normal);
}

// A writable file that is not committed goes: discarded, dropped, or refused at its commit
// (over a folder, a read-only file, into a missing folder). The target stays as it was.
TEST_P(FileSystemContract, AWritableFileThatIsNotCommittedLeavesNothing) {
  enum class End { Discard, Drop, CommitOverFolder, CommitOverReadOnly, CommitIntoMissingFolder };
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {
      {"discarded", End::Discard},
      {"dropped", End::Drop},
      {"committed over a folder", End::CommitOverFolder},
      {"committed over a read-only file", End::CommitOverReadOnly},
      {"committed into a missing folder", End::CommitIntoMissingFolder},
  };
  const bool readOnlyHolds = EnforcesReadOnly();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.end == End::CommitOverReadOnly && !readOnlyHolds) continue;
    const std::string target = At("picture.png");
    if (c.end == End::CommitOverFolder) {
      ASSERT_TRUE(fs().CreateFolder(target));
    } else {
      ASSERT_TRUE(fs().WriteWhole(target, "old"));
      if (c.end == End::CommitOverReadOnly) {
        ASSERT_TRUE(fs().SetAttributes(target, attr::ReadOnly));
      }
    }
    const Listing before = ListingOf(fs(), At(""));
    std::unique_ptr<WritableFile> file = fs().CreateFresh(At("picture.png.~tmp"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write("new picture", 11));
    switch (c.end) {
      case End::Discard:
        file->Discard();
        EXPECT_FALSE(file->Write("x", 1));
        EXPECT_FALSE(file->CommitReplacing(target));
        break;
      case End::Drop:
        file.reset();
        break;
      case End::CommitOverFolder:
      case End::CommitOverReadOnly:
        EXPECT_FALSE(file->CommitReplacing(target));
        break;
      case End::CommitIntoMissingFolder:
        EXPECT_FALSE(file->CommitReplacing(At("missing\\picture.png")));
        break;
    }
    EXPECT_EQ(ListingOf(fs(), At("")), before);
    if (c.end != End::CommitOverFolder) {
      EXPECT_EQ(fs().ReadWhole(target), "old");
    }
    file.reset();
    EXPECT_EQ(ListingOf(fs(), At("")), before);
    fs().SetAttributes(target, attr::Normal);
    fs().Delete(target);
    fs().RemoveFolder(target);
  }
}

// Only its writer writes a file while it is open: it shares it for reading, never for
// writing or deleting, so no other call can take it from under the writer.
TEST_P(FileSystemContract, AFileBeingWrittenIsSharedForReadingOnly) {
  const std::string work = At("page.html.~tmp");
  std::unique_ptr<WritableFile> file = fs().CreateFresh(work);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Write("part", 4));
  EXPECT_FALSE(fs().WriteWhole(work, "other"));
  EXPECT_FALSE(fs().Delete(work));
  EXPECT_FALSE(fs().MoveReplacing(work, At("page.html")));
  EXPECT_EQ(fs().ReadWhole(work), "part");
  ASSERT_TRUE(file->Write(" and the rest", 13));
  EXPECT_TRUE(file->CommitReplacing(At("page.html")));
  EXPECT_EQ(fs().ReadWhole(At("page.html")), "part and the rest");
  EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{"page.html", false}}));
}

TEST_P(FileSystemContract, TheVolumeReportsFreeSpace) {
  const auto free = fs().FreeBytes(volumeRoot());
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
}

// The copies the writers make: never read-only, never over another file.
TEST_P(FileSystemContract, CopiesOfAReadOnlyFileAreNotReadOnly) {
  ASSERT_TRUE(fs().WriteWhole(At("page"), "page"));
  ASSERT_TRUE(fs().SetAttributes(At("page"), attr::ReadOnly));
  EXPECT_TRUE(CopyWhole(fs(), At("page"), At("work"), true));
  EXPECT_EQ(fs().ReadWhole(At("work")), "page");
  EXPECT_EQ(*fs().Attributes(At("work")) & attr::ReadOnly, 0u);
  EXPECT_TRUE(fs().Delete(At("work")));
  const std::optional<std::string> copy = CopyToFreeName(fs(), At("page"), At("saved.html"));
  ASSERT_EQ(copy, At("saved.html"));
  EXPECT_EQ(*fs().Attributes(*copy) & attr::ReadOnly, 0u);
  EXPECT_TRUE(fs().Delete(*copy));
  fs().SetAttributes(At("page"), attr::Normal);
}

TEST_P(FileSystemContract, CopyToFreeNameNeverReplacesAndTakesTheNextFreeName) {
  ASSERT_TRUE(fs().WriteWhole(At("page"), "new page"));
  ASSERT_TRUE(fs().WriteWhole(At("News.html"), "earlier"));
  ASSERT_TRUE(fs().CreateFolder(At("News_1.html")));
  EXPECT_EQ(CopyToFreeName(fs(), At("page"), At("News.html")), At("News_2.html"));
  EXPECT_EQ(fs().ReadWhole(At("News.html")), "earlier");
  EXPECT_EQ(fs().ReadWhole(At("News_2.html")), "new page");
  EXPECT_EQ(CopyToFreeName(fs(), At("missing"), At("News.html")), std::nullopt);
  EXPECT_EQ(ListingOf(fs(), At("")),
            (Listing{{"page", false}, {"News.html", false}, {"News_1.html", true}, {"News_2.html", false}}));
  fs().RemoveFolder(At("News_1.html"));
}

TEST_P(FileSystemContract, LeftoverTemporariesOfAReplaceAreDeletedFoldersAndOtherNamesStay) {
  const std::string list = At("descript.ion");
  ASSERT_TRUE(fs().WriteWhole(list, "lines"));
  ASSERT_TRUE(fs().WriteWhole(list + ".~tmp", "left by a run that was ended"));
  ASSERT_TRUE(fs().WriteWhole(list + ".1.~tmp", "left too"));
  ASSERT_TRUE(fs().CreateFolder(list + ".2.~tmp"));
  ASSERT_TRUE(fs().WriteWhole(list + ".3.~tmp", ""));
  ASSERT_TRUE(fs().WriteWhole(At("other.~tmp"), "another name's"));
  RemoveLeftoverTemporaries(fs(), list);
  EXPECT_EQ(ListingOf(fs(), At("")),
            (Listing{{"descript.ion", false}, {"descript.ion.2.~tmp", true}, {"other.~tmp", false}}));
  EXPECT_EQ(fs().ReadWhole(list), "lines");
  fs().RemoveFolder(list + ".2.~tmp");
}

// Names in any script, on every code page: each operation takes such a path and gives back the
// very letters (a name listed, a folder's free space).
TEST_P(FileSystemContract, NamesInAnyScriptKeepTheirLetters) {
  for (const ForeignText& row : ForeignTexts()) {
    SCOPED_TRACE(row.name);
    const std::string folder = At(row.text);
    const std::string file = folder + "\\" + row.text + ".txt";
    const std::string bytes = "content of " + row.text;
    ASSERT_TRUE(fs().CreateFolder(folder));
    EXPECT_TRUE(fs().IsFolder(folder + "\\"));
    ASSERT_TRUE(fs().WriteWhole(file, bytes));
    EXPECT_TRUE(fs().IsFile(file));
    EXPECT_EQ(fs().ReadWhole(file), bytes);
    EXPECT_EQ(fs().Size(file), bytes.size());
    EXPECT_EQ(ListingOf(fs(), At("")), (Listing{{row.text, true}}));
    EXPECT_EQ(ListingOf(fs(), folder), (Listing{{row.text + ".txt", false}}));

    const std::string copy = folder + "\\copy " + row.text + ".txt";
    EXPECT_TRUE(fs().Copy(file, copy, false));
    EXPECT_FALSE(fs().Copy(file, copy, false));
    EXPECT_EQ(fs().ReadWhole(copy), bytes);
    const std::string moved = folder + "\\" + row.text + " moved.txt";
    EXPECT_TRUE(fs().MoveReplacing(copy, moved));
    EXPECT_FALSE(fs().Exists(copy));
    EXPECT_TRUE(SafeReplaceFile(fs(), moved, "replaced"));
    EXPECT_EQ(fs().ReadWhole(moved), "replaced");
    EXPECT_EQ(ListingOf(fs(), folder), (Listing{{row.text + ".txt", false}, {row.text + " moved.txt", false}}));

    ASSERT_TRUE(fs().SetAttributes(moved, attr::Hidden));
    EXPECT_EQ(*fs().Attributes(moved) & kVisibleBits, attr::Hidden);
    EXPECT_EQ(*fs().Attributes(folder) & kVisibleBits, attr::Directory);
    const auto free = fs().FreeBytes(folder + "\\");
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);

    EXPECT_TRUE(fs().Delete(moved));
    EXPECT_TRUE(fs().Delete(file));
    EXPECT_FALSE(fs().Exists(file));
    EXPECT_TRUE(fs().RemoveFolder(folder));
    EXPECT_FALSE(fs().Exists(folder));
  }
  EXPECT_TRUE(CreateFolderTree(fs(), At(kGreekText + "\\" + kChineseText + "\\" + kEmojiText)));
  EXPECT_TRUE(fs().IsFolder(At(kGreekText + "\\" + kChineseText + "\\" + kEmojiText)));
}

}  // namespace
}  // namespace kembro
