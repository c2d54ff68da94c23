// The sample Kembro.ini that the release zip ships (docs/Kembro.ini), read back through the
// system's profile functions exactly as Kembro reads its settings: every value it holds is the
// default, so a user who copies it unchanged gets the program's behaviour without a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/settings.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/profile_win32.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

// The sample in the source tree, through Wine's drive Z: (the Unix root).
std::string SamplePath() {
  std::string path = __FILE__;  // <root>/tests/unit/app/sample_settings_win32_test.cpp
  for (int up = 0; up < 4; ++up) path.erase(path.find_last_of("/\\"));
  path += "/docs/Kembro.ini";
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path[0] == '\\' ? "Z:" + path : path;
}

// A program folder of its own (the system caches profile files by name) holding a copy of
// the sample, or no settings file at all.
class ProgramFolder {
 public:
  explicit ProgramFolder(const char* tag) : scratch_(std::string("sample-") + tag) {}
  const std::string& folder() const { return scratch_.path(); }
  std::string ini() const { return folder() + "Kembro.ini"; }

 private:
  const ScratchFolder scratch_;
};

// Every key of the two sections, as the profile functions list them (comment lines, which
// begin with ";", left out).
std::set<std::string> KeysOf(const std::string& ini, const char* section) {
  std::string buffer(32768, '\0');
  const DWORD got = GetPrivateProfileStringA(section, nullptr, "", &buffer[0],
                                             static_cast<DWORD>(buffer.size()), ini.c_str());
  std::set<std::string> keys;
  for (size_t at = 0; at < got;) {
    const std::string key = buffer.c_str() + at;
    at += key.size() + 1;
    if (!key.empty() && key[0] != ';') keys.insert(key);
  }
  return keys;
}

class SampleSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = fs_.ReadWhole(SamplePath());
    ASSERT_TRUE(sample_.has_value()) << "cannot read " << SamplePath();
  }

  Win32FileSystem fs_;
  Win32Environment env_;
  std::optional<std::string> sample_;
};

TEST_F(SampleSettingsTest, ReadsAsTheDefaultsOfAMissingFile) {
  ProgramFolder withSample("with");
  ProgramFolder without("without");
  ASSERT_TRUE(fs_.WriteWhole(withSample.ini(), *sample_));
  Win32Profile sampleProfile(withSample.ini());
  Win32Profile missingProfile(without.ini());
  const Settings got = ReadSettings(sampleProfile, withSample.folder(), env_);
  const Settings missing = ReadSettings(missingProfile, without.folder(), env_);
  ASSERT_EQ(GetFileAttributesA(without.ini().c_str()), INVALID_FILE_ATTRIBUTES) << "reading made a file";
  EXPECT_EQ(missing.QuickSaveFolder, without.folder());
  EXPECT_EQ(missing.ImageFolder, without.folder() + "_Images");

  // The folders follow the program folder; the rest are the built-in defaults.
  EXPECT_EQ(got.QuickSaveDir, withSample.folder());
  EXPECT_EQ(got.QuickSaveFolder, withSample.folder());
  EXPECT_EQ(got.ImageFolder, withSample.folder() + "_Images");
  EXPECT_EQ(got.QuickSaveImgDir, got.ImageFolder);
  const Settings builtIn;
  EXPECT_EQ(got.OperaVersion, builtIn.OperaVersion);
  EXPECT_EQ(got.Description, builtIn.Description);
  EXPECT_EQ(got.ReverseOrder, builtIn.ReverseOrder);
  EXPECT_EQ(got.History, builtIn.History);
  EXPECT_EQ(got.English, builtIn.English);
  EXPECT_EQ(got.TimeOut, builtIn.TimeOut);
  EXPECT_EQ(got.CheckParent, builtIn.CheckParent);
  EXPECT_EQ(got.ChmOptions, kDefaultChmOptions);
  EXPECT_EQ(got.IsiloOptions, kDefaultIsiloOptions);
  EXPECT_EQ(got.Left, kDefaultLeft);
  EXPECT_EQ(got.Top, kDefaultTop);
}

TEST_F(SampleSettingsTest, NamesEveryKeyOfBothSections) {
  ProgramFolder program("keys");
  ASSERT_TRUE(fs_.WriteWhole(program.ini(), *sample_));
  // The two folder keys stay comments: their defaults follow the program folder and the
  // quick-save folder, which no written value does.
  const std::set<std::string> main = {"OperaVersion", "Description", "ReverseOrder", "History", "English",
                                      "TimeOut",      "CheckParent", "ChmOptions",   "IsiloOptions"};
  EXPECT_EQ(KeysOf(program.ini(), kMainSection), main);
  EXPECT_EQ(KeysOf(program.ini(), kPositionSection), (std::set<std::string>{"Left", "Top"}));
  for (const char* comment : {"\r\n;QuickSaveDir=\r\n", "\r\n;QuickSaveImgDir=\r\n"}) {
    EXPECT_NE(sample_->find(comment), std::string::npos) << comment;
  }
  // Notepad on every Windows version shows CR LF lines; the file is plain ASCII.
  for (size_t i = 0; i < sample_->size(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*sample_)[i]);
    ASSERT_TRUE(c < 0x80) << "byte " << i << " is not ASCII";
    if (c == '\n') {
      ASSERT_TRUE(i > 0 && (*sample_)[i - 1] == '\r') << "bare line feed at byte " << i;
    }
  }
}

}  // namespace
}  // namespace kembro
