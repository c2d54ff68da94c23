#include "convert/converter_project.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_codepage.h"

namespace kembro {
namespace {

const std::string kDefaultChm = "262432,,1056828,[10,10,810,610],,,,1,,,0";
const std::string kDefaultIsilo = "<LinkOptions><FollowOffsite value=\"no\"/></LinkOptions>";

std::string HelpHead(const std::string& document, const std::string& windowLine) {
  return "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=" + document +
         "\r\nDefault window=main\r\nDefault topic=index.htm\r\n[WINDOWS]\r\n" + windowLine + "\r\n[FILES]";
}

TEST(BuildHelpProject, ExactTextAndArguments) {
  struct Case {
    const char* name;
    std::string title;
    std::string options;
    std::string files;
    std::string expectedText;
  };
  const std::string files = "\r\nC:\\web\\_temp_\\index.htm\r\nC:\\web\\_temp_\\index_files\\a.gif";
  const Case cases[] = {
      {"page and image, default options", "My page", kDefaultChm, files,
       HelpHead("C:\\web\\Page.chm", "main=\"My page\",,,\"index.htm\",,,,,," + kDefaultChm) + files},
      {"no files: ends with [FILES]", "My page", kDefaultChm, "",
       HelpHead("C:\\web\\Page.chm", "main=\"My page\",,,\"index.htm\",,,,,," + kDefaultChm)},
      {"empty options end the window line with the six commas", "T", "", files,
       HelpHead("C:\\web\\Page.chm", "main=\"T\",,,\"index.htm\",,,,,,") + files},
      {"options inserted unchanged", "T", " odd , \"text\" ", "",
       HelpHead("C:\\web\\Page.chm", "main=\"T\",,,\"index.htm\",,,,,, odd , \"text\" ")},
      {"ampersand and brackets stay as they are", "Tom & Jerry <1>", kDefaultChm, "",
       HelpHead("C:\\web\\Page.chm", "main=\"Tom & Jerry <1>\",,,\"index.htm\",,,,,," + kDefaultChm)},
      {"CR and LF in the title become blanks", "a\r\nCompiled file=C:\\x.chm\rb\nc", "", "",
       HelpHead("C:\\web\\Page.chm", "main=\"a  Compiled file=C:\\x.chm b c\",,,\"index.htm\",,,,,,")},
      {"ANSI bytes pass through", "\xCF\xF0\xE8\xE2\xE5\xF2", "", "",
       HelpHead("C:\\web\\Page.chm", "main=\"\xCF\xF0\xE8\xE2\xE5\xF2\",,,\"index.htm\",,,,,,")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConverterProject p = BuildHelpProject("C:\\web\\_temp_", "C:\\web\\Page.chm", c.title, c.options, c.files);
    EXPECT_EQ(p.projectPath, "C:\\web\\_temp_\\default.hhp");
    EXPECT_EQ(p.projectText, c.expectedText);
    EXPECT_EQ(p.argumentText, " \"C:\\web\\_temp_\\default.hhp\"");
  }
}

std::string IsiloText(const std::string& source, const std::string& title, const std::string& document,
                      const std::string& options) {
  return "<?xml version=\"1.0\"?>\r\n<iSiloXDocumentList>\r\n<iSiloXDocument>\r\n<Source>\r\n<Sources>\r\n<Path>" +
         source + "</Path>\r\n</Sources>\r\n</Source>\r\n<Destination>\r\n<Title>" + title +
         "</Title>\r\n<Files>\r\n<Path>" + document + "</Path>\r\n</Files>\r\n</Destination>\r\n" + options +
         "\r\n</iSiloXDocument>\r\n</iSiloXDocumentList>";
}

TEST(BuildIsiloList, ExactTextAndArguments) {
  struct Case {
    const char* name;
    std::string staging;
    std::string document;
    std::string title;
    std::string options;
    std::string expectedText;
  };
  const Case cases[] = {
      {"plain", "C:\\web\\_temp_", "C:\\web\\Page.pdb", "My page", kDefaultIsilo,
       IsiloText("C:\\web\\_temp_\\index.htm", "My page", "C:\\web\\Page.pdb", kDefaultIsilo)},
      {"ampersand in the title", "C:\\web\\_temp_", "C:\\web\\Page.pdb", "Tom & Jerry", kDefaultIsilo,
       IsiloText("C:\\web\\_temp_\\index.htm", "Tom &amp; Jerry", "C:\\web\\Page.pdb", kDefaultIsilo)},
      {"brackets and quotes", "C:\\web\\_temp_", "C:\\web\\Page.pdb", "<b>\"Hi\" 'x'</b>", kDefaultIsilo,
       IsiloText("C:\\web\\_temp_\\index.htm", "&lt;b&gt;\"Hi\" 'x'&lt;/b&gt;", "C:\\web\\Page.pdb", kDefaultIsilo)},
      {"paths are escaped too", "C:\\A&B <1>\\_temp_", "C:\\A&B <1>\\Page.pdb", "T", kDefaultIsilo,
       IsiloText("C:\\A&amp;B &lt;1&gt;\\_temp_\\index.htm", "T", "C:\\A&amp;B &lt;1&gt;\\Page.pdb", kDefaultIsilo)},
      {"an entity already written is escaped again", "C:\\w\\_temp_", "C:\\w\\P.pdb", "&amp;", kDefaultIsilo,
       IsiloText("C:\\w\\_temp_\\index.htm", "&amp;amp;", "C:\\w\\P.pdb", kDefaultIsilo)},
      {"empty options: an empty line", "C:\\w\\_temp_", "C:\\w\\P.pdb", "T", "",
       IsiloText("C:\\w\\_temp_\\index.htm", "T", "C:\\w\\P.pdb", "")},
      {"options are markup, inserted unchanged", "C:\\w\\_temp_", "C:\\w\\P.pdb", "T", "<A x=\"&amp;\"/>",
       IsiloText("C:\\w\\_temp_\\index.htm", "T", "C:\\w\\P.pdb", "<A x=\"&amp;\"/>")},
      {"CR LF and other control bytes as blanks, tab kept", "C:\\w\\_temp_", "C:\\w\\P.pdb", "a\r\nb\x01\tc",
       kDefaultIsilo, IsiloText("C:\\w\\_temp_\\index.htm", "a  b \tc", "C:\\w\\P.pdb", kDefaultIsilo)},
      {"Cyrillic as character references", "C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\_temp_",
       "C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\P.pdb",
       "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82 \xD0\x81\xD1\x91", kDefaultIsilo,
       IsiloText("C:\\&#1055;&#1072;&#1087;&#1082;&#1072;\\_temp_\\index.htm", "&#1058;&#1077;&#1089;&#1090; &#1025;&#1105;",
                 "C:\\&#1055;&#1072;&#1087;&#1082;&#1072;\\P.pdb", kDefaultIsilo)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConverterProject p = BuildIsiloList(c.staging, c.document, c.title, c.options);
    EXPECT_EQ(p.projectPath, c.staging + "\\isiloxc.ixl");
    EXPECT_EQ(p.projectText, c.expectedText);
    EXPECT_EQ(p.argumentText, " -x \"" + c.staging + "\\isiloxc.ixl\"");
  }
}

// The project file holds the text in the ANSI code page: a letter the code page has is its
// byte there, one it lacks is the default character "?" (an emoji is one character).
TEST(ProjectFileBytes, TheTextInTheAnsiCodePage) {
  using Table = MemoryCodepage::Table;
  struct Case {
    const char* name;
    Table table;
    std::string title;     // UTF-8
    std::string expected;  // the window line's title in the file
  };
  const Case cases[] = {
      {"ASCII", Table::Windows1252, "Say 'Hi'", "Say 'Hi'"},
      {"Western letters on 1252", Table::Windows1252, "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80"},
      {"Cyrillic on 1251", Table::Windows1251, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       "\xCF\xF0\xE8\xE2\xE5\xF2"},
      {"Cyrillic on 1252", Table::Windows1252, "\xD0\x9F\xD1\x80\xD0\xB8 ok", "??? ok"},
      {"Greek on 1251", Table::Windows1251, "\xCE\x9D\xCE\xAD\xCE\xB1", "???"},
      {"Chinese", Table::Windows1251, "\xE4\xB8\xAD\xE6\x96\x87", "??"},
      {"an emoji", Table::Windows1252, "Deals \xF0\x9F\x94\xA5 today", "Deals ? today"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCodepage codepage{c.table};
    const ConverterProject p = BuildHelpProject("C:\\web\\_temp_", "C:\\web\\_temp_.chm", c.title, kDefaultChm, "");
    EXPECT_EQ(ProjectFileBytes(p, codepage),
              HelpHead("C:\\web\\_temp_.chm", "main=\"" + c.expected + "\",,,\"index.htm\",,,,,," + kDefaultChm));
  }
  // The iSiloX list is ASCII: its bytes are its text.
  MemoryCodepage codepage;
  const ConverterProject list = BuildIsiloList("C:\\w\\_temp_", "C:\\w\\P.pdb", "\xE4\xB8\xAD \xF0\x9F\x94\xA5", "");
  EXPECT_EQ(ProjectFileBytes(list, codepage), list.projectText);
  EXPECT_NE(list.projectText.find("<Title>&#20013; &#128293;</Title>"), std::string::npos) << list.projectText;
}

TEST(NameProjectByFileName, TheArgumentNamesTheProjectByItsBareName) {
  ConverterProject help = BuildHelpProject("C:\\\xE4\xB8\xAD\\_temp_", "..\\_temp_.chm", "T", "", "");
  NameProjectByFileName(help);
  EXPECT_EQ(help.argumentText, " \"default.hhp\"");
  EXPECT_EQ(help.projectPath, "C:\\\xE4\xB8\xAD\\_temp_\\default.hhp") << "still written at its full path";
  ConverterProject list = BuildIsiloList("C:\\\xE4\xB8\xAD\\_temp_", "C:\\\xE4\xB8\xAD\\T.pdb", "T", "");
  NameProjectByFileName(list);
  EXPECT_EQ(list.argumentText, " -x \"isiloxc.ixl\"");
}

TEST(XmlCharacterData, IsPlainAscii) {
  EXPECT_EQ(XmlCharacterData("a\xFF\xC3z"), "a&#65533;&#65533;z") << "bytes that are no UTF-8, never raw";
  EXPECT_EQ(XmlCharacterData("plain & <ascii>"), "plain &amp; &lt;ascii&gt;");
  EXPECT_EQ(XmlCharacterData("caf\xC3\xA9 \xE2\x82\xAC"), "caf&#233; &#8364;");
  // Letters of no code page, and one beyond the 16 bits, each as one reference of its own.
  EXPECT_EQ(XmlCharacterData("\xE4\xB8\xAD\xCE\x9D\xF0\x9F\x94\xA5"), "&#20013;&#925;&#128293;");
}

}  // namespace
}  // namespace kembro
