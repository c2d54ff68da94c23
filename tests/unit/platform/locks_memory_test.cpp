#include <gtest/gtest.h>

#include "platform/locks_contract.h"
#include "fakes/memory_locks.h"

namespace kembro {
namespace {

class MemoryLocksUnderTest : public LocksUnderTest {
 public:
  Locks& locks() override { return locks_; }
  void HoldElsewhere(const std::string& name) override { locks_.HoldElsewhere(name); }
  void ReleaseElsewhere(const std::string& name) override { locks_.ReleaseElsewhere(name); }
  void AbandonElsewhere(const std::string& name) override { locks_.AbandonElsewhere(name); }
  std::string Folder(const std::string& name) override { return "C:\\Locks\\" + name + "\\"; }
  void HoldFileElsewhere(const std::string& path) override { locks_.HoldFileElsewhere(path); }
  void ReleaseFileElsewhere(const std::string& path) override { locks_.ReleaseFileElsewhere(path); }
  void EndFileHolderElsewhere(const std::string& path) override { locks_.ReleaseFileElsewhere(path); }

 private:
  MemoryClock clock_;
  MemoryLocks locks_{&clock_};
};

std::unique_ptr<LocksUnderTest> MakeMemoryLocks() { return std::make_unique<MemoryLocksUnderTest>(); }

INSTANTIATE_TEST_SUITE_P(Memory, LocksContract, testing::Values(LocksImplementation{"Memory", &MakeMemoryLocks}),
                         LocksImplementationName);

TEST(MemoryLocks, LogsEveryTakingAndReleaseInOrderAndAWaitMovesTheClock) {
  MemoryClock clock(1000);
  MemoryLocks locks(&clock);
  locks.HoldElsewhere("busy");
  locks.AbandonElsewhere("left");
  {
    const HeldLock a = locks.Acquire("a", 10);
    const HeldLock again = locks.Acquire("a", 10);
    EXPECT_EQ(locks.HeldCount("a"), 2);
    EXPECT_EQ(locks.Acquire("busy", 4000), nullptr);
    const HeldLock left = locks.Acquire("left", 0);
  }
  EXPECT_EQ(locks.HeldCount("a"), 0);
  EXPECT_EQ(clock.TickCount(), 5000u);
  EXPECT_EQ(clock.Slept(), 0u);
  EXPECT_EQ(locks.Log(), (std::vector<std::string>{"acquire a", "acquire a", "busy busy 4000", "acquire left abandoned",
                                                   "release left", "release a", "release a"}));
}

TEST(MemoryLocks, LogsEveryFileLockInALogOfItsOwnWithThePathAsGiven) {
  MemoryClock clock(1000);
  MemoryLocks locks(&clock);
  locks.HoldFileElsewhere("C:\\Busy\\KembroLock.lck");
  {
    const HeldLock a = locks.AcquireFileLock("C:\\A\\KembroLock.lck", 10);
    EXPECT_TRUE(locks.HoldsFile("c:\\a\\kembrolock.lck"));
    EXPECT_EQ(locks.AcquireFileLock("C:\\a\\KEMBROLOCK.LCK", 20), nullptr);
    EXPECT_EQ(locks.AcquireFileLock("c:\\busy\\kembrolock.lck", 4000), nullptr);
  }
  EXPECT_FALSE(locks.HoldsFile("C:\\A\\KembroLock.lck"));
  EXPECT_EQ(clock.TickCount(), 5020u);
  EXPECT_EQ(locks.Log(), std::vector<std::string>{});
  EXPECT_EQ(locks.FileLog(),
            (std::vector<std::string>{"lock C:\\A\\KembroLock.lck", "busy C:\\a\\KEMBROLOCK.LCK 20",
                                      "busy c:\\busy\\kembrolock.lck 4000", "unlock C:\\A\\KembroLock.lck"}));
}

// A lock held elsewhere for a while is had by a wait that outlasts it, and only then.
TEST(MemoryLocks, ALockHeldElsewhereForAWhileIsHadByAWaitAsLongAndTheClockMovesByWhatWasWaited) {
  MemoryClock clock(0);
  MemoryLocks locks(&clock);
  locks.HoldElsewhereFor("a", 1500);
  EXPECT_EQ(locks.Acquire("a", 1000), nullptr);
  EXPECT_EQ(clock.TickCount(), 1000u);
  {
    const HeldLock held = locks.Acquire("a", 1000);
    EXPECT_NE(held, nullptr);
  }
  EXPECT_EQ(clock.TickCount(), 1500u);
  EXPECT_NE(locks.Acquire("a", 0), nullptr);
  EXPECT_EQ(locks.Log(), (std::vector<std::string>{"busy a 1000", "acquire a after 500", "release a", "acquire a",
                                                   "release a"}));
}

}  // namespace
}  // namespace kembro
