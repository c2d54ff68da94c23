#include "app/settings.h"

#include <gtest/gtest.h>

#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_profile.h"

namespace kembro {
namespace {

const std::string kProgramFolder = "C:\\Kembro\\";

class SettingsTest : public testing::Test {
 protected:
  SettingsTest() {
    env.SetVariable("USERPROFILE", "C:\\Users\\Ann");
    env.SetShellFolders({"C:\\Users\\Ann\\Desktop", "C:\\Users\\Ann\\Documents\\"});
  }
  Settings Read(const std::string& ini) {
    MemoryProfile profile(ini);
    return ReadSettings(profile, kProgramFolder, env);
  }
  MemoryEnvironment env;
};

TEST_F(SettingsTest, NoFileGivesEveryDefault) {
  MemoryProfile profile;
  const Settings s = ReadSettings(profile, kProgramFolder, env);
  EXPECT_EQ(s.QuickSaveDir, kProgramFolder);
  EXPECT_EQ(s.QuickSaveFolder, kProgramFolder);
  EXPECT_EQ(s.QuickSaveImgDir, "C:\\Kembro\\_Images");
  EXPECT_EQ(s.ImageFolder, "C:\\Kembro\\_Images");
  EXPECT_EQ(s.OperaVersion, 9);
  EXPECT_FALSE(s.Description);
  EXPECT_FALSE(s.ReverseOrder);
  EXPECT_TRUE(s.History);
  EXPECT_TRUE(s.English);
  EXPECT_EQ(s.TimeOut, 4);
  EXPECT_TRUE(s.CheckParent);
  EXPECT_EQ(s.ChmOptions, "262432,,1056828,[10,10,810,610],,,,1,,,0");
  EXPECT_EQ(s.IsiloOptions, "<LinkOptions><FollowOffsite value=\"no\"/></LinkOptions>");
  EXPECT_EQ(s.Left, 497);
  EXPECT_EQ(s.Top, 387);
  EXPECT_FALSE(profile.Text().has_value());  // reading never creates the file
}

TEST_F(SettingsTest, EveryKeyIsReadFromItsSection) {
  const Settings s = Read(
      "[Main]\r\nQuickSaveDir=D:\\Q\r\nQuickSaveImgDir=D:\\I\r\nOperaVersion=8\r\nDescription=1\r\n"
      "ReverseOrder=1\r\nHistory=0\r\nEnglish=0\r\nTimeOut=10\r\nCheckParent=0\r\nChmOptions=a,b\r\n"
      "IsiloOptions=<x/>\r\n[Position]\r\nLeft=-20\r\nTop=5\r\n");
  EXPECT_EQ(s.QuickSaveFolder, "D:\\Q");
  EXPECT_EQ(s.ImageFolder, "D:\\I");
  EXPECT_EQ(s.OperaVersion, 8);
  EXPECT_TRUE(s.Description);
  EXPECT_TRUE(s.ReverseOrder);
  EXPECT_FALSE(s.History);
  EXPECT_FALSE(s.English);
  EXPECT_EQ(s.TimeOut, 10);
  EXPECT_FALSE(s.CheckParent);
  EXPECT_EQ(s.ChmOptions, "a,b");
  EXPECT_EQ(s.IsiloOptions, "<x/>");
  EXPECT_EQ(s.Left, -20);
  EXPECT_EQ(s.Top, 5);
}

TEST_F(SettingsTest, PositionKeysInMainDoNotCount) {
  const Settings s = Read("[Main]\r\nLeft=1\r\nTop=2\r\n[Position]\r\nTimeOut=9\r\n");
  EXPECT_EQ(s.Left, 497);
  EXPECT_EQ(s.Top, 387);
  EXPECT_EQ(s.TimeOut, 4);
}

struct FolderCase {
  const char* name;
  std::string ini;
  std::string quickSaveFolder;
  std::string imageFolder;
};

TEST_F(SettingsTest, FolderKeysAreExpanded) {
  const FolderCase cases[] = {
      {"relative quick-save folder", "[Main]\r\nQuickSaveDir=Pages\r\n", "C:\\Kembro\\Pages", "C:\\Kembro\\Pages\\_Images"},
      {"environment variable", "[Main]\r\nQuickSaveDir=%USERPROFILE%\\Pages\r\n", "C:\\Users\\Ann\\Pages",
       "C:\\Users\\Ann\\Pages\\_Images"},
      {"documents placeholder", "[Main]\r\nQuickSaveDir=%MyDocuments%\\Saved pages\r\n",
       "C:\\Users\\Ann\\Documents\\Saved pages", "C:\\Users\\Ann\\Documents\\Saved pages\\_Images"},
      {"quick-save folder with trailing backslash", "[Main]\r\nQuickSaveDir=D:\\Q\\\r\n", "D:\\Q\\", "D:\\Q\\_Images"},
      {"empty image folder falls back to the program folder", "[Main]\r\nQuickSaveDir=D:\\Q\r\nQuickSaveImgDir=\r\n",
       "D:\\Q", "C:\\Kembro\\"},
      {"blank quick-save folder falls back to the program folder", "[Main]\r\nQuickSaveDir=\"  \"\r\n", "C:\\Kembro\\",
       "C:\\Kembro\\_Images"},
      {"relative image folder is inside the program folder, not the quick-save folder",
       "[Main]\r\nQuickSaveDir=D:\\Q\r\nQuickSaveImgDir=Img\r\n", "D:\\Q", "C:\\Kembro\\Img"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings s = Read(c.ini);
    EXPECT_EQ(s.QuickSaveFolder, c.quickSaveFolder);
    EXPECT_EQ(s.ImageFolder, c.imageFolder);
  }
  EXPECT_EQ(Read("[Main]\r\nQuickSaveDir=Pages\r\n").QuickSaveDir, "Pages");
}

// "\\?\" and "\\.\" paths pass by the rules of Windows paths (and "\\.\" names devices): a
// folder key that leads there counts as not given.
TEST_F(SettingsTest, FolderKeysInADeviceNamespaceGiveTheirDefaults) {
  env.SetVariable("RAW", "\\\\?\\D:\\Raw");
  const FolderCase cases[] = {
      {"\\\\?\\ quick-save folder", "[Main]\r\nQuickSaveDir=\\\\?\\D:\\Q\r\n", "C:\\Kembro\\", "C:\\Kembro\\_Images"},
      {"\\\\.\\ quick-save folder", "[Main]\r\nQuickSaveDir=\\\\.\\D:\\Q\r\n", "C:\\Kembro\\", "C:\\Kembro\\_Images"},
      {"//?/ quick-save folder", "[Main]\r\nQuickSaveDir=//?/D:/Q\r\n", "C:\\Kembro\\", "C:\\Kembro\\_Images"},
      {"\\??\\ quick-save folder", "[Main]\r\nQuickSaveDir=\\??\\D:\\Q\r\n", "C:\\Kembro\\", "C:\\Kembro\\_Images"},
      {"a variable leading there", "[Main]\r\nQuickSaveDir=%RAW%\r\n", "C:\\Kembro\\", "C:\\Kembro\\_Images"},
      {"\\\\.\\ image folder: the quick-save folder's _Images",
       "[Main]\r\nQuickSaveDir=D:\\Q\r\nQuickSaveImgDir=\\\\.\\D:\\I\r\n", "D:\\Q", "D:\\Q\\_Images"},
      {"//./ image folder", "[Main]\r\nQuickSaveDir=D:\\Q\r\nQuickSaveImgDir=//./D:/I\r\n", "D:\\Q", "D:\\Q\\_Images"},
      {"a share stays", "[Main]\r\nQuickSaveDir=\\\\host\\share\\Q\r\n", "\\\\host\\share\\Q",
       "\\\\host\\share\\Q\\_Images"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings s = Read(c.ini);
    EXPECT_EQ(s.QuickSaveFolder, c.quickSaveFolder);
    EXPECT_EQ(s.ImageFolder, c.imageFolder);
  }
}

struct FlagCase {
  std::string value;
  bool history;
  int32_t timeOut;
};

TEST_F(SettingsTest, BooleansAndIntegersAsWindowsReadsThem) {
  const FlagCase cases[] = {
      {"1", true, 1},     {"0", false, 0},    {"2", true, 2},     {"yes", false, 0}, {"true", false, 0},
      {"-1", true, 4},   {"", true, 4},      {"12abc", true, 12}, {"0x10", true, 16}, {"\"0\"", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Settings s = Read("[Main]\r\nHistory=" + c.value + "\r\nTimeOut=" + c.value + "\r\n");
    EXPECT_EQ(s.History, c.history);
    EXPECT_EQ(s.TimeOut, c.timeOut);
  }
}

TEST_F(SettingsTest, TimeOutOutsideWhatMillisecondsHoldGivesTheDefault) {
  struct Case {
    std::string value;
    int32_t timeOut;
  };
  const Case cases[] = {
      {"0", 0},           {"1", 1},          {"-5", 4},          {"-1", 4},
      {"4294967", 4294967},  // 4294967000 ms still fit in 32 unsigned bits
      {"4294968", 4},        // would wrap to 704 ms
      {"2147483647", 4}, {"3000000000", 4},  // wraps to a negative number as read
      {"0xffffffff", 4},     // -1 as read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Read("[Main]\r\nTimeOut=" + c.value + "\r\n").TimeOut, c.timeOut);
  }
}

TEST_F(SettingsTest, PresentButEmptyTextsAreEmpty) {
  const Settings s = Read("[Main]\r\nChmOptions=\r\nIsiloOptions=\r\n");
  EXPECT_EQ(s.ChmOptions, "");
  EXPECT_EQ(s.IsiloOptions, "");
}

TEST(PrepareQuickSaveFolder, CreatesTheFolderWithItsParentsOnly) {
  MemoryFileSystem fs;
  Settings s;
  s.QuickSaveFolder = "C:\\a\\b\\c";
  s.ImageFolder = "C:\\a\\b\\c\\_Images";
  PrepareQuickSaveFolder(fs, s);
  EXPECT_TRUE(fs.IsFolder("C:\\a\\b\\c"));
  EXPECT_FALSE(fs.Exists("C:\\a\\b\\c\\_Images"));
  EXPECT_EQ(fs.Log(), (std::vector<std::string>{"mkdir C:\\a", "mkdir C:\\a\\b", "mkdir C:\\a\\b\\c"}));

  PrepareQuickSaveFolder(fs, s);  // an existing folder is left alone
  EXPECT_EQ(fs.Log().size(), 3u);
}

// A setting that expands to a path with a drive-like part inside it ("web:/x" is relative, so it
// lands below the program folder) or with ".." makes no folder off its path.
TEST(PrepareQuickSaveFolder, MakesNoFolderOffThePath) {
  struct Case {
    const char* folder;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"C:\\Kembro\\web:/x", {}},
      {"C:\\Kembro\\sand\\side\\..\\target", {"mkdir C:\\Kembro\\sand", "mkdir C:\\Kembro\\sand\\target"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\Kembro");
    Settings s;
    s.QuickSaveFolder = c.folder;
    PrepareQuickSaveFolder(fs, s);
    EXPECT_EQ(fs.Log(), c.log) << fs.Tree();
  }
}

TEST(PrepareQuickSaveFolder, AFailureIsNotReported) {
  MemoryFileSystem fs;
  fs.FailOnce(MemoryFileSystem::Op::CreateFolder, "C:\\a");
  Settings s;
  s.QuickSaveFolder = "C:\\a\\b";
  PrepareQuickSaveFolder(fs, s);
  EXPECT_FALSE(fs.IsFolder("C:\\a\\b"));
}

}  // namespace
}  // namespace kembro
