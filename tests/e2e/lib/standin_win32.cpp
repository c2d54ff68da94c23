#include "lib/standin.h"

#include "lib/wide_files.h"

namespace kembro::e2e {
namespace {

std::string RunnerFolder() {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string path(self, n);
  return path.substr(0, path.find_last_of('\\') + 1);
}

}  // namespace

std::string StandInExePath() { return RunnerFolder() + "kembro_standin.exe"; }
std::string StandInChildExePath() { return RunnerFolder() + "kembro_standin_child.exe"; }

bool WriteStandInSettings(const ProgramFolder& folder, const StandInSettings& settings, const std::string& name) {
  std::string ini = "[StandIn]\r\n";
  bool unicode = false;
  for (const auto& [key, value] : settings) {
    ini += key + "=" + value + "\r\n";
    if (key == "Unicode" && value == "1") unicode = true;
  }
  return folder.Write(name + ".ini", unicode ? Utf16FileBytes(ini) : ini);
}

std::optional<Process> StartStandIn(const ProgramFolder& folder, const StandInSettings& settings,
                                    const std::string& name) {
  if (!WriteStandInSettings(folder, settings, name)) return std::nullopt;
  return Process::Start("\"" + StandInExePath() + "\" \"" + folder.path() + name + ".ini\"", folder.path());
}

std::vector<std::string> StandInLog(const ProgramFolder& folder, const std::string& name) {
  std::vector<std::string> lines;
  const auto text = folder.Read(name + ".log");
  if (!text) return lines;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find("\r\n", start);
    if (end == std::string::npos) end = text->size();
    lines.push_back(text->substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

StandInResult RunStandIn(const ProgramFolder& folder, const StandInSettings& settings, DWORD boundMs) {
  StandInResult result;
  auto standIn = StartStandIn(folder, settings);
  if (!standIn) return result;
  result.started = true;
  result.exitCode = standIn->WaitExit(boundMs);
  if (!result.exitCode) {
    TerminateProcess(standIn->handle(), 1);
    WaitForSingleObject(standIn->handle(), 5000);
  }
  result.log = StandInLog(folder);
  return result;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace kembro::e2e
