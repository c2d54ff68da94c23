#include "app/folder_setting.h"

#include <gtest/gtest.h>

#include "fakes/memory_environment.h"

namespace kembro {
namespace {

class ExpandFolderSettingTest : public testing::Test {
 protected:
  ExpandFolderSettingTest() {
    env.SetVariable("USERPROFILE", "C:\\Users\\Ann");
    env.SetVariable("EMPTY", "");
    env.SetVariable("REL", "sub");
    env.SetShellFolders({"C:\\Users\\Ann\\Desktop\\", "D:\\Docs"});
  }
  MemoryEnvironment env;
};

struct ExpandCase {
  const char* name;
  std::string value;
  std::string expanded;
};

TEST_F(ExpandFolderSettingTest, FourStepsInOrder) {
  const std::string base = "C:\\Kembro\\";
  const ExpandCase cases[] = {
      {"absolute path stays", "D:\\Saved", "D:\\Saved"},
      {"relative name goes into the base", "Pages", "C:\\Kembro\\Pages"},
      {"relative path with backslashes", "a\\b\\", "C:\\Kembro\\a\\b\\"},
      {"environment first; the result holds :\\", "%USERPROFILE%\\Pages", "C:\\Users\\Ann\\Pages"},
      {"variable names without regard to case", "%userprofile%\\Pages", "C:\\Users\\Ann\\Pages"},
      {"desktop less its trailing backslash", "%DesktopDir%\\Saved", "C:\\Users\\Ann\\Desktop\\Saved"},
      {"documents", "%MyDocuments%\\Saved pages", "D:\\Docs\\Saved pages"},
      {"only the first placeholder is replaced", "%MyDocuments%\\%MyDocuments%", "D:\\Docs\\%MyDocuments%"},
      {"placeholders are case-sensitive", "%mydocuments%\\x", "C:\\Kembro\\%mydocuments%\\x"},
      {"undefined variable stays and makes it relative", "%NOPE%\\x", "C:\\Kembro\\%NOPE%\\x"},
      {"relative after expansion", "%REL%\\x", "C:\\Kembro\\sub\\x"},
      {"empty value gives the base", "", "C:\\Kembro\\"},
      {"blank value gives the base", " \t ", "C:\\Kembro\\"},
      {"value that expands to blank gives the base", "%EMPTY%", "C:\\Kembro\\"},
      {"value is not trimmed", "  D:\\x  ", "  D:\\x  "},
      {"drive without backslash is relative", "D:x", "C:\\Kembro\\D:x"},
      {":\\ anywhere makes it absolute", "x:\\y", "x:\\y"},
      {"network path is absolute", "\\\\host\\share\\Pages", "\\\\host\\share\\Pages"},
      {"a single backslash is relative", "\\Pages", "C:\\Kembro\\\\Pages"},
      {"drive path with forward slashes is absolute", "Z:/data/x", "Z:/data/x"},
      {":/ further on is no drive path", "web:/x", "C:\\Kembro\\web:/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandFolderSetting(c.value, base, env), c.expanded);
  }
}

TEST_F(ExpandFolderSettingTest, APathOptionNeverLeadsIntoADeviceNamespace) {
  env.SetVariable("RAW", "\\\\?\\D:\\Raw");
  env.SetVariable("DEV", "//./nul");
  const std::string base = "C:\\Saved\\";
  EXPECT_EQ(ExpandPathOption("Pages", base, env), "C:\\Saved\\Pages");
  EXPECT_EQ(ExpandPathOption("D:\\web", base, env), "D:\\web");
  EXPECT_EQ(ExpandPathOption("%USERPROFILE%\\web", base, env), "C:\\Users\\Ann\\web");
  EXPECT_EQ(ExpandPathOption("%RAW%\\web", base, env), std::nullopt);
  EXPECT_EQ(ExpandPathOption("%DEV%", base, env), std::nullopt);
  EXPECT_EQ(ExpandPathOption("\\\\.\\D:\\web", base, env), std::nullopt);
}

TEST_F(ExpandFolderSettingTest, ANetworkBaseIsKeptAsItIs) {
  // A program run from a network folder: without a setting, its folder is the quick-save folder.
  EXPECT_EQ(ExpandFolderSetting("", "\\\\srv\\apps\\Kembro\\", env), "\\\\srv\\apps\\Kembro\\");
  EXPECT_EQ(ExpandFolderSetting("\\\\srv\\apps\\Kembro\\", "\\\\srv\\apps\\Kembro\\", env), "\\\\srv\\apps\\Kembro\\");
  EXPECT_EQ(ExpandFolderSetting("Pages", "\\\\srv\\apps\\Kembro\\", env), "\\\\srv\\apps\\Kembro\\Pages");
}

TEST_F(ExpandFolderSettingTest, BaseGetsABackslashOnlyWhenItLacksOne) {
  EXPECT_EQ(ExpandFolderSetting("Pages", "C:\\Q", env), "C:\\Q\\Pages");
  EXPECT_EQ(ExpandFolderSetting("", "C:\\Q", env), "C:\\Q");
}

TEST_F(ExpandFolderSettingTest, PlaceholdersWithEmptyShellFolders) {
  env.SetShellFolders({"", ""});
  EXPECT_EQ(ExpandFolderSetting("%MyDocuments%\\Saved", "C:\\K\\", env), "C:\\K\\\\Saved");
  EXPECT_EQ(ExpandFolderSetting("%DesktopDir%", "C:\\K\\", env), "C:\\K\\");
}

TEST_F(ExpandFolderSettingTest, ShellFolderTextIsInsertedAsItIs) {
  // Replacement happens after the environment step, so a value that looks like a variable
  // stays; a desktop value holding the documents placeholder is replaced in the next step.
  env.SetShellFolders({"C:\\%USERPROFILE%\\%MyDocuments%", "E:\\Docs\\"});
  EXPECT_EQ(ExpandFolderSetting("%DesktopDir%", "C:\\K\\", env), "C:\\%USERPROFILE%\\E:\\Docs");
}

}  // namespace
}  // namespace kembro
