#include "app/command_line.h"

#include "paths/paths.h"

namespace kembro {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

}  // namespace

std::string CommandLineTail(const std::string& commandLine) {
  const std::string line = commandLine.substr(0, commandLine.find('\0'));
  size_t i = 0;
  for (;;) {
    while (i < line.size() && Byte(line[i]) <= 0x20) ++i;
    if (i + 1 < line.size() && line[i] == '"' && line[i + 1] == '"') {
      i += 2;
    } else {
      break;
    }
  }
  while (i < line.size() && Byte(line[i]) > 0x20) {
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      ++i;
    }
  }
  return line.substr(i);
}

std::string ProgramFolder(const std::string& programPath) {
  const size_t last = programPath.rfind('\\');
  return last == std::string::npos ? std::string() : programPath.substr(0, last + 1);
}

std::string SettingsFilePath(const std::string& programPath) { return ChangeExtension(programPath, ".ini"); }

}  // namespace kembro
