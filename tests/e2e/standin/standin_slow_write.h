// The browser writing slowly: the tail of a saved page's "_files" file, appended in small
// steps after the dialog has closed, so that the saved tree keeps growing for a while.
#pragma once

#include <string>

namespace kembro::standin {

// One step's bytes and the pause before each step.
inline constexpr char kSlowLine[] = "/* the rest, written slowly */\r\n";  // 32 bytes
inline constexpr unsigned kSlowStepMs = 25;
static_assert(sizeof(kSlowLine) - 1 == 32);

// Appends kSlowLine to the file at `path` (made when missing) `ms` / kSlowStepMs times, each
// kSlowStepMs after the one before, from a thread of its own, and returns at once. Each step
// opens the file, appends, flushes and closes it, so its new size shows in the folder listing
// at once. False when the thread could not be started (nothing is appended then).
bool AppendSlowly(const std::string& path, int ms);

}  // namespace kembro::standin
