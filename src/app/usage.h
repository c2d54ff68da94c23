// The usage box shown for "--help" and "/?".
#pragma once

#include <string>

namespace kembro {

inline constexpr char kUsageCaption[] = "About";

// The box's text: its lines joined by a single CR (no LF), an empty line after the first.
std::string UsageText();

// True when the one command-line argument asks for the usage box ("--help" or "/?" exactly).
bool IsUsageRequest(const std::string& argument);

}  // namespace kembro
