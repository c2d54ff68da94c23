#include "lib/process_times.h"

#include <cstdio>

#include "lib/bounds.h"

namespace kembro::e2e {
namespace {

// The folder of the running program, ending in a backslash.
std::string RunnerFolder() {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string path(self, n < MAX_PATH ? n : 0);
  return path.substr(0, path.find_last_of('\\') + 1);
}

}  // namespace

double Milliseconds(const FILETIME& from, const FILETIME& to) {
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(to) - ticks(from)) / 10000.0;
}

std::optional<double> Lifetime(const Process& process) {
  FILETIME created, exited, kernel, user;
  if (GetProcessTimes(process.handle(), &created, &exited, &kernel, &user) == FALSE) return std::nullopt;
  return Milliseconds(created, exited);
}

std::optional<double> TimeFloor(const ProgramFolder& folder, const char* what) {
  const std::string floor = folder.path() + "ProgramFloor.exe";
  if (!CopyFileA((RunnerFolder() + "kembro_program_floor.exe").c_str(), floor.c_str(), FALSE)) {
    std::fprintf(stderr, "%s: kembro_program_floor.exe is not beside this runner\n", what);
    return std::nullopt;
  }
  auto program = Process::Start("\"" + floor + "\"", folder.path());
  const std::optional<DWORD> code = program ? program->WaitExit(kBoundMs) : std::nullopt;
  if (!code || *code != 0) {
    std::fprintf(stderr, "%s: the floor program did not find the browser's window\n", what);
    return std::nullopt;
  }
  return Lifetime(*program);
}

}  // namespace kembro::e2e
