// Names as NTFS compares them: without regard to case. Pure; nothing here touches the system.
#pragma once

#include <string>

namespace kembro {

// `text` (UTF-8) with every letter of ASCII, Latin-1, Greek and Cyrillic in the one case that
// stands for all its cases (the lower one), so two names that NTFS takes for one give one
// text. A character of another script, and a byte that starts no well-formed sequence, stay
// as they are. ASCII text gives exactly what lowering A-Z gives.
std::string FoldNameCase(const std::string& text);

}  // namespace kembro
