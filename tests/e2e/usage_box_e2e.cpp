// Kembro.exe with "--help" or "/?" as its one argument shows the usage box and nothing else.
#include <gtest/gtest.h>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/system_texts.h"

namespace kembro::e2e {
namespace {

const char kUsageText[] =
    "Kembro for Opera Ver 2.4\r"
    "\r"
    "Kembro.exe /format=html /method=folder /url=''%U'' /path=''c:\\web'' /text=''%T''\r"
    "Kembro.exe /format=chm /method=quick /url=''%U'' /text=''%T''\r"
    "Kembro.exe /format=mht /method=all\r"
    "Kembro.exe /format=png /text=''%T''";

class UsageBox : public testing::TestWithParam<const char*> {};

TEST_P(UsageBox, ShowsTheTextWithAnInformationIconAndEndsOnOk) {
  ProgramFolder folder("usage");
  auto kembro = Process::Start("\"" + folder.exe() + "\" " + GetParam(), folder.path());
  ASSERT_TRUE(kembro.has_value());

  HWND box = WaitForWindow(kembro->id(), "#32770", "About", kBoundMs);
  ASSERT_NE(box, nullptr) << "no usage box";
  EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);  // a box without owner

  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_EQ(view.text, kUsageText);
  ASSERT_EQ(view.buttons.size(), 1u);
  EXPECT_EQ(view.buttons[0].first, IDOK);
  EXPECT_EQ(view.buttons[0].second, TheSystemTexts().boxOk.ansi) << "not the system's own OK button";
  EXPECT_EQ(view.icon, BoxIcon::Information) << ToString(view.icon);
  EXPECT_EQ(TopLevelWindows(kembro->id()).size(), 1u);  // nothing but the box

  EXPECT_TRUE(kembro->Running());
  ASSERT_TRUE(PressButton(box, IDOK));
  EXPECT_TRUE(kembro->WaitExit(kBoundMs).has_value()) << "still running after OK";
  EXPECT_TRUE(folder.Exists("Kembro.exe"));
  EXPECT_FALSE(folder.Exists("Kembro.ini"));  // reading settings never creates the file
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageBox, testing::Values("--help", "/?"),
                         [](const auto& param) { return std::string(param.index == 0 ? "DashDashHelp" : "SlashQuestion"); });

}  // namespace
}  // namespace kembro::e2e
