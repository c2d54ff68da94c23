// The texts of the window that shows a rebuild of the index of saved pages, in English and
// Russian as the settings choose.
#pragma once

#include <cstdint>
#include <string>

namespace kembro {

inline constexpr char kIndexProgressCaption[] = "Kembro";

struct IndexProgressTexts {
  std::string cancel;
  std::string starting;  // before the first batch is read
};
IndexProgressTexts IndexProgressTextsFor(bool english);

// `number` in decimal digits with `separator` between groups of three, counted from the right
// ("1,234,567"); a negative number shows as 0.
std::string GroupedDigits(int64_t number, const char* separator);

// "Indexed 500 of 1,200 saved pages" in the chosen language; the numbers in groups of three.
std::string IndexProgressLine(bool english, int64_t done, int64_t total);

}  // namespace kembro
