// Kembro.exe must run on a bare Windows: it may import only the system's own DLLs, and it
// carries its manifest, version block and icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <ostream>

#include "pe_image.h"

namespace kembro {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The system DLLs that every run loads at start. comdlg32, shell32 and ole32 are loaded only by
// the runs that use them, so they stay out of the import table (comdlg32 would load the print
// spooler's DLL at every start); shlwapi, with the shell's core DLL it brings, is not needed at
// all (its URL unescaping is done by the program's own code).
const std::set<std::string> kSystemDlls = {"kernel32.dll", "user32.dll",   "gdi32.dll", "comctl32.dll",
                                           "advapi32.dll", "msvcrt.dll"};

constexpr uint32_t kIcon = 3, kGroupIcon = 14, kVersion = 16, kManifest = 24;

struct Build {
  const char* name;
  const char* path;
  uint16_t machine;
};

void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

class Executable : public testing::TestWithParam<Build> {};

TEST_P(Executable, IsAGuiProgramForItsArchitecture) {
  const auto image = ReadPeImage(ReadFile(GetParam().path));
  ASSERT_TRUE(image.has_value()) << GetParam().path;
  EXPECT_EQ(image->machine, GetParam().machine);
  EXPECT_EQ(image->subsystem, 2);  // IMAGE_SUBSYSTEM_WINDOWS_GUI
}

TEST_P(Executable, ImportsOnlySystemDlls) {
  const auto image = ReadPeImage(ReadFile(GetParam().path));
  ASSERT_TRUE(image.has_value()) << GetParam().path;
  EXPECT_FALSE(image->importedDlls.empty());
  for (const auto& dll : image->importedDlls) {
    EXPECT_TRUE(kSystemDlls.count(Lower(dll))) << dll << " is not a system DLL";
  }
}

// Functions that came after Windows XP SP3 and that toolchain runtimes are known to pull in.
const std::set<std::string> kNewerThanXp = {
    "GetTickCount64",          "InitializeSRWLock",         "AcquireSRWLockExclusive",
    "AcquireSRWLockShared",    "InitializeConditionVariable", "SleepConditionVariableCS",
    "SleepConditionVariableSRW", "WakeConditionVariable",   "WakeAllConditionVariable",
    "InitOnceExecuteOnce",     "InitOnceBeginInitialize",   "FlsAlloc",
    "FlsGetValue",             "FlsSetValue",               "FlsFree",
    "GetSystemTimePreciseAsFileTime", "CreateEventExA",     "CreateEventExW",
    "CreateMutexExA",          "CreateMutexExW",            "GetFileInformationByHandleEx",
    "SetFileInformationByHandle", "GetFinalPathNameByHandleA", "GetFinalPathNameByHandleW",
    "CompareStringEx",         "LCMapStringEx",             "GetLocaleInfoEx",
    "GetUserDefaultLocaleName", "LocaleNameToLCID",         "CreateSymbolicLinkA",
    "CreateSymbolicLinkW",     "GetErrorMode",              "QueryFullProcessImageNameA",
    "GetThreadId",             "GetProcessId",              "RaiseFailFastException",
    "GetCurrentProcessorNumber", "GetNumaHighestNodeNumber", "SetThreadStackGuarantee"};

TEST_P(Executable, ImportsNothingThatWindowsXpLacks) {
  const auto image = ReadPeImage(ReadFile(GetParam().path));
  ASSERT_TRUE(image.has_value()) << GetParam().path;
  EXPECT_GT(image->importedFunctions.size(), 10u);
  for (const auto& function : image->importedFunctions) {
    EXPECT_FALSE(kNewerThanXp.count(function)) << function << " is missing on Windows XP";
  }
}

TEST_P(Executable, CarriesManifestVersionAndIcon) {
  const auto image = ReadPeImage(ReadFile(GetParam().path));
  ASSERT_TRUE(image.has_value()) << GetParam().path;
  const std::set<uint32_t> types(image->resourceTypes.begin(), image->resourceTypes.end());
  for (uint32_t type : {kIcon, kGroupIcon, kVersion, kManifest}) {
    EXPECT_TRUE(types.count(type)) << "resource type " << type;
  }
  const std::string bytes = ReadFile(GetParam().path);
  EXPECT_NE(bytes.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(bytes.find("version=\"6.0.0.0\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, Executable,
                         testing::Values(Build{"x64", KEMBRO_WIN64_EXE, 0x8664},
                                         Build{"x86", KEMBRO_WIN32_EXE, 0x014C}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kembro
