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

}  // namespace
}  // namespace kembro
