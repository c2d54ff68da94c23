#include <gtest/gtest.h>

#include "platform/locks_contract.h"
#include "platform/memory/memory_locks.h"

namespace kembro {
namespace {

class MemoryLocksUnderTest : public LocksUnderTest {
 public:
  Locks& locks() override { return locks_; }
  void HoldElsewhere(const std::string& name) override { locks_.HoldElsewhere(name); }
  void ReleaseElsewhere(const std::string& name) override { locks_.ReleaseElsewhere(name); }
  void AbandonElsewhere(const std::string& name) override { locks_.AbandonElsewhere(name); }

 private:
  MemoryLocks locks_;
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

}  // namespace
}  // namespace kembro
