// A Clock for tests: time stands still until Sleep, which advances it by exactly the time
// asked and writes "sleep <ms>" into the transcript when one is given.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "fakes/transcript.h"

namespace kembro {

class MemoryClock : public Clock {
 public:
  // `start` may lie just below 2^32 so that a test crosses the wrap of the tick count.
  explicit MemoryClock(uint32_t start = 1000, Transcript* transcript = nullptr)
      : now_(start), transcript_(transcript) {}

  uint32_t TickCount() override { return now_; }
  void Sleep(uint32_t ms) override;

  // Moves time on without a sleep (another party's work took that long).
  void Advance(uint32_t ms) { now_ += ms; }
  // The sum of every Sleep so far.
  uint64_t Slept() const { return slept_; }

 private:
  uint32_t now_;
  Transcript* transcript_;
  uint64_t slept_ = 0;
};

}  // namespace kembro
