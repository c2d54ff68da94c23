// The intake's Windows shells: the system's URL unescaping and UTF-8 conversion, the named
// mutex, and the whole intake over real files, settings and environment.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/intake.h"
#include "app/intake_host_win32.h"
#include "app/single_instance_win32.h"
#include "platform/file_helpers.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/profile_win32.h"
#include "platform/win32/text_win32.h"

namespace kembro {
namespace {

struct UnescapeCase {
  const char* name;
  std::string text;
  std::string unescaped;
};

TEST(UnescapeUrl, EscapesBecomeBytesUpToTheFirstQuestionMarkOrHash) {
  const UnescapeCase cases[] = {
      {"blanks", "data:text/kembro;charset=UTF-8,/format=mht%20/method=quick",
       "data:text/kembro;charset=UTF-8,/format=mht /method=quick"},
      {"after ? nothing changes", "/url=''http://h/p%20q?a=%20b''%20", "/url=''http://h/p q?a=%20b''%20"},
      {"after # nothing changes", "/text=a%20#b%20", "/text=a #b%20"},
      {"an escaped ? does not stop it", "a%3Fb%20?c%20", "a?b ?c%20"},
      {"UTF-8 bytes are not converted", "%C3%A9", "\xC3\xA9"},
      {"broken escapes stay", "%zz%2", "%zz%2"},
      {"an escaped NUL ends the text", "ab%00cd", "ab"},
      {"lower-case hex", "%2f%5c", "/\\"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnescapeUrl(c.text), c.unescaped);
  }
}

TEST(UnescapeUrl, TakesALongTextWhole) {
  const std::string head = "data:text/kembro;charset=UTF-8,/format=mht%20/text=''";
  const std::string body(6000, 'x');
  const std::string unescaped = UnescapeUrl(head + body + "%20end''");
  EXPECT_EQ(unescaped, "data:text/kembro;charset=UTF-8,/format=mht /text=''" + body + " end''");
  EXPECT_EQ(UnescapeUrl(std::string(4095, 'a') + "%41"), std::string(4095, 'a') + "A");
}

TEST(Utf8ToAnsi, ConvertsIntoTheAnsiCodePage) {
  EXPECT_EQ(Utf8ToAnsi("/method=folder"), "/method=folder");
  EXPECT_EQ(Utf8ToAnsi(""), "");
  if (GetACP() == 1252) {
    EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x80\x9C"), "caf\xE9 \x93");
  } else if (GetACP() == 1251) {
    EXPECT_EQ(Utf8ToAnsi("\xD0\x9F\xD1\x80\xD0\xB8"), "\xCF\xF0\xE8");
  }
}

DWORD WINAPI TakeGuardOnAnotherThread(void* result) {
  SingleInstanceGuard guard;
  *static_cast<bool*>(result) = guard.Take();
  return 0;
}

// The guard as another instance sees it: a thread of its own, since a mutex may be taken
// again by the thread that owns it.
bool OtherInstanceGetsTheGuard() {
  bool taken = false;
  ScopedHandle thread(CreateThread(nullptr, 0, TakeGuardOnAnotherThread, &taken, 0, nullptr));
  EXPECT_TRUE(thread.valid());
  WaitForSingleObject(thread.get(), INFINITE);
  return taken;
}

TEST(SingleInstanceGuard, OneOwnerAtATimeWithoutWaiting) {
  {
    SingleInstanceGuard guard;
    ASSERT_TRUE(guard.Take());
    EXPECT_TRUE(guard.Take());  // taking it again changes nothing
    const DWORD start = GetTickCount();
    EXPECT_FALSE(OtherInstanceGetsTheGuard());
    EXPECT_LT(GetTickCount() - start, 1000u);  // a zero wait, no blocking
  }
  EXPECT_TRUE(OtherInstanceGetsTheGuard());  // released with its owner
}

// A program folder of its own in the temporary folder, removed afterwards.
class IntakeOnWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    static unsigned counter = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    root_ = std::string(temp) + "kembro-intake-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "\\";
    programFolder_ = root_ + "Program Files\\Kembro\\";
    ASSERT_TRUE(CreateFolderTree(fs_, programFolder_));
    ASSERT_TRUE(fs_.WriteWhole(programFolder_ + "Kembro.exe", "MZ"));
  }
  void TearDown() override { RemoveTree(root_); }

  void RemoveTree(const std::string& folder) {
    if (const auto entries = fs_.List(folder)) {
      for (const auto& entry : *entries) {
        if (entry.isFolder) {
          RemoveTree(folder + entry.name + "\\");
        } else {
          fs_.Delete(folder + entry.name);
        }
      }
    }
    fs_.RemoveFolder(folder);
  }

  Intake Start(const std::vector<std::string>& arguments) {
    StartFacts facts;
    facts.programPath = programFolder_ + "Kembro.exe";
    facts.argumentCount = static_cast<int>(arguments.size());
    if (arguments.size() == 1) facts.argument = arguments[0];
    facts.commandLine = "\"" + facts.programPath + "\"";
    for (const auto& a : arguments) facts.commandLine += " " + a;
    Win32Profile profile(programFolder_ + "Kembro.ini");
    Win32Environment environment;
    Win32IntakeHost host;
    return RunIntake(facts, fs_, profile, environment, host);
  }

  Win32FileSystem fs_;
  std::string root_;
  std::string programFolder_;
};

TEST_F(IntakeOnWindowsTest, PageFileCommentIsTakenOutOnDisk) {
  const std::string page = root_ + "opera 1.tmp";
  ASSERT_TRUE(fs_.WriteWhole(page, "<html><!-- Kembro settings /method=folder /text=''T'' --><b></b></html>"));
  const Intake intake = Start({page});
  EXPECT_EQ(intake.request.source, RequestSource::PageFile);
  EXPECT_EQ(intake.request.format, "phf");
  EXPECT_EQ(intake.request.method, "folder");
  EXPECT_EQ(intake.request.text, "T");
  EXPECT_EQ(fs_.ReadWhole(page), "<html><b></b></html>");
  EXPECT_FALSE(fs_.Exists(page + ".~tmp"));
}

TEST_F(IntakeOnWindowsTest, PageFileWithoutClosingMarkerKeepsEveryByte) {
  const std::string page = root_ + "opera 2.tmp";
  const std::string content = std::string("<html>\0\xFF", 8) + "<!-- Kembro settings /method=folder\r\n";
  ASSERT_TRUE(fs_.WriteWhole(page, content));
  // The file stays writable: a read-only one would hide a wrong rewrite.
  const Intake intake = Start({page});
  EXPECT_EQ(intake.request.format, "phf");
  EXPECT_EQ(fs_.ReadWhole(page), content);
  EXPECT_FALSE(fs_.Exists(page + ".~tmp"));
}

TEST_F(IntakeOnWindowsTest, SettingsCreateTheQuickSaveFolderWithItsParents) {
  SetEnvironmentVariableA("KEMBRO_TEST_ROOT", root_.c_str());
  ASSERT_TRUE(WritePrivateProfileStringA("Main", "QuickSaveDir", "%KEMBRO_TEST_ROOT%Saved\\Pages",
                                         (programFolder_ + "Kembro.ini").c_str()));
  const Intake intake = Start({"/format=mht", "/method=quick"});
  SetEnvironmentVariableA("KEMBRO_TEST_ROOT", nullptr);
  EXPECT_EQ(intake.next, IntakeNext::SaveJob);
  EXPECT_EQ(intake.settings.QuickSaveFolder, root_ + "Saved\\Pages");
  EXPECT_TRUE(fs_.IsFolder(root_ + "Saved\\Pages"));
  EXPECT_FALSE(fs_.Exists(root_ + "Saved\\Pages\\_Images"));
}

TEST_F(IntakeOnWindowsTest, RelativeQuickSaveFolderIsInsideTheProgramFolder) {
  ASSERT_TRUE(WritePrivateProfileStringA("Main", "QuickSaveDir", "Pages", (programFolder_ + "Kembro.ini").c_str()));
  const Intake intake = Start({"/format=mht"});
  EXPECT_EQ(intake.settings.QuickSaveFolder, programFolder_ + "Pages");
  EXPECT_TRUE(fs_.IsFolder(programFolder_ + "Pages"));
}

TEST_F(IntakeOnWindowsTest, ConverterIsLookedForInTheProgramFolder) {
  Intake intake = Start({"/format=pdb"});
  EXPECT_EQ(intake.next, IntakeNext::ConverterMissing);
  EXPECT_EQ(intake.message, "Converter \"" + programFolder_ + "isiloxc.exe\" not found!");

  ASSERT_TRUE(fs_.WriteWhole(programFolder_ + "isiloxc.exe", ""));
  intake = Start({"/format=pdb"});
  EXPECT_EQ(intake.next, IntakeNext::SaveJob);
  EXPECT_EQ(intake.request.format, "html");
  EXPECT_EQ(intake.request.method, "quick");
}

TEST_F(IntakeOnWindowsTest, DataAddressThroughTheSystemsUnescaping) {
  const Intake intake = Start({"data:text/kembro;charset=UTF-8,/format=mht%20/method=folder%20/url=''http://h/?q=%20''"});
  EXPECT_EQ(intake.request.source, RequestSource::DataAddress);
  EXPECT_EQ(intake.request.format, "mht");
  EXPECT_EQ(intake.request.method, "folder");
  EXPECT_EQ(intake.request.url, "http://h/?q=%20");
}

}  // namespace
}  // namespace kembro
