#include "fakes/memory_clock.h"

#include <string>

namespace kembro {

void MemoryClock::Sleep(uint32_t ms) {
  now_ += ms;
  slept_ += ms;
  if (transcript_ != nullptr) transcript_->Add("sleep " + std::to_string(ms));
}

}  // namespace kembro
