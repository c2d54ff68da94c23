// The system's tick count (GetTickCount) and Sleep.
#pragma once

#include "platform/clock.h"

namespace kembro {

class Win32Clock : public Clock {
 public:
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
};

}  // namespace kembro
