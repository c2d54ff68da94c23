// The save job's naming decisions on any title, text, proposed name, address, method, format,
// quick-save folder and browser version: whole jobs run on the in-memory desktop, clock and
// file system, and every file the job has saved lies directly or in subfolders inside the
// folder it was given, under names Windows takes as plain files (no forbidden byte, no device
// name, no more than 255 UTF-16 units to a name, well-formed UTF-8 where the texts were), and
// the same inputs name the same file. The texts are any UTF-8, well-formed or not.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_text.h"

#include "app/request.h"
#include "app/settings.h"
#include "fakes/memory_converter_run.h"
#include "job/save_job.h"
#include "paths/names.h"
#include "paths/paths.h"
#include "paths/utf8.h"
#include "fakes/memory_clock.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_desktop.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_locks.h"
#include "fakes/memory_page_index.h"
#include "fakes/transcript.h"

using kembro::fuzz::Check;

namespace kembro {
namespace {

constexpr size_t kMaxNameUnits = 255;  // one name of a path on NTFS and FAT, in UTF-16 units

// The own Save dialog is cancelled (what a user chooses there is the user's); the names it
// was offered are kept. Snapshots write a small file.
class FuzzHost : public JobHost {
 public:
  explicit FuzzHost(FileSystem& fs) : fs_(fs) {}
  bool ConfirmLowFreeSpace(const std::string&) override { return true; }
  std::optional<std::string> AskSavePath(WindowId, const std::string&, const std::string& proposedName) override {
    offered.push_back(proposedName);
    return std::nullopt;
  }
  std::string LocalTimeStamp() override { return "20261222100000"; }
  HistoryEnvironment HistoryNow() override {
    HistoryEnvironment env;
    env.templateText = "<html>\r\n\r\n\r\n\r\n<meta name=\"description\" content=\"Kembro history ver 2.4+\">\r\n" +
                       std::string(kHistoryContentLine) + "\r\n" + kHistoryClosingLine + "\r\n";
    env.date = "Tuesday 22.12.2026";
    env.time = "10:00:00";
    return env;
  }
  bool SnapshotWindow(WindowId, const std::string& path, bool) override {
    snapshots.push_back(path);
    return fs_.WriteWhole(path, "PNG");
  }

  std::vector<std::string> offered;    // names proposed in the own Save dialog
  std::vector<std::string> snapshots;  // paths the job chose for a picture

 private:
  FileSystem& fs_;
};

struct Inputs {
  std::string title, text, proposed, url, method, format, folder;
  int32_t operaVersion = 9;
  bool data = false;
  // Every text is well-formed UTF-8, as the wide Windows edge gives them: so is every name.
  bool WellFormed() const {
    return IsValidUtf8(title) && IsValidUtf8(text) && IsValidUtf8(proposed) && IsValidUtf8(url);
  }
};

bool IsDeviceName(const std::string& name) {
  std::string stem = LowerCaseAscii(name.substr(0, name.find('.')));
  // Windows also ignores trailing blanks of the stem ("CON .txt" is the console).
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
  if (stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0)) {
    return stem[3] >= '1' && stem[3] <= '9';
  }
  // The superscripts one, two and three.
  if (stem.size() == 5 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0)) {
    const std::string digit = stem.substr(3);
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
  }
  return false;
}

// Every path the job saved or chose to save at.
std::vector<std::string> RunJob(const Inputs& in) {
  Transcript transcript;
  MemoryClock clock(1000, &transcript);
  MemoryFileSystem fs;
  MemoryDesktop desktop(transcript, clock, &fs);
  desktop.SetFailureHandler([](const std::string&) { Check(false); });
  MemoryEnvironment environment;
  MemoryCodepage codepage;
  fs.AddFolder(in.folder);
  fs.AddFolder("C:\\Temp");
  fs.AddFile("C:\\Temp\\page.tmp", "<p>");
  FuzzHost host(fs);
  desktop.SetProcesses(4000, 3000);
  desktop.AddBrowser({"OpWindow", in.title, 0, true, false});
  MemoryDesktop::DialogSetup dialog;
  dialog.proposedName = in.proposed;
  if (in.operaVersion < 9) dialog.types = {".htm", ".html", ".txt"};
  desktop.ScheduleDialog(in.data ? MemoryDesktop::Opens::OnCtrlS : MemoryDesktop::Opens::Now, dialog);
  dialog.proposedName.clear();
  desktop.ScheduleDialog(MemoryDesktop::Opens::AfterSavePress, dialog, 300);

  Settings settings;
  settings.QuickSaveFolder = in.folder;
  settings.ImageFolder = WithTrailingBackslash(in.folder) + "_Images";
  settings.OperaVersion = in.operaVersion;
  settings.TimeOut = 1;
  settings.Description = true;
  SaveRequest request;
  request.format = in.format;
  request.converter = ConverterFor(in.format);
  if (!request.converter.empty()) request.format = "html";
  request.method = in.method;
  request.url = in.url;
  request.text = in.text;
  request.source = in.data ? RequestSource::DataAddress : RequestSource::CommandLine;
  request.argument = "C:\\Temp\\page.tmp";
  MemoryConverterRun converterRun(fs);
  converterRun.WriteNamedDocuments();
  MemoryLocks locks;
  MemoryPageIndex index;
  JobWorld world{fs, environment, desktop, clock, codepage, host, converterRun, locks, index};
  RunSaveJob(request, settings, "C:\\Kembro\\", world);

  std::vector<std::string> paths;
  for (const MemoryDesktop::Save& save : desktop.Saves()) paths.push_back(save.path);
  for (const std::string& path : host.snapshots) paths.push_back(path);
  // The job's own copies. (A converted document is named by the converter from its project,
  // which the in-memory run reads without decoding it, so it is left out here.)
  for (const MemoryFileSystem::Attempt& a : fs.Attempts()) {
    if (a.op == MemoryFileSystem::Op::Copy) paths.push_back(a.path);
  }
  for (const std::string& name : host.offered) {
    Check(Utf16Length(name) <= kMaxNameUnits + 5);  // a clean name and ".html"
    if (in.WellFormed()) Check(IsValidUtf8(name));
    for (char c : name) Check(!IsForbiddenNameChar(c));
  }
  return paths;
}

void CheckInside(const std::string& folder, const std::string& path, bool wellFormed) {
  const std::string base = LowerCaseAscii(WithTrailingBackslash(folder));
  Check(LowerCaseAscii(path).compare(0, base.size(), base) == 0);
  // Below the folder: names only, none of them a way out, a stream or a device.
  std::string rest = path.substr(base.size());
  Check(!rest.empty());
  size_t from = 0;
  while (true) {
    const size_t end = rest.find('\\', from);
    const std::string name = rest.substr(from, end == std::string::npos ? std::string::npos : end - from);
    Check(!name.empty());
    Check(name != "." && name != "..");
    Check(Utf16Length(name) <= kMaxNameUnits);
    if (wellFormed) Check(IsValidUtf8(name));
    for (char c : name) Check(!IsForbiddenNameChar(c) && c != '/');
    Check(!IsDeviceName(name));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  // Windows drops trailing dots and blanks of a name: the file would not be the one named.
  const std::string file = FileNamePart(path);
  Check(file.back() != '.' && file.back() != ' ');
}

}  // namespace
}  // namespace kembro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  FuzzedDataProvider provider(data, size);
  static const char* const kMethods[] = {"quick", "folder", "folder-time", "folder-name", "all", "simple"};
  static const char* const kFormats[] = {"htm", "html", "mht", "txt", "img", "imgs", "png", "phf", "chm", "pdb", "xyz"};
  static const char* const kFolders[] = {"C:\\Saved", "C:\\Saved\\", "c:\\A b.c\\Deep", "\\\\host\\share\\Saved"};
  Inputs in;
  in.method = provider.PickValueInArray(kMethods);
  in.format = provider.PickValueInArray(kFormats);
  in.folder = provider.PickValueInArray(kFolders);
  in.operaVersion = provider.ConsumeBool() ? 8 : 9;
  in.data = provider.ConsumeBool();
  // The desktop gives a caption and the name box as a read of 255 units gives them.
  in.title = fuzz::ConsumeText(provider, 1020);
  in.proposed = fuzz::ConsumeText(provider, 1020);
  in.text = fuzz::ConsumeText(provider, 1600);
  in.url = fuzz::ConsumeText(provider, 4096);

  const std::vector<std::string> paths = RunJob(in);
  for (const std::string& path : paths) CheckInside(in.folder, path, in.WellFormed());
  Check(RunJob(in) == paths);
  return 0;
}
