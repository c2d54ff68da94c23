// What every Locks must do, as the system's named mutexes do.
#include "platform/locks_contract.h"

#include "platform/lock_names.h"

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

}  // namespace
}  // namespace kembro
