// What every Locks must do, as the system's named mutexes do.
#include "platform/locks_contract.h"

#include "platform/lock_names.h"
#include "support/foreign_texts.h"

namespace kembro {
namespace {

const std::string kA = std::string(kLockNamespace) + "Kembro contract lock A";
const std::string kB = std::string(kLockNamespace) + "Kembro contract lock B";

TEST_P(LocksContract, AFreeLockIsHadAndIsFreeAgainOnceItsHolderIsGone) {
  {
    const HeldLock held = locks().Acquire(kA, 0);
    ASSERT_NE(held, nullptr);
    // Its holder may take it once more; each taking is released on its own.
    const HeldLock again = locks().Acquire(kA, 0);
    EXPECT_NE(again, nullptr);
  }
  // Released: another holder gets it, and then this one does not.
  under().HoldElsewhere(kA);
  EXPECT_EQ(locks().Acquire(kA, 0), nullptr);
  EXPECT_EQ(locks().Acquire(kA, 50), nullptr);
  under().ReleaseElsewhere(kA);
  EXPECT_NE(locks().Acquire(kA, 0), nullptr);
}

TEST_P(LocksContract, LocksOfOtherNamesAreNoObstacle) {
  under().HoldElsewhere(kA);
  EXPECT_NE(locks().Acquire(kB, 0), nullptr);
  EXPECT_EQ(locks().Acquire(kA, 0), nullptr);
  under().ReleaseElsewhere(kA);
}

TEST_P(LocksContract, ALockWhoseHolderEndedWithoutReleasingItIsHad) {
  under().AbandonElsewhere(kA);
  const HeldLock held = locks().Acquire(kA, 0);
  EXPECT_NE(held, nullptr);
}

TEST_P(LocksContract, EveryFolderAndDialogNameCanBeALock) {
  const std::string names[] = {
      FolderLockName("C:\\"),
      FolderLockName("C:\\Users\\Ann\\Saved pages\\"),
      FolderLockName("\\\\host\\share\\web"),
      FolderLockName("C:\\" + std::string(300, 'x')),
      FolderLockName("C:\\\xCF\xE0\xEF\xEA\xE0 \xE9"),
      DialogLockName(0x1234ABCD),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const HeldLock held = locks().Acquire(name, 0);
    EXPECT_NE(held, nullptr);
  }
}

// Names that differ only in letters the ANSI code page lacks are locks of their own: none of
// them stands for another (as it would once every such letter became "?").
TEST_P(LocksContract, NamesInAnyScriptAreLocksOfTheirOwn) {
  const std::string other = "\xE6\x96\x87\xE4\xBB\xB6";  // 文件, as long as the Chinese row
  for (const ForeignText& row : ForeignTexts()) {
    SCOPED_TRACE(row.name);
    const std::string name = FolderLockName("C:\\" + row.text);
    const std::string otherName = FolderLockName("C:\\" + other);
    under().HoldElsewhere(name);
    EXPECT_EQ(locks().Acquire(name, 0), nullptr);
    EXPECT_NE(locks().Acquire(otherName, 0), nullptr);
    under().ReleaseElsewhere(name);
    EXPECT_NE(locks().Acquire(name, 0), nullptr);
  }
}

std::string LockFileIn(LocksUnderTest& under, const std::string& folder) {
  return under.Folder(folder) + kFolderLockFileName;
}

TEST_P(LocksContract, AFreeFileLockIsHadOnceAndIsFreeAgainOnceReleased) {
  const std::string path = LockFileIn(under(), "saved");
  {
    const HeldLock held = locks().AcquireFileLock(path, 0);
    ASSERT_NE(held, nullptr);
    // Unlike a named lock, its own holder does not get it a second time.
    EXPECT_EQ(locks().AcquireFileLock(path, 0), nullptr);
    EXPECT_EQ(locks().AcquireFileLock(path, 50), nullptr);
  }
  EXPECT_NE(locks().AcquireFileLock(path, 0), nullptr);
  EXPECT_NE(locks().AcquireFileLock(path, 0), nullptr);
}

struct FileHolderEnd {
  const char* name;
  void (LocksUnderTest::*end)(const std::string& path);
};

// Another machine's run holds the lock file; it is had once that holder lets it go, or ends.
TEST_P(LocksContract, AFileLockHeldElsewhereIsNotHadUntilItsHolderReleasesItOrEnds) {
  const FileHolderEnd ends[] = {
      {"released", &LocksUnderTest::ReleaseFileElsewhere},
      {"holder ended without unlocking", &LocksUnderTest::EndFileHolderElsewhere},
  };
  for (const FileHolderEnd& end : ends) {
    SCOPED_TRACE(end.name);
    const std::string path = LockFileIn(under(), end.name);
    under().HoldFileElsewhere(path);
    EXPECT_EQ(locks().AcquireFileLock(path, 0), nullptr);
    EXPECT_EQ(locks().AcquireFileLock(path, 50), nullptr);
    (under().*end.end)(path);
    EXPECT_NE(locks().AcquireFileLock(path, 0), nullptr);
  }
}

TEST_P(LocksContract, FileLocksOfOtherFoldersAndNamedLocksAreNoObstacle) {
  const std::string path = LockFileIn(under(), "saved");
  const std::string other = LockFileIn(under(), "other");
  under().HoldFileElsewhere(path);
  EXPECT_NE(locks().AcquireFileLock(other, 0), nullptr);
  EXPECT_NE(locks().Acquire(kA, 0), nullptr);
  under().ReleaseFileElsewhere(path);
  // A named lock held elsewhere keeps no file lock.
  under().HoldElsewhere(kA);
  EXPECT_NE(locks().AcquireFileLock(path, 0), nullptr);
  under().ReleaseElsewhere(kA);
}

// NTFS takes every case of a name for one file, so every spelling is one lock.
TEST_P(LocksContract, EveryCaseOfALockFilePathIsOneFileLock) {
  const std::string folder = under().Folder("Saved pages");
  under().HoldFileElsewhere(folder + kFolderLockFileName);
  const std::string upper = folder + "KEMBROLOCK.LCK";
  EXPECT_EQ(locks().AcquireFileLock(upper, 0), nullptr);
  under().ReleaseFileElsewhere(folder + kFolderLockFileName);
  EXPECT_NE(locks().AcquireFileLock(upper, 0), nullptr);
}

TEST_P(LocksContract, LockFilesInFoldersOfAnyScriptAreLocksOfTheirOwn) {
  const std::string other = LockFileIn(under(), "\xE6\x96\x87\xE4\xBB\xB6");  // 文件
  for (const ForeignText& row : ForeignTexts()) {
    SCOPED_TRACE(row.name);
    const std::string path = LockFileIn(under(), row.text);
    under().HoldFileElsewhere(path);
    EXPECT_EQ(locks().AcquireFileLock(path, 0), nullptr);
    EXPECT_NE(locks().AcquireFileLock(other, 0), nullptr);
    under().ReleaseFileElsewhere(path);
    EXPECT_NE(locks().AcquireFileLock(path, 0), nullptr);
  }
}

// The wait of a folder's lock is counted on the clock the locks give.
TEST_P(LocksContract, TheTickCountMovesOnWithTheWaitOfALockHeldElsewhere) {
  const std::string path = LockFileIn(under(), "saved");
  under().HoldFileElsewhere(path);
  const uint32_t start = locks().TickCount();
  EXPECT_EQ(locks().AcquireFileLock(path, 200), nullptr);
  EXPECT_GE(locks().TickCount() - start, 200u);
  under().ReleaseFileElsewhere(path);
}

}  // namespace
}  // namespace kembro
