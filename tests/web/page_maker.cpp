#include "page_maker.h"

#include <cstdio>

#include "fakes/memory_codepage.h"
#include "fakes/memory_file_system.h"
#include "records/history_page.h"

namespace kembro::web {

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::string bytes;
  if (FILE* in = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    std::fclose(in);
  }
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

int WriteHistoryPage(const char* name, int argc, char** argv, const std::vector<Save>& saves) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <template> <output>\n", name);
    return 2;
  }
  const std::optional<std::string> templateText = ReadFileBytes(argv[1]);
  if (!templateText) {
    std::fprintf(stderr, "%s: cannot read %s\n", name, argv[1]);
    return 1;
  }
  MemoryFileSystem fs;
  fs.AddFolder(kQuick);
  // The saves' texts are written in code page 1251; the writer takes UTF-8.
  MemoryCodepage cp1251(MemoryCodepage::Table::Windows1251);
  HistoryEnvironment env{*templateText, "", ""};
  for (const Save& save : saves) {
    env.date = cp1251.AnsiToUtf8(save.date);
    env.time = save.time;
    const HistoryEntry entry{cp1251.AnsiToUtf8(save.title), cp1251.AnsiToUtf8(save.savedPath),
                             cp1251.AnsiToUtf8(save.address), save.methodIsAll};
    if (AddHistoryEntry(fs, env, entry, kQuick, save.reverseOrder) != HistoryResult::Recorded) {
      std::fprintf(stderr, "%s: entry %s not recorded\n", name, save.time);
      return 1;
    }
  }
  if (!WriteFileBytes(argv[2], fs.ReadWhole(std::string(kQuick) + kHistoryFileName).value_or(""))) {
    std::fprintf(stderr, "%s: cannot write %s\n", name, argv[2]);
    return 1;
  }
  return 0;
}

}  // namespace kembro::web
