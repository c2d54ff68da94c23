// The intake's Windows shells: the named mutex, and the whole intake over real files,
// settings, environment and code page (the code page's own contract: platform/codepage_*).
#include <windows.h>

#include <gtest/gtest.h>

#include "app/intake.h"
#include "app/intake_host_win32.h"
#include "app/single_instance_win32.h"
#include "platform/file_helpers.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/profile_win32.h"
#include "platform/win32/codepage_win32.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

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
    ASSERT_TRUE(CreateFolderTree(fs_, programFolder_));
    ASSERT_TRUE(fs_.WriteWhole(programFolder_ + "Kembro.exe", "MZ"));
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
    Win32Codepage codepage;
    return RunIntake(facts, fs_, profile, environment, host, codepage);
  }

  Win32FileSystem fs_;
  const ScratchFolder scratch_{"intake"};
  const std::string root_ = scratch_.path();
  const std::string programFolder_ = root_ + "Program Files\\Kembro\\";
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

// The settings comment is UTF-8: full-width look-alikes of apostrophes, slash and "<" stay
// characters of a value and never become option syntax, in either code page.
TEST_F(IntakeOnWindowsTest, LookAlikesInThePageFileCommentAreNoOptionSyntax) {
  const std::string page = root_ + "opera 3.tmp";
  const std::string apostrophes = "\xEF\xBC\x87\xEF\xBC\x87";  // ＇＇
  ASSERT_TRUE(fs_.WriteWhole(page, "<p><!-- Kembro settings /path=" + apostrophes + "C:\\x y" + apostrophes +
                                       " \xEF\xBC\x8Fmethod=all /text=\xEF\xBC\x9C" "b -->"));
  const Intake intake = Start({page});
  // The plain form, up to the blank, "＇＇C:\\x": no folder a page may choose, so none.
  EXPECT_EQ(intake.request.path, "");
  EXPECT_EQ(intake.request.method, "simple");  // "／method=all" is no option
  EXPECT_EQ(intake.request.text, "\xEF\xBC\x9C" "b");
  EXPECT_NE(intake.next, IntakeNext::SecondInstance);
}

// The comment is the web page's own text: the Startup folder (through the real environment)
// and a format are not its to choose; its other options count.
TEST_F(IntakeOnWindowsTest, PageFileCommentChoosesNoFolderOutsideAndNoFormat) {
  const std::string page = root_ + "opera 4.tmp";
  ASSERT_TRUE(fs_.WriteWhole(page,
                             "<html><!-- Kembro settings /method=quick /path=''%APPDATA%\\Microsoft\\Windows\\Start "
                             "Menu\\Programs\\Startup'' /format=''png'' /text=''Welcome'' --><b></b></html>"));
  const Intake intake = Start({page});
  EXPECT_EQ(intake.next, IntakeNext::SaveJob);
  EXPECT_EQ(intake.request.source, RequestSource::PageFile);
  EXPECT_EQ(intake.request.path, "");
  EXPECT_EQ(intake.request.format, "phf");
  EXPECT_EQ(intake.request.method, "quick");
  EXPECT_EQ(intake.request.text, "Welcome");
  EXPECT_EQ(fs_.ReadWhole(page), "<html><b></b></html>");
}

TEST_F(IntakeOnWindowsTest, QuickSaveFolderInADeviceNamespaceIsTheProgramFolder) {
  for (const std::string prefix : {"\\\\?\\", "\\\\.\\", "//?/"}) {
    SCOPED_TRACE(prefix);
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "QuickSaveDir", (prefix + root_ + "Raw").c_str(),
                                           (programFolder_ + "Kembro.ini").c_str()));
    const Intake intake = Start({"/format=mht", "/method=quick"});
    EXPECT_EQ(intake.settings.QuickSaveFolder, programFolder_);
    EXPECT_EQ(intake.settings.ImageFolder, programFolder_ + "_Images");
    EXPECT_FALSE(fs_.Exists(root_ + "Raw"));
  }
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
