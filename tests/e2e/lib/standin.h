// One run of the stand-in browser (kembro_standin.exe, beside this runner; what it does, its
// settings and its log lines: tests/e2e/standin/standin_settings.h) in a test's program folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/e2e.h"

namespace kembro::e2e {

// Keys and values of the [StandIn] section, written in this order. A value is one line; the
// profile functions trim its blanks and drop a pair of double quotes around it.
using StandInSettings = std::vector<std::pair<std::string, std::string>>;

std::string StandInExePath();
// The stand-in for Kembro that the stand-in's own tests start (kembro_standin_child.exe).
std::string StandInChildExePath();

// Writes <folder><name>.ini with `settings`. Unless they say otherwise the stand-in then
// starts <folder>Kembro.exe and logs to <folder><name>.log. Settings that hold Unicode=1 (the
// stand-in's Unicode mode) are given as UTF-8 and written as UTF-16LE with its byte-order mark;
// all others as they are, in ANSI bytes. Several stand-ins in one folder, each a browser of its
// own, go by several names.
bool WriteStandInSettings(const ProgramFolder& folder, const StandInSettings& settings,
                          const std::string& name = "standin");
// Writes the settings and starts the stand-in with them, in the folder.
std::optional<Process> StartStandIn(const ProgramFolder& folder, const StandInSettings& settings,
                                    const std::string& name = "standin");
// The lines of <folder><name>.log so far (no line ends); empty when there is none.
std::vector<std::string> StandInLog(const ProgramFolder& folder, const std::string& name = "standin");

struct StandInResult {
  bool started = false;
  std::optional<DWORD> exitCode;  // nothing when the stand-in was still running at the bound
  std::vector<std::string> log;
};

// Runs the stand-in to its end (ending it at `boundMs`) and reads its log.
StandInResult RunStandIn(const ProgramFolder& folder, const StandInSettings& settings, DWORD boundMs);

// The log lines joined with line ends, for a failure message.
std::string Joined(const std::vector<std::string>& lines);

}  // namespace kembro::e2e
