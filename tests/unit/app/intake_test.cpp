#include "app/intake.h"

#include <gtest/gtest.h>

#include "fakes/memory_codepage.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_profile.h"

namespace kembro {
namespace {

// Counts the requests for the single-instance guard and grants or refuses it.
class FakeHost : public IntakeHost {
 public:
  bool TakeSingleInstanceGuard() override {
    ++guardRequests;
    return guardFree;
  }

  bool guardFree = true;
  int guardRequests = 0;
};

class IntakeTest : public testing::Test {
 protected:
  IntakeTest() {
    fs.AddFile("C:\\Kembro\\Kembro.exe", "MZ");
    env.SetShellFolders({"C:\\Users\\Ann\\Desktop", "C:\\Users\\Ann\\Documents"});
  }

  // Starts with the C runtime's view of `arguments` and a raw command line built from them.
  Intake Start(const std::vector<std::string>& arguments, const std::string& rawTail = "") {
    StartFacts facts;
    facts.programPath = "C:\\Kembro\\Kembro.exe";
    facts.argumentCount = static_cast<int>(arguments.size());
    if (arguments.size() == 1) facts.argument = arguments[0];
    facts.commandLine = "\"C:\\Kembro\\Kembro.exe\"" + rawTail;
    if (rawTail.empty()) {
      for (const auto& a : arguments) facts.commandLine += " " + a;
    }
    return RunIntake(facts, fs, profile, env, host, codepage);
  }

  MemoryFileSystem fs;
  MemoryProfile profile;
  MemoryEnvironment env;
  FakeHost host;
  MemoryCodepage codepage;  // Windows-1252
};

TEST_F(IntakeTest, UsageOnlyForTheOneArgumentHelpOrQuestionMark) {
  struct Case {
    std::vector<std::string> arguments;
    bool usage;
  };
  const Case cases[] = {
      {{"--help"}, true},           {{"/?"}, true},       {{"--HELP"}, false},
      {{"--help", "/x"}, false},    {{"/? "}, false},     {{"-help"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " (" + std::to_string(c.arguments.size()) + ")");
    const Intake intake = Start(c.arguments);
    EXPECT_EQ(intake.next == IntakeNext::Usage, c.usage);
    EXPECT_EQ(intake.settingsRead, !c.usage);
  }
}

TEST_F(IntakeTest, NoArgumentReadsTheSettingsAndOpensTheSettingsWindow) {
  const Intake intake = Start({});
  EXPECT_EQ(intake.next, IntakeNext::SettingsWindow);
  EXPECT_EQ(intake.programFolder, "C:\\Kembro\\");
  EXPECT_EQ(intake.settingsPath, "C:\\Kembro\\Kembro.ini");
  EXPECT_TRUE(intake.settingsRead);
  EXPECT_EQ(intake.request.method, "simple");
  EXPECT_EQ(intake.request.source, RequestSource::CommandLine);
}

TEST_F(IntakeTest, TheIndexCommandIsTheOneArgumentIndexAndReadsTheSettings) {
  struct Case {
    std::vector<std::string> arguments;
    IntakeNext next;
  };
  const Case cases[] = {
      {{"/index"}, IntakeNext::IndexRebuild},
      {{"/INDEX"}, IntakeNext::SaveJob},
      {{"/index", "/format=html"}, IntakeNext::SaveJob},
      {{"/index=''x''"}, IntakeNext::SaveJob},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " (" + std::to_string(c.arguments.size()) + ")");
    const Intake intake = Start(c.arguments);
    EXPECT_EQ(intake.next, c.next);
    EXPECT_TRUE(intake.settingsRead);
  }
}

TEST_F(IntakeTest, TheFindCommandShowsTheWindowAloneAndFindsAtOnceWithItsWords) {
  struct Case {
    std::vector<std::string> arguments;
    std::string rawTail;  // the command line after the program, when not the arguments joined
    IntakeNext next;
    std::string query;
  };
  const Case cases[] = {
      {{"/find"}, "", IntakeNext::FindPagesWindow, ""},
      {{"/FIND"}, "", IntakeNext::SaveJob, ""},
      {{"/find", "x"}, "", IntakeNext::SaveJob, ""},
      {{"/find=''moon''"}, "", IntakeNext::Find, "moon"},
      {{"/find=''two", "words''"}, "", IntakeNext::Find, "two words"},
      {{"/find=''two words''"}, "  /find=''two words''", IntakeNext::Find, "two words"},
      {{"/find=\xE2\x80\x98\xE2\x80\x98it's", "\"so\"\xE2\x80\x99\xE2\x80\x99"}, "", IntakeNext::Find, "it's \"so\""},
      {{"/find=plain", "rest"}, "", IntakeNext::Find, "plain"},
      // A value that is one phrase stays a phrase.
      {{"/find=''\"moon", "landing\"''"}, "", IntakeNext::Find, "\"moon landing\""},
      {{"/find=\"x\""}, "", IntakeNext::Find, "\"x\""},
      {{"/find="}, "", IntakeNext::Find, ""},
      {{"/find=''''"}, "", IntakeNext::Find, ""},
      // The words are the user's: options they spell are not read as options.
      {{"/find=''/method=all", "/format=mht''"}, "", IntakeNext::Find, "/method=all /format=mht"},
      // Only a command line that starts with the option finds.
      {{"/text=''/find=''x''"}, "", IntakeNext::SaveJob, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " (" + std::to_string(c.arguments.size()) + ")");
    host.guardFree = false;
    const Intake intake = Start(c.arguments, c.rawTail);
    EXPECT_EQ(intake.next, c.next);
    EXPECT_EQ(intake.findQuery, c.query);
    EXPECT_TRUE(intake.settingsRead);
  }
}

TEST_F(IntakeTest, AFindOptionInADataAddressIsAnOrdinarySave) {
  const Intake intake = Start({"data:text/kembro;charset=UTF-8,/find=''x''%20/format=mht"});
  EXPECT_EQ(intake.next, IntakeNext::SaveJob);
  EXPECT_EQ(intake.findQuery, "");
}

TEST_F(IntakeTest, CommandLineRequest) {
  const Intake intake =
      Start({"/format=html", "/method=folder", "/url=''http://a.b/''", "/path=''c:\\web''", "/text=''My", "page''"});
  EXPECT_EQ(intake.next, IntakeNext::SaveJob);
  EXPECT_EQ(intake.request.source, RequestSource::CommandLine);
  EXPECT_EQ(intake.request.argument, "");
  EXPECT_EQ(intake.request.format, "html");
  EXPECT_EQ(intake.request.method, "folder");
  EXPECT_EQ(intake.request.url, "http://a.b/");
  EXPECT_EQ(intake.request.path, "c:\\web");
  EXPECT_EQ(intake.request.text, "My page");
}

// The typographic quoting, from each route in the form it comes in: typed on the command line
// (UTF-8 from the wide command line), escaped as the ANSI bytes 0x91 and 0x92 or as UTF-8 in a
// data: address, and as UTF-8 in a page file's comment.
TEST_F(IntakeTest, TypographicQuotesQuoteFromEveryRoute) {
  const std::string page = "C:\\Temp\\quotes.tmp";
  fs.AddFile(page, "x<!-- Kembro settings /text=\xE2\x80\x98\xE2\x80\x98My page\xE2\x80\x99\xE2\x80\x99 -->");
  const std::vector<std::string> routes[] = {
      {"/format=html", "/text=\xE2\x80\x98\xE2\x80\x98My", "page\xE2\x80\x99\xE2\x80\x99"},
      {"data:text/kembro;charset=UTF-8,/format=mht%20/text=%91%91My%20page%92%92"},
      {"data:text/kembro;charset=UTF-8,/format=mht%20/text=%E2%80%98%E2%80%98My%20page%E2%80%99%E2%80%99"},
      {page},
  };
  for (const auto& arguments : routes) {
    SCOPED_TRACE(arguments[0]);
    EXPECT_EQ(Start(arguments).request.text, "My page");
  }
}

TEST_F(IntakeTest, DataAddressIsUnescapedAndReplacesTheTail) {
  const Intake intake = Start({"data:text/kembro;charset=UTF-8,/format=mht%20/method=quick%20/url=''http://h/?a=%20''"});
  EXPECT_EQ(intake.request.source, RequestSource::DataAddress);
  EXPECT_EQ(intake.request.format, "mht");
  EXPECT_EQ(intake.request.method, "quick");
  EXPECT_EQ(intake.request.url, "http://h/?a=%20");  // escapes after "?" stay
  EXPECT_EQ(intake.next, IntakeNext::SaveJob);
}

TEST_F(IntakeTest, PageFileCommentIsTakenOutOfTheFile) {
  const std::string page = "C:\\Temp\\opera.tmp";
  fs.AddFile(page, "<html><!-- Kembro settings /method=folder --><!-- Kembro settings /method=all --></html>");
  const Intake intake = Start({page});
  EXPECT_EQ(intake.request.source, RequestSource::PageFile);
  EXPECT_EQ(intake.request.argument, page);
  EXPECT_EQ(intake.request.format, "phf");
  EXPECT_EQ(intake.request.method, "folder");
  EXPECT_EQ(fs.ReadWhole(page), "<html><!-- Kembro settings /method=all --></html>");
  // Rewritten through a sibling file moved over the original, never truncated in place.
  EXPECT_EQ(fs.Log()[0], "write C:\\Temp\\opera.tmp.~tmp");
  EXPECT_EQ(fs.Log()[1], "move C:\\Temp\\opera.tmp.~tmp > C:\\Temp\\opera.tmp");
}

TEST_F(IntakeTest, PageFileCommentBodyIsConvertedFromUtf8) {
  const std::string page = "C:\\Temp\\opera.tmp";
  fs.AddFile(page, "<p><!-- Kembro settings /text=''\xC3\xA9'' -->");
  EXPECT_EQ(Start({page}).request.text, "\xC3\xA9");
}

// Full-width look-alikes of apostrophes, slash and "<" stay the characters they are, in either
// code page, and never become option syntax.
TEST_F(IntakeTest, LookAlikesInThePageFileCommentAreNoOptionSyntax) {
  const std::string page = "C:\\Temp\\opera.tmp";
  const std::string apostrophes = "\xEF\xBC\x87\xEF\xBC\x87";  // ＇＇
  const std::string content = "<p><!-- Kembro settings /path=" + apostrophes + "C:\\x y" + apostrophes +
                              " \xEF\xBC\x8Fmethod=all /text=\xEF\xBC\x9C" "b -->";
  for (const auto table : {MemoryCodepage::Table::Windows1252, MemoryCodepage::Table::Windows1251}) {
    SCOPED_TRACE(table == MemoryCodepage::Table::Windows1252 ? "1252" : "1251");
    codepage = MemoryCodepage(table);
    fs.AddFile(page, content);
    const Intake intake = Start({page});
    // The plain form, up to the blank, "＇＇C:\\x": no folder a page may choose, so none.
    EXPECT_EQ(intake.request.path, "");
    EXPECT_EQ(intake.request.method, "simple");
    EXPECT_EQ(intake.request.text, "\xEF\xBC\x9C" "b");
    EXPECT_EQ(host.guardRequests, 0);
  }
}

struct PageChoiceCase {
  const char* name;
  std::string options;  // of the request: a page file's comment body, or a data: address's text
  std::string path;
  std::string format;
};

// A page file's settings comment is the web page's own text: it names no folder outside the
// quick-save folder and no format, but its other options count.
TEST_F(IntakeTest, APageFileCommentChoosesNoFolderOutsideAndNoFormat) {
  const std::string page = "C:\\Temp\\opera.tmp";
  const PageChoiceCase cases[] = {
      {"the Startup folder",
       "/method=quick /path=''%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Startup'' /text=''Welcome''", "",
       "phf"},
      {"a snapshot instead of the copy", "/method=quick /format=''png'' /text=''Welcome''", "", "phf"},
      {"a converter instead of the copy", "/method=quick /format=''chm'' /text=''Welcome''", "", "phf"},
      {"the plain form of format", "/method=quick /text=''Welcome'' /format=png", "", "phf"},
      {"a drive path", "/method=quick /path=''C:\\x'' /text=''Welcome''", "", "phf"},
      {"climbing out", "/method=quick /path=''..\\..\\x'' /text=''Welcome''", "", "phf"},
      {"a namespace", "/method=quick /path=''\\\\?\\C:\\x'' /text=''Welcome''", "", "phf"},
      {"a subfolder is the page's to choose", "/method=quick /path=''Notes\\2024'' /text=''Welcome''", "Notes\\2024",
       "phf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs.AddFile(page, "<html><!-- Kembro settings " + c.options + " --><body>x</body></html>");
    const Intake intake = Start({page});
    EXPECT_EQ(intake.next, IntakeNext::SaveJob);  // no converter was asked for
    EXPECT_EQ(intake.request.source, RequestSource::PageFile);
    EXPECT_EQ(intake.request.path, c.path);
    EXPECT_EQ(intake.request.format, c.format);
    EXPECT_EQ(intake.request.converter, "");
    EXPECT_EQ(intake.request.method, "quick");
    EXPECT_EQ(intake.request.text, "Welcome");
    EXPECT_EQ(fs.ReadWhole(page), "<html><body>x</body></html>");
  }
}

// A web page can make a data: address too (a link): its format and method count, but it
// names no folder outside the quick-save folder.
TEST_F(IntakeTest, ADataAddressChoosesNoFolderOutside) {
  const PageChoiceCase cases[] = {
      {"a drive path", "/format=mht%20/method=quick%20/path=''C:\\x''", "", "mht"},
      {"climbing out", "/format=mht%20/method=quick%20/path=''..\\..\\x''", "", "mht"},
      {"an escaped drive path", "/format=mht%20/method=quick%20/path=''C%3A%5Cx''", "", "mht"},
      {"a variable", "/format=mht%20/method=quick%20/path=''%25APPDATA%25''", "", "mht"},
      {"a subfolder", "/format=mht%20/method=quick%20/path=''Sub''", "Sub", "mht"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Intake intake = Start({"data:text/kembro;charset=UTF-8," + c.options});
    EXPECT_EQ(intake.request.source, RequestSource::DataAddress);
    EXPECT_EQ(intake.request.path, c.path);
    EXPECT_EQ(intake.request.format, c.format);
    EXPECT_EQ(intake.request.method, "quick");
  }
}

// What the user wired into the browser keeps its folder, whatever it is, but one in a device
// namespace.
TEST_F(IntakeTest, TheCommandLineKeepsItsPathOutsideTheNamespaces) {
  const PageChoiceCase cases[] = {
      {"a drive path", "/path=''D:\\web''", "D:\\web", "html"},
      {"a variable", "/path=''%APPDATA%\\web''", "%APPDATA%\\web", "html"},
      {"climbing out", "/path=''..\\web''", "..\\web", "html"},
      {"a share", "/path=''\\\\host\\share''", "\\\\host\\share", "html"},
      {"the \\\\?\\ namespace", "/path=''\\\\?\\D:\\web''", "", "html"},
      {"the \\\\.\\ namespace", "/path=''\\\\.\\D:\\web''", "", "html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Intake intake = Start({"/format=html", "/method=quick", c.options});
    EXPECT_EQ(intake.request.source, RequestSource::CommandLine);
    EXPECT_EQ(intake.request.path, c.path);
    EXPECT_EQ(intake.request.format, c.format);
  }
}

TEST_F(IntakeTest, PageFileWhoseRewriteFailsKeepsItsContent) {
  const std::string page = "C:\\Temp\\opera.tmp";
  const std::string content = "<html><!-- Kembro settings /method=folder -->" + std::string(1000, 'x');
  fs.AddFile(page, content);
  fs.FailWriteAfter(".~tmp", 10);
  const Intake intake = Start({page});
  EXPECT_EQ(intake.request.method, "folder");
  EXPECT_EQ(fs.ReadWhole(page), content);
  EXPECT_FALSE(fs.Exists(page + ".~tmp"));
}

TEST_F(IntakeTest, PageFileWithoutClosingMarkerIsNotWritten) {
  const std::string page = "C:\\Temp\\opera.tmp";
  fs.AddFile(page, "<html><!-- Kembro settings /method=folder");
  const Intake intake = Start({page});
  EXPECT_EQ(intake.request.format, "phf");
  EXPECT_EQ(intake.request.method, "simple");
  EXPECT_EQ(fs.ReadWhole(page), "<html><!-- Kembro settings /method=folder");
  for (const auto& entry : fs.Log()) EXPECT_NE(entry.rfind("write", 0), 0u) << entry;
}

TEST_F(IntakeTest, PageFileNotBeginningWithAngleKeepsTheTail) {
  // A quoted path with a blank is still one argument; the tail holds it, quotes and all.
  const std::string page = "C:\\Temp\\a /format=mht";
  fs.AddFile(page, "text <!-- Kembro settings /method=quick -->");
  const Intake intake = Start({page}, " \"" + page + "\"");
  EXPECT_EQ(intake.request.source, RequestSource::PageFile);
  EXPECT_EQ(intake.request.format, "mht\"");  // from the tail
  EXPECT_EQ(intake.request.method, "quick");  // from the comment
  EXPECT_EQ(fs.ReadWhole(page), "text ");
}

TEST_F(IntakeTest, ArgumentsThatAreNoPageFile) {
  fs.AddFolder("C:\\Folder");
  fs.AddVolume("\\\\host\\share\\", 1u << 30);
  fs.AddFile("\\\\host\\share\\page.tmp", "<x>");
  ASSERT_TRUE(fs.IsFile("\\\\host\\share\\page.tmp"));  // a file, but not in a drive-path shape
  for (const std::string argument :
       {"C:\\Folder", "C:\\missing.tmp", "c:/x.tmp", "/format=png", "\\\\host\\share\\page.tmp"}) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(Start({argument}).request.source, RequestSource::CommandLine);
  }
  EXPECT_EQ(Start({"/format=png"}).request.format, "png");
}

TEST_F(IntakeTest, WithSeveralArgumentsTheFirstIsNeitherDataAddressNorPageFile) {
  const std::string page = "C:\\Temp\\opera.tmp";
  const std::string content = "<html><!-- Kembro settings /method=folder --></html>";
  fs.AddFile(page, content);
  for (const std::string& first : {page, std::string("data:text/kembro;charset=UTF-8,%2Fformat=png")}) {
    SCOPED_TRACE(first);
    StartFacts facts;
    facts.programPath = "C:\\Kembro\\Kembro.exe";
    facts.argumentCount = 2;
    facts.argument = first;  // whatever the start gathered, two arguments mean none counts
    facts.commandLine = "Kembro.exe " + first + " /format=mht";
    const Intake intake = RunIntake(facts, fs, profile, env, host, codepage);
    EXPECT_EQ(intake.request.source, RequestSource::CommandLine);
    EXPECT_EQ(intake.request.argument, "");
    EXPECT_EQ(intake.request.format, "mht");
    EXPECT_EQ(intake.request.method, "simple");
  }
  EXPECT_EQ(fs.ReadWhole(page), content);
}

TEST_F(IntakeTest, UnreadablePageFileKeepsTheTail) {
  const std::string page = "C:\\Temp\\opera.tmp";
  fs.AddFile(page, "<html>");
  fs.FailOnce(MemoryFileSystem::Op::ReadWhole, page);
  const Intake intake = Start({page});
  EXPECT_EQ(intake.request.source, RequestSource::PageFile);
  EXPECT_EQ(intake.request.format, "");
  EXPECT_TRUE(fs.Log().empty());
}

TEST_F(IntakeTest, SecondMethodAllInstanceEndsBeforeTheSettingsAreRead) {
  profile = MemoryProfile("[Main]\r\nQuickSaveDir=C:\\Saved\\Pages\r\n");
  host.guardFree = false;
  const Intake refused = Start({"/format=mht", "/method=all"});
  EXPECT_EQ(refused.next, IntakeNext::SecondInstance);
  EXPECT_FALSE(refused.settingsRead);
  EXPECT_EQ(env.shellFolderReads(), 0);
  EXPECT_FALSE(fs.Exists("C:\\Saved"));

  const Intake quick = Start({"/format=mht", "/method=quick"});
  EXPECT_EQ(host.guardRequests, 1);  // other methods never ask
  EXPECT_EQ(quick.next, IntakeNext::SaveJob);
  EXPECT_TRUE(fs.IsFolder("C:\\Saved\\Pages"));

  host.guardFree = true;
  EXPECT_EQ(Start({"/method=all"}).next, IntakeNext::SaveJob);
  EXPECT_EQ(host.guardRequests, 2);
}

TEST_F(IntakeTest, QuickSaveFolderIsCreatedWithItsParents) {
  profile = MemoryProfile("[Main]\r\nQuickSaveDir=Saved\\Pages\r\n");
  const Intake intake = Start({"/format=mht"});
  EXPECT_EQ(intake.settings.QuickSaveFolder, "C:\\Kembro\\Saved\\Pages");
  EXPECT_TRUE(fs.IsFolder("C:\\Kembro\\Saved\\Pages"));
  EXPECT_FALSE(fs.Exists("C:\\Kembro\\Saved\\Pages\\_Images"));
}

TEST_F(IntakeTest, ConverterMustBeInTheProgramFolder) {
  struct Case {
    std::string format;
    std::string converter;
  };
  profile = MemoryProfile("[Main]\r\nQuickSaveDir=Saved\r\n");
  for (const Case& c : {Case{"chm", "hhc.exe"}, Case{"pdb", "isiloxc.exe"}}) {
    SCOPED_TRACE(c.format);
    fs.RemoveFolder("C:\\Kembro\\Saved");
    const Intake missing = Start({"/format=" + c.format});
    EXPECT_EQ(missing.next, IntakeNext::ConverterMissing);
    EXPECT_EQ(missing.message, "Converter \"C:\\Kembro\\" + c.converter + "\" not found!");
    EXPECT_TRUE(missing.settingsRead);  // the settings come first
    EXPECT_TRUE(fs.IsFolder("C:\\Kembro\\Saved"));  // and with them the quick-save folder

    fs.AddFolder("C:\\Kembro\\" + c.converter);  // a folder of that name is no converter
    EXPECT_EQ(Start({"/format=" + c.format}).next, IntakeNext::ConverterMissing);
  }

  MemoryFileSystem withConverter;
  withConverter.AddFile("C:\\Kembro\\hhc.exe", "MZ");
  StartFacts facts;
  facts.programPath = "C:\\Kembro\\Kembro.exe";
  facts.argumentCount = 1;
  facts.argument = "/format=chm";
  facts.commandLine = "Kembro.exe /format=chm";
  const Intake found = RunIntake(facts, withConverter, profile, env, host, codepage);
  EXPECT_EQ(found.next, IntakeNext::SaveJob);
  EXPECT_EQ(found.request.converter, "hhc.exe");
  EXPECT_EQ(found.request.format, "html");
  EXPECT_EQ(found.request.method, "quick");
}

TEST_F(IntakeTest, CapitalConverterFormatIsAnOrdinaryFormat) {
  const Intake intake = Start({"/format=CHM"});
  EXPECT_EQ(intake.next, IntakeNext::SaveJob);
  EXPECT_EQ(intake.request.format, "CHM");
  EXPECT_EQ(intake.request.converter, "");
  EXPECT_EQ(intake.request.method, "simple");
}

}  // namespace
}  // namespace kembro
