#include "ui/settings_window_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "fakes/memory_environment.h"
#include "fakes/memory_profile.h"

namespace kembro {
namespace {

const std::string kProgramFolder = "C:\\Kembro\\";

Settings Read(MemoryProfile& profile) {
  MemoryEnvironment environment;
  environment.SetShellFolders({"C:\\Users\\Ann\\Desktop", "C:\\Users\\Ann\\Documents"});
  return ReadSettings(profile, kProgramFolder, environment);
}

// Records every write, in order, and passes it on to a memory profile.
class RecordingProfile : public Profile {
 public:
  explicit RecordingProfile(MemoryProfile& inner) : inner_(inner) {}
  std::vector<std::string> writes;  // "Section/Key=value"

  std::string ReadText(const std::string& section, const std::string& key, const std::string& fallback) override {
    return inner_.ReadText(section, key, fallback);
  }
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) override {
    return inner_.ReadInteger(section, key, fallback);
  }
  bool WriteText(const std::string& section, const std::string& key, const std::string& value) override {
    writes.push_back(section + "/" + key + "=" + value);
    return inner_.WriteText(section, key, value);
  }

 private:
  MemoryProfile& inner_;
};

struct ShownCase {
  const char* name;
  const char* ini;
  SettingsWindowState expected;
};

SettingsWindowState State(std::string pages, std::string images, bool history, bool reverse, bool description,
                          bool operaNine, bool english, int32_t left = 497, int32_t top = 387) {
  return {std::move(pages), std::move(images), history, reverse, description, operaNine, english, left, top};
}

TEST(SettingsWindowShows, WhatTheSettingsFileHolds) {
  const ShownCase cases[] = {
      {"no file", nullptr, State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, false, false, true, true)},
      {"OperaVersion 10", "[Main]\r\nOperaVersion=10\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, false, false, true, true)},
      {"OperaVersion 9", "[Main]\r\nOperaVersion=9\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, false, false, true, true)},
      {"OperaVersion 8", "[Main]\r\nOperaVersion=8\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, false, false, false, true)},
      {"History off", "[Main]\r\nHistory=0\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", false, false, false, true, true)},
      {"ReverseOrder on", "[Main]\r\nReverseOrder=1\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, true, false, true, true)},
      {"Description on", "[Main]\r\nDescription=2\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, false, true, true, true)},
      {"English off", "[Main]\r\nEnglish=0\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, false, false, true, false)},
      {"folders expanded", "[Main]\r\nQuickSaveDir=%MyDocuments%\\Saved\r\nQuickSaveImgDir=Pictures\r\n",
       State("C:\\Users\\Ann\\Documents\\Saved", "C:\\Kembro\\Pictures", true, false, false, true, true)},
      {"position", "[Position]\r\nLeft=-20\r\nTop=5\r\n",
       State("C:\\Kembro\\", "C:\\Kembro\\_Images", true, false, false, true, true, -20, 5)},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryProfile profile = c.ini ? MemoryProfile(c.ini) : MemoryProfile();
    const SettingsWindowState shown = ShownState(Read(profile));
    EXPECT_EQ(shown.PagesFolder, c.expected.PagesFolder);
    EXPECT_EQ(shown.ImagesFolder, c.expected.ImagesFolder);
    EXPECT_TRUE(shown == c.expected);
    EXPECT_EQ(HistoryControlsEnabled(shown), c.expected.WriteHistory);
  }
}

struct StoreCase {
  const char* name;
  const char* ini;  // nullptr: no file
  void (*change)(SettingsWindowState&);
  std::vector<std::string> writes;
  const char* file;  // the file afterwards
};

TEST(SettingsWindowOk, WritesItsKeysInOrder) {
  const StoreCase cases[] = {
      {"no changes, no file", nullptr, [](SettingsWindowState&) {},
       {"Main/OperaVersion=9", "Main/History=1", "Main/English=1", "Main/Description=0", "Main/ReverseOrder=0",
        "Position/Left=497", "Position/Top=387"},
       "[Main]\r\nOperaVersion=9\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n"
       "[Position]\r\nLeft=497\r\nTop=387\r\n"},
      {"unexpanded folders stay as written",
       "[Main]\r\nQuickSaveDir=%MyDocuments%\\Saved\r\nQuickSaveImgDir=Pictures\r\nOperaVersion=10\r\nTimeOut=9\r\n",
       [](SettingsWindowState&) {},
       {"Main/OperaVersion=9", "Main/History=1", "Main/English=1", "Main/Description=0", "Main/ReverseOrder=0",
        "Position/Left=497", "Position/Top=387"},
       "[Main]\r\nQuickSaveDir=%MyDocuments%\\Saved\r\nQuickSaveImgDir=Pictures\r\nOperaVersion=9\r\nTimeOut=9\r\n"
       "History=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n[Position]\r\nLeft=497\r\nTop=387\r\n"},
      {"OperaVersion 8 stays 8", "[Main]\r\nOperaVersion=8\r\n", [](SettingsWindowState&) {},
       {"Main/OperaVersion=8", "Main/History=1", "Main/English=1", "Main/Description=0", "Main/ReverseOrder=0",
        "Position/Left=497", "Position/Top=387"},
       "[Main]\r\nOperaVersion=8\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n"
       "[Position]\r\nLeft=497\r\nTop=387\r\n"},
      {"a changed pages box", nullptr, [](SettingsWindowState& s) { s.PagesFolder = "D:\\Web"; },
       {"Main/QuickSaveDir=D:\\Web", "Main/OperaVersion=9", "Main/History=1", "Main/English=1",
        "Main/Description=0", "Main/ReverseOrder=0", "Position/Left=497", "Position/Top=387"},
       "[Main]\r\nQuickSaveDir=D:\\Web\r\nOperaVersion=9\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\n"
       "ReverseOrder=0\r\n[Position]\r\nLeft=497\r\nTop=387\r\n"},
      {"a box differing in case only, and one emptied", nullptr,
       [](SettingsWindowState& s) {
         s.PagesFolder = "c:\\kembro\\";
         s.ImagesFolder = "";
       },
       {"Main/QuickSaveDir=c:\\kembro\\", "Main/QuickSaveImgDir=", "Main/OperaVersion=9", "Main/History=1",
        "Main/English=1", "Main/Description=0", "Main/ReverseOrder=0", "Position/Left=497", "Position/Top=387"},
       "[Main]\r\nQuickSaveDir=c:\\kembro\\\r\nQuickSaveImgDir=\r\nOperaVersion=9\r\nHistory=1\r\nEnglish=1\r\n"
       "Description=0\r\nReverseOrder=0\r\n[Position]\r\nLeft=497\r\nTop=387\r\n"},
      {"every tick turned, the window moved, the disabled Reverse order still written",
       "[Main]\r\nReverseOrder=1\r\n",
       [](SettingsWindowState& s) {
         s.WriteHistory = false;
         s.OperaNine = false;
         s.English = false;
         s.WriteDescription = true;
         s.Left = 10;
         s.Top = -4;
       },
       {"Main/OperaVersion=8", "Main/History=0", "Main/English=0", "Main/Description=1", "Main/ReverseOrder=1",
        "Position/Left=10", "Position/Top=-4"},
       "[Main]\r\nReverseOrder=1\r\nOperaVersion=8\r\nHistory=0\r\nEnglish=0\r\nDescription=1\r\n"
       "[Position]\r\nLeft=10\r\nTop=-4\r\n"},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryProfile memory = c.ini ? MemoryProfile(c.ini) : MemoryProfile();
    const Settings settings = Read(memory);
    SettingsWindowState state = ShownState(settings);
    c.change(state);
    RecordingProfile recording(memory);
    StoreSettings(recording, settings, state);
    EXPECT_EQ(recording.writes, c.writes);
    ASSERT_TRUE(memory.Text().has_value());
    EXPECT_EQ(*memory.Text(), c.file);
  }
}

TEST(SettingsWindowOk, AFailedWriteDoesNotStopTheOthers) {
  MemoryProfile memory("[Main]\r\nHistory=0\r\n");
  const Settings settings = Read(memory);
  memory.FailWrites();
  RecordingProfile recording(memory);
  StoreSettings(recording, settings, ShownState(settings));
  EXPECT_EQ(recording.writes.size(), 7u);
  EXPECT_EQ(*memory.Text(), "[Main]\r\nHistory=0\r\n");
}

TEST(SettingsWindowKeys, EnterAndEscClickTheirButtonFromTheRightControls) {
  struct Case {
    std::optional<Control> focus;
    std::optional<Control> enter;
  };
  const Case cases[] = {
      {std::nullopt, Control::OkButton},
      {Control::OkButton, Control::OkButton},
      {Control::PagesFolderBox, Control::OkButton},
      {Control::ImagesFolderBox, Control::OkButton},
      {Control::CancelButton, std::nullopt},
      {Control::BrowsePagesButton, std::nullopt},
      {Control::BrowseImagesButton, std::nullopt},
      {Control::WriteHistoryBox, std::nullopt},
      {Control::ReverseOrderBox, std::nullopt},
      {Control::WriteDescriptionBox, std::nullopt},
      {Control::OperaNineBox, std::nullopt},
      {Control::EnglishBox, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus ? LayoutOf(*c.focus).name : "no control");
    EXPECT_EQ(ButtonForKey(WindowKey::Enter, c.focus), c.enter);
    EXPECT_EQ(ButtonForKey(WindowKey::Esc, c.focus), Control::CancelButton);
  }
}

TEST(SettingsWindowFolderBrowser, StartsAtTheBoxsFolder) {
  struct Case {
    const char* box;
    const char* start;
  };
  const Case cases[] = {
      {"C:\\Web\\Pages", "C:\\Web\\Pages"}, {"C:\\Web\\Pages\\", "C:\\Web\\Pages"}, {"C:\\", "C:\\"},
      {"C:", "C:\\"},                       {"d:\\", "d:\\"},                       {"C:\\Web\\\\", "C:\\Web\\"},
      {"", ""},                             {"\\", ""},                             {"1:", "1:"},
      {"\\\\server\\share\\", "\\\\server\\share"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrowseStartFolder(c.box), c.start) << c.box;
  }
}

TEST(SettingsWindowHistoryLink, OpensThePageInTheBoxsFolderAsTyped) {
  EXPECT_EQ(HistoryPagePath("C:\\Web"), "C:\\Web\\KembroHistory.html");
  EXPECT_EQ(HistoryPagePath("C:\\Web\\"), "C:\\Web\\KembroHistory.html");
  EXPECT_EQ(HistoryPagePath("%MyDocuments%\\Saved"), "%MyDocuments%\\Saved\\KembroHistory.html");
}

}  // namespace
}  // namespace kembro
