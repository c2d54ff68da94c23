#include "platform/clock.h"

#include <gtest/gtest.h>

#include "fakes/memory_clock.h"
#include "fakes/transcript.h"

namespace kembro {
namespace {

TEST(IsPast, ReadsTheTickDistanceAcrossTheWrap) {
  struct Case {
    uint32_t now;
    uint32_t deadline;
    bool past;
  } const cases[] = {
      {100, 100, false},
      {101, 100, true},
      {99, 100, false},
      {0xFFFFFF00u, 0x00000100u, false},  // deadline set just after the wrap
      {0x00000101u, 0x00000100u, true},
      {0x00000010u, 0xFFFFFFF0u, true},   // now has wrapped past a deadline set before it
      {0xFFFFFFF0u, 0xFFFFFFF0u + 4000u, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPast(c.now, c.deadline), c.past) << c.now << " vs " << c.deadline;
  }
}

TEST(MemoryClock, AdvancesOnSleepAndWritesItToTheTranscript) {
  Transcript transcript;
  MemoryClock clock(0xFFFFFFF0u, &transcript);
  clock.Sleep(50);
  clock.Advance(7);
  clock.Sleep(100);
  EXPECT_EQ(clock.TickCount(), 0xFFFFFFF0u + 157u);
  EXPECT_EQ(clock.Slept(), 150u);
  EXPECT_EQ(transcript.Lines(), (std::vector<std::string>{"sleep 50", "sleep 100"}));
}

}  // namespace
}  // namespace kembro
