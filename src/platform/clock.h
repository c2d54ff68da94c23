// The clock seam: the system's 32-bit millisecond tick count and a plain sleep. Every wait of
// the save job is a polling loop on it, so tests run those loops on a fake that advances on
// sleep, the wrap of the count included, without waiting.
#pragma once

#include <cstdint>

namespace kembro {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since some start, wrapping modulo 2^32 (GetTickCount).
  virtual uint32_t TickCount() = 0;
  // Blocks for `ms` milliseconds; no window messages are handled meanwhile.
  virtual void Sleep(uint32_t ms) = 0;
};

// True when `now` lies past `deadline`, both on the wrapping tick count: the difference is
// read as a signed 32-bit distance, so a deadline set just below the wrap still holds after it.
inline bool IsPast(uint32_t now, uint32_t deadline) {
  return static_cast<int32_t>(now - deadline) > 0;
}

}  // namespace kembro
