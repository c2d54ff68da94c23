// Writes a history page and a frameset index page whose saved paths, titles, addresses and
// day heading come from a hostile page, for the browser test that no script runs:
// make_hostile <template file> <output folder>
// The output folder gets KembroHistory.html, the index page T.html, and the files that their
// links and the frame point at, each holding its own name.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hostile_saves.h"
#include "page_maker.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_file_system.h"
#include "records/frameset_index.h"
#include "records/history_page.h"

namespace {

using namespace kembro;

using web::kQuick;

// Each would run script or add markup if a text reached the page unescaped.
const auto& kSaves = web::kHostileSaves;


}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_hostile <template> <output folder>\n");
    return 2;
  }
  const std::string templateText = web::ReadFileBytes(argv[1]).value_or("");
  const std::string out = std::string(argv[2]) + "/";
  std::error_code error;
  std::filesystem::create_directories(out + "T_files", error);
  MemoryFileSystem fs;
  fs.AddFolder("C:\\Web\\T_files");
  MemoryCodepage codepage;
  HistoryEnvironment env{templateText, "<script>window.kembroRan=6</script> 20.03.2024", "12:00:00"};
  for (const web::HostileSave& save : kSaves) {
    if (AddHistoryEntry(fs, env, {save.title, save.savedPath, save.address}, kQuick, false) !=
        HistoryResult::Recorded) {
      std::fprintf(stderr, "make_hostile: entry %s not recorded\n", save.title);
      return 1;
    }
  }
  const std::string framed = "C:\\Web\\T_files\\a\" onload=\"window.kembroRan=7.html";
  WriteFramesetIndex(fs, codepage, framed, "--><script>window.kembroRan=8</script>");

  std::vector<std::pair<std::string, std::string>> files = {
      {out + "KembroHistory.html", fs.ReadWhole(std::string(kQuick) + kHistoryFileName).value_or("")},
      {out + "T.html", fs.ReadWhole("C:\\Web\\T.html").value_or("")},
      {out + "T_files/a\" onload=\"window.kembroRan=7.html", "framed page"},
  };
  for (const web::HostileSave& save : kSaves) {
    const std::string path = save.savedPath;
    if (path.rfind(kQuick, 0) == 0) files.push_back({out + path.substr(sizeof kQuick - 1), path.substr(sizeof kQuick - 1)});
  }
  for (const auto& [path, bytes] : files) {
    if (bytes.empty() || !web::WriteFileBytes(path, bytes)) {
      std::fprintf(stderr, "make_hostile: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
