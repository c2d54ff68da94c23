// The times the benchmarks under Wine read from the system: a process's lifetime from its own
// process times, and the floor program's (bench/program_floor_win32.cpp) beside Kembro's.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "lib/e2e.h"

namespace kembro::e2e {

// Milliseconds from `from` to `to`.
double Milliseconds(const FILETIME& from, const FILETIME& to);

// The lifetime of an ended process in milliseconds, from its creation to its exit.
std::optional<double> Lifetime(const Process& process);

// The floor program's lifetime, launched from `folder` (a copy of kembro_program_floor.exe,
// which stands beside the running program, is put there, beside Kembro.exe), or nothing when
// it is missing or did not find the browser's window; `what` heads the line that says so.
std::optional<double> TimeFloor(const ProgramFolder& folder, const char* what);

}  // namespace kembro::e2e
