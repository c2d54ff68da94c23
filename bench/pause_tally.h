// A Clock that passes every call to another and adds up the pauses slept through it, so a
// run can tell its fixed pauses from its own work (the quick-save benchmark prints both).
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace kembro {

class PauseTally : public Clock {
 public:
  explicit PauseTally(Clock& inner) : inner_(inner) {}
  uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(uint32_t ms) override {
    slept_ += ms;
    inner_.Sleep(ms);
  }
  // The milliseconds of every Sleep so far.
  uint64_t Slept() const { return slept_; }

 private:
  Clock& inner_;
  uint64_t slept_ = 0;
};

}  // namespace kembro
