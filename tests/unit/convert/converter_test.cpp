#include "convert/converter.h"

#include <gtest/gtest.h>

#include <string>

namespace kembro {
namespace {

TEST(FindConverter, KnowsExactlyTheTwoConverters) {
  const ConverterInfo* help = FindConverter("hhc.exe");
  ASSERT_NE(help, nullptr);
  EXPECT_STREQ(help->projectFileName, "default.hhp");
  EXPECT_STREQ(help->extension, ".chm");
  EXPECT_TRUE(help->preparesPages);
  const ConverterInfo* isilo = FindConverter("isiloxc.exe");
  ASSERT_NE(isilo, nullptr);
  EXPECT_STREQ(isilo->projectFileName, "isiloxc.ixl");
  EXPECT_STREQ(isilo->extension, ".pdb");
  EXPECT_FALSE(isilo->preparesPages);
  for (const char* other : {"", "HHC.EXE", "hhc", "isiloxc.exe ", "iSiloXC.exe"}) {
    EXPECT_EQ(FindConverter(other), nullptr) << other;
  }
}

TEST(OutputBaseName, MethodAllThenTextNameThenTitle) {
  struct Case {
    const char* name;
    bool methodAll;
    std::string pageName;
    std::string textName;
    std::string title;
    std::string expected;
  };
  const Case cases[] = {
      {"method all takes the dialog's name less its extension", true, "page.html", "Report", "Title", "page"},
      {"method all with a name that is only an extension", true, ".html", "Report", "Title", ""},
      {"method all keeps inner dots", true, "a.b.htm", "", "Title", "a.b"},
      {"text name wins over the title", false, "page.html", "Report", "Title", "Report"},
      {"title made safe", false, "page.html", "", "Say \"Hi\": a/b", "Say _Hi_ a_b"},
      {"title that sanitizes to nothing", false, "page.html", "", "...", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutputBaseName(c.methodAll, c.pageName, c.textName, c.title), c.expected);
  }
}

TEST(HelpCompilerTitle, TurnsEveryDoubleQuoteIntoAnApostrophe) {
  EXPECT_EQ(HelpCompilerTitle("Say \"Hi\""), "Say 'Hi'");
  EXPECT_EQ(HelpCompilerTitle("\"\"x'"), "''x'");
  EXPECT_EQ(HelpCompilerTitle("plain"), "plain");
}

TEST(ConverterCommandLine, QuotesTheConverterAndAppendsTheArguments) {
  EXPECT_EQ(ConverterCommandLine("C:\\Program Files\\Kembro\\", "hhc.exe", " \"C:\\web\\_temp_\\default.hhp\""),
            "\"C:\\Program Files\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\"");
  EXPECT_EQ(ConverterCommandLine("C:\\K", "isiloxc.exe", " -x \"C:\\w\\_temp_\\isiloxc.ixl\""),
            "\"C:\\K\\isiloxc.exe\" -x \"C:\\w\\_temp_\\isiloxc.ixl\"");
}

}  // namespace
}  // namespace kembro
