#include "convert/converter_project.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_codepage.h"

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
      {"Cyrillic as character references", "C:\\\xCF\xE0\xEF\xEA\xE0\\_temp_", "C:\\\xCF\xE0\xEF\xEA\xE0\\P.pdb",
       "\xD2\xE5\xF1\xF2 \xA8\xB8", kDefaultIsilo,
       IsiloText("C:\\&#1055;&#1072;&#1087;&#1082;&#1072;\\_temp_\\index.htm", "&#1058;&#1077;&#1089;&#1090; &#1025;&#1105;",
                 "C:\\&#1055;&#1072;&#1087;&#1082;&#1072;\\P.pdb", kDefaultIsilo)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCodepage codepage{MemoryCodepage::Table::Windows1251};
    const ConverterProject p = BuildIsiloList(c.staging, c.document, c.title, c.options, codepage);
    EXPECT_EQ(p.projectPath, c.staging + "\\isiloxc.ixl");
    EXPECT_EQ(p.projectText, c.expectedText);
    EXPECT_EQ(p.argumentText, " -x \"" + c.staging + "\\isiloxc.ixl\"");
  }
}

// A code page whose conversion hands back its input (as the system does with a text it cannot
// convert), counting the calls.
class UnconvertingCodepage : public MemoryCodepage {
 public:
  std::string AnsiToUtf8(const std::string& text) override {
    ++conversions;
    return text;
  }
  int conversions = 0;
};

TEST(XmlCharacterData, IsPlainAsciiWhateverTheConversionGives) {
  UnconvertingCodepage cp;
  EXPECT_EQ(XmlCharacterData("a\xFF\xC3z", cp), "a&#65533;&#65533;z") << "bytes that are no UTF-8, never raw";
  EXPECT_EQ(cp.conversions, 1);
  EXPECT_EQ(XmlCharacterData("plain & <ascii>", cp), "plain &amp; &lt;ascii&gt;");
  EXPECT_EQ(cp.conversions, 1) << "ASCII needs no conversion";
  MemoryCodepage western;  // the same bytes in code page 1252
  EXPECT_EQ(XmlCharacterData("caf\xE9 \x80", western), "caf&#233; &#8364;");
}

}  // namespace
}  // namespace kembro
