// How Kembro.exe takes in its request: which arguments show the usage box, the converter
// check, the guard of method "all", the folder settings and the page file's settings comment.
// Started by this runner, which has no browser window, every request that gets past its intake
// ends at the save job's first step, with the message that the browser window is not found.
#include <gtest/gtest.h>

#include <string>

#include "lib/bounds.h"
#include "lib/e2e.h"

namespace kembro::e2e {
namespace {

struct WatchedRun {
  bool started = false;
  std::optional<DWORD> exitCode;
  bool showedWindow = false;    // any window but the box below
  bool reachedSaveJob = false;  // the box "The window of Opera is not found!" came (and was closed)
};

bool IsBrowserNotFoundBox(HWND window) {
  return ClassName(window) == "#32770" && WindowText(window) == "Kembro Error" &&
         WindowText(GetDlgItem(window, 0xFFFF)) == "The window of Opera is not found!";
}

// Runs Kembro from its folder with `arguments` and watches, until it ends, whether it ever
// shows a window; the save job's box for the missing browser window is closed with OK.
WatchedRun RunWatched(const ProgramFolder& folder, const std::string& arguments) {
  WatchedRun run;
  auto kembro = Process::Start("\"" + folder.exe() + "\" " + arguments, folder.path());
  if (!kembro) return run;
  run.started = true;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kBoundMs) {
    for (HWND window : TopLevelWindows(kembro->id())) {
      if (IsBrowserNotFoundBox(window)) {
        run.reachedSaveJob = true;
        PressButton(window, IDOK);
      } else {
        run.showedWindow = true;
      }
    }
    if (auto code = kembro->WaitExit(20)) {
      run.exitCode = code;
      break;
    }
  }
  return run;
}

std::string ExpandedEnvironment(const std::string& text) {
  char out[MAX_PATH * 2];
  const DWORD n = ExpandEnvironmentStringsA(text.c_str(), out, sizeof(out));
  return n > 0 && n <= sizeof(out) ? std::string(out) : std::string();
}

// A plain string value of the user's shell folders, less one trailing backslash; "" otherwise.
std::string ShellFolder(const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                    KEY_READ, &opened) != ERROR_SUCCESS) {
    return "";
  }
  const ScopedKey key(opened);
  char value[MAX_PATH * 2] = {};
  DWORD size = sizeof(value) - 1;  // room for a NUL that the stored value may lack
  DWORD type = 0;
  if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return "";
  }
  std::string folder(value);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Removes a folder made by a test, with the empty parents it made below `stopAt`.
void RemoveEmptyFolders(std::string folder, const std::string& stopAt) {
  while (folder.size() > stopAt.size() && RemoveDirectoryA(folder.c_str())) {
    folder = folder.substr(0, folder.find_last_of('\\'));
  }
}

TEST(UsageArguments, OnlyTheExactOneArgumentShowsTheBox) {
  int index = 0;
  for (const char* arguments : {"--HELP", "--help /format=html", "/? x", "-help"}) {
    SCOPED_TRACE(arguments);
    ProgramFolder folder("usage-not-" + std::to_string(index++));
    const WatchedRun run = RunWatched(folder, arguments);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.exitCode.has_value()) << "did not end";
    EXPECT_FALSE(run.showedWindow);
    EXPECT_TRUE(run.reachedSaveJob);
  }
}

struct ConverterCase {
  const char* format;
  const char* converter;
};

class MissingConverter : public testing::TestWithParam<ConverterCase> {};

TEST_P(MissingConverter, IsReportedWithItsFullPathAndEndsTheProgram) {
  ProgramFolder folder(std::string("converter-") + GetParam().format);
  auto kembro = Process::Start("\"" + folder.exe() + "\" /format=" + GetParam().format + " /method=quick",
                               folder.path());
  ASSERT_TRUE(kembro.has_value());
  ExpectStopWithFailure(*kembro, "Converter \"" + folder.path() + GetParam().converter + "\" not found!",
                        kBoundMs);
}

TEST_P(MissingConverter, IsNotReportedWhenTheConverterIsThere) {
  ProgramFolder folder(std::string("converter-present-") + GetParam().format);
  ASSERT_TRUE(folder.Write(GetParam().converter, "stand-in"));
  const WatchedRun run = RunWatched(folder, std::string("/format=") + GetParam().format);
  EXPECT_TRUE(run.exitCode.has_value());
  EXPECT_FALSE(run.showedWindow);
  EXPECT_TRUE(run.reachedSaveJob);
}

INSTANTIATE_TEST_SUITE_P(Formats, MissingConverter,
                         testing::Values(ConverterCase{"chm", "hhc.exe"}, ConverterCase{"pdb", "isiloxc.exe"}),
                         [](const auto& param) { return std::string(param.param.format); });

TEST(SingleInstance, ASecondMethodAllEndsBeforeReadingItsSettings) {
  ProgramFolder folder("guard");
  ASSERT_TRUE(folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=Pages\r\n"));
  ScopedHandle guard(CreateMutexA(nullptr, TRUE, "JustOne_Kembro"));
  ASSERT_TRUE(guard.valid());

  const WatchedRun all = RunWatched(folder, "/format=mht /method=all");
  EXPECT_TRUE(all.exitCode.has_value());
  EXPECT_FALSE(all.showedWindow);
  EXPECT_FALSE(all.reachedSaveJob);
  EXPECT_FALSE(folder.Exists("Pages")) << "settings were read";

  const WatchedRun quick = RunWatched(folder, "/format=mht /method=quick");
  EXPECT_TRUE(quick.exitCode.has_value());
  EXPECT_TRUE(quick.reachedSaveJob);
  EXPECT_TRUE(folder.Exists("Pages")) << "method quick must not be stopped by the guard";
  ReleaseMutex(guard.get());
}

TEST(SingleInstance, MethodAllGoesOnWhenNoOtherInstanceRuns) {
  ProgramFolder folder("guard-free");
  ASSERT_TRUE(folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=Pages\r\n"));
  const WatchedRun all = RunWatched(folder, "/format=mht /method=all");
  EXPECT_TRUE(all.exitCode.has_value());
  EXPECT_TRUE(folder.Exists("Pages"));
}

TEST(QuickSaveFolder, IsCreatedWhereItsSettingPointsWithAllParents) {
  const std::string profile = ExpandedEnvironment("%USERPROFILE%");
  const std::string documents = ShellFolder("Personal");
  ASSERT_FALSE(profile.empty());
  ASSERT_FALSE(documents.empty());
  const struct {
    std::string setting;
    std::string expected;  // empty: inside the program folder, see below
    std::string stopAt;
  } cases[] = {
      {"Pages\\new\\deep", "", ""},
      {"%USERPROFILE%\\Kembro pages\\deep", profile + "\\Kembro pages\\deep", profile},
      {"%MyDocuments%\\Saved pages\\deep", documents + "\\Saved pages\\deep", documents},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    ProgramFolder folder("quick-save-" + std::to_string(index++));
    const std::string expected = c.expected.empty() ? folder.path() + c.setting : c.expected;
    RemoveEmptyFolders(expected, c.stopAt.empty() ? folder.path() : c.stopAt);
    ASSERT_FALSE(IsFolder(expected));
    ASSERT_TRUE(folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=" + c.setting + "\r\n"));
    const WatchedRun run = RunWatched(folder, "/format=html /method=quick");
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.exitCode.has_value());
    EXPECT_TRUE(IsFolder(expected)) << expected;
    if (!c.stopAt.empty()) RemoveEmptyFolders(expected, c.stopAt);
  }
}

TEST(PageFile, LosesItsFirstSettingsCommentOnly) {
  ProgramFolder folder("page-file");
  const std::string page =
      "<html><head><!-- Kembro settings /method=folder --><title>T</title></head>"
      "<body><!-- Kembro settings /method=quick --></body></html>";
  ASSERT_TRUE(folder.Write("page.tmp", page));
  const WatchedRun run = RunWatched(folder, "\"" + folder.path() + "page.tmp\"");
  EXPECT_TRUE(run.exitCode.has_value());
  const auto after = folder.Read("page.tmp");
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(*after,
            "<html><head><title>T</title></head>"
            "<body><!-- Kembro settings /method=quick --></body></html>");
}

TEST(PageFile, WithoutTheCommentEndStaysByteForByte) {
  ProgramFolder folder("page-file-open");
  const std::string page = "<html><!-- Kembro settings /method=folder, never closed\r\n</html>\r\n";
  ASSERT_TRUE(folder.Write("page.tmp", page));
  const WatchedRun run = RunWatched(folder, "\"" + folder.path() + "page.tmp\"");
  EXPECT_TRUE(run.exitCode.has_value());
  EXPECT_EQ(folder.Read("page.tmp"), page);
}

}  // namespace
}  // namespace kembro::e2e
