// How the program stops: at once, from wherever the job is, without the message loop.
#pragma once

#include <string>

namespace kembro {

// The caption of every message box that reports a stopping failure.
inline constexpr char kErrorCaption[] = "Kembro Error";

// Ends the process at once.
[[noreturn]] void EndProgram();

// Shows a failure (a box without owner, caption kErrorCaption, warning icon, OK) and returns
// once it is dismissed.
void ShowFailure(const std::string& text);

// Shows a failure that stops the job (a box without owner, caption kErrorCaption, warning
// icon, OK) and ends the process when it is dismissed.
[[noreturn]] void StopWithFailure(const std::string& text);

}  // namespace kembro
