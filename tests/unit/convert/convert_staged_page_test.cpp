#include "convert/convert_staged_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fakes/memory_codepage.h"
#include "fakes/memory_converter_run.h"
#include "convert/converter.h"
#include "convert/page_script.h"
#include "fakes/memory_clock.h"
#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

const std::string kScript = kOnErrorScript;
const std::string kPage = "<html><head><title>t</title></head></html>";
const std::string kFrame = "<HTML><HEAD></HEAD></HTML>";

enum class Writes { Document, Nothing, Elsewhere };

struct Fixture {
  Transcript transcript;
  MemoryFileSystem fs;
  MemoryClock clock{1000, &transcript};
  MemoryCodepage codepage{MemoryCodepage::Table::Windows1251};
  MemoryConverterRun run{fs, &transcript, &codepage};
  ConvertRequest request;
  std::string projectAtRun;  // the project file as the converter found it
  std::vector<std::string> treeAtRun;

  explicit Fixture(const std::string& converter, bool stagedPage = true, const std::string& target = "C:\\web\\") {
    const std::string staging = target + "_temp_";
    fs.AddFolder(staging);
    if (stagedPage) {
      fs.AddFile(staging + "\\index.htm", kPage);
      fs.AddFile(staging + "\\index_files\\frame.html", kFrame);
      fs.AddFile(staging + "\\index_files\\style.css", "<head>");
      fs.AddFile(staging + "\\index_files\\app.js", "'<head>'");
    }
    request.stagingFolder = staging;
    request.targetFolder = target;
    request.converter = converter;
    request.programFolder = "C:\\Kembro\\";
    request.timeoutMs = 4000;
    request.chmOptions = "CHM";
    request.isiloOptions = "<ISILO/>";
  }

  std::string projectPath() const {
    return request.stagingFolder + (request.converter == "hhc.exe" ? "\\default.hhp" : "\\isiloxc.ixl");
  }

  void Converter(Writes writes) {
    run.SetConverter([this, writes](const std::string& commandLine) {
      projectAtRun = fs.ReadWhole(projectPath()).value_or("<none>");
      if (writes == Writes::Document) WriteNamedDocument(fs, codepage, commandLine, "DOC", run.Folder());
      if (writes == Writes::Elsewhere) fs.AddFile("C:\\elsewhere.chm", "DOC");
    });
  }

  std::string Convert(std::string& pageName, std::string& title) {
    return ConvertStagedPage({fs, clock, run, codepage}, request, pageName, title);
  }
};

TEST(ConvertStagedPage, HelpCompilerSequence) {
  Fixture f("hhc.exe");
  f.Converter(Writes::Document);
  std::string pageName = "whatever.html";
  std::string title = "Say \"Hi\"";
  const std::string saved = f.Convert(pageName, title);

  EXPECT_EQ(saved, "C:\\web\\Say _Hi.chm");
  EXPECT_EQ(pageName, "Say _Hi") << "named from the title before its quotes changed";
  EXPECT_EQ(title, "Say 'Hi'");
  EXPECT_EQ(f.fs.ReadWhole(saved), "DOC");
  EXPECT_FALSE(f.fs.Exists("C:\\web\\_temp_")) << "the staging tree is removed";
  // The browser's tree settles at once (two equal readings), then the pause; the converter runs
  // hidden with its quoted path and the project path; then the tree is removed.
  EXPECT_EQ(f.transcript.Lines(),
            (std::vector<std::string>{"sleep 100", "sleep 100",
                                      "run \"C:\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\" show 0",
                                      "remove tree C:\\web\\_temp_"}));
  EXPECT_EQ(f.projectAtRun,
            "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=C:\\web\\Say _Hi.chm\r\nDefault window=main\r\n"
            "Default topic=index.htm\r\n[WINDOWS]\r\nmain=\"Say 'Hi'\",,,\"index.htm\",,,,,,CHM\r\n[FILES]\r\n"
            "C:\\web\\_temp_\\index.htm\r\nC:\\web\\_temp_\\index_files\\frame.html\r\n"
            "C:\\web\\_temp_\\index_files\\style.css\r\nC:\\web\\_temp_\\index_files\\app.js");
  // The pages were prepared before the project was written, and only the pages.
  const auto& log = f.fs.Log();
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5),
            (std::vector<std::string>{"write C:\\web\\_temp_\\index.htm.~tmp",
                                      "move C:\\web\\_temp_\\index.htm.~tmp > C:\\web\\_temp_\\index.htm",
                                      "write C:\\web\\_temp_\\index_files\\frame.html.~tmp",
                                      "move C:\\web\\_temp_\\index_files\\frame.html.~tmp > "
                                      "C:\\web\\_temp_\\index_files\\frame.html",
                                      "write C:\\web\\_temp_\\default.hhp"}));
}

TEST(ConvertStagedPage, PagesAreInjectedForTheHelpCompilerOnly) {
  for (const char* converter : {"hhc.exe", "isiloxc.exe"}) {
    SCOPED_TRACE(converter);
    Fixture f(converter);
    std::string index, frame, css, js;
    f.run.SetConverter([&](const std::string&) {
      index = f.fs.ReadWhole("C:\\web\\_temp_\\index.htm").value_or("");
      frame = f.fs.ReadWhole("C:\\web\\_temp_\\index_files\\frame.html").value_or("");
      css = f.fs.ReadWhole("C:\\web\\_temp_\\index_files\\style.css").value_or("");
      js = f.fs.ReadWhole("C:\\web\\_temp_\\index_files\\app.js").value_or("");
    });
    std::string pageName = "p.html", title = "T";
    f.Convert(pageName, title);
    const bool help = std::string(converter) == "hhc.exe";
    EXPECT_EQ(index, help ? "<html><head>" + kScript + "<title>t</title></head></html>" : kPage);
    EXPECT_EQ(frame, help ? "<HTML><HEAD>" + kScript + "</HEAD></HTML>" : kFrame);
    EXPECT_EQ(css, "<head>");
    EXPECT_EQ(js, "'<head>'");
  }
}

TEST(ConvertStagedPage, NamesAndRecordedPaths) {
  struct Case {
    const char* name;
    const char* converter;
    bool methodAll;
    std::string pageName;
    std::string textName;
    std::string title;
    std::vector<std::string> existing;
    Writes writes;
    std::string expectedSaved;
    std::string expectedPageName;
    std::string expectedTitle;
    bool stagingKept;
  };
  const Case cases[] = {
      {"isiloX keeps the title's quotes", "isiloxc.exe", false, "p.html", "", "Say \"Hi\"", {}, Writes::Document,
       "C:\\web\\Say _Hi.pdb", "Say _Hi", "Say \"Hi\"", false},
      {"text name, its document already there", "hhc.exe", false, "p.html", "Report", "T", {"C:\\web\\Report.chm"},
       Writes::Document, "C:\\web\\Report_1.chm", "Report", "T", false},
      {"a folder of the document's name is no document", "isiloxc.exe", false, "p.html", "Report", "T",
       {"C:\\web\\Report.pdb\\"}, Writes::Nothing, "C:\\web\\_temp_\\index.htm", "Report", "T", true},
      {"method all names by the dialog's file", "hhc.exe", true, "page.html", "Report", "Title", {}, Writes::Document,
       "C:\\web\\page.chm", "page", "Title", false},
      {"a title that sanitizes to nothing: the extension alone", "hhc.exe", false, "p.html", "", "...", {},
       Writes::Document, "C:\\web\\.chm", "", "...", false},
      {"converter writes nothing: staged page kept and recorded", "hhc.exe", false, "p.html", "", "T", {},
       Writes::Nothing, "C:\\web\\_temp_\\index.htm", "T", "T", true},
      {"converter writes elsewhere: staged page kept and recorded", "isiloxc.exe", false, "p.html", "", "T", {},
       Writes::Elsewhere, "C:\\web\\_temp_\\index.htm", "T", "T", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.converter);
    for (const auto& path : c.existing) {
      if (path.back() == '\\') {
        f.fs.AddFolder(path);
      } else {
        f.fs.AddFile(path, "old");
      }
    }
    f.request.methodAll = c.methodAll;
    f.request.textName = c.textName;
    f.Converter(c.writes);
    std::string pageName = c.pageName, title = c.title;
    EXPECT_EQ(f.Convert(pageName, title), c.expectedSaved);
    EXPECT_EQ(pageName, c.expectedPageName);
    EXPECT_EQ(title, c.expectedTitle);
    EXPECT_EQ(f.fs.Exists("C:\\web\\_temp_\\index.htm"), c.stagingKept);
    EXPECT_EQ(f.run.Runs().size(), 1u);
    for (const auto& path : c.existing) EXPECT_EQ(f.fs.ReadWhole(path), path.back() == '\\' ? std::nullopt : std::optional<std::string>("old"));
  }
}

TEST(ConvertStagedPage, AnEmptyStagingFolderWaitsTheBoundThenStillConverts) {
  Fixture f("hhc.exe", /*stagedPage=*/false);
  f.Converter(Writes::Document);
  std::string pageName = "p.html", title = "T";
  EXPECT_EQ(f.Convert(pageName, title), "C:\\web\\T.chm");
  EXPECT_EQ(f.clock.Slept(), 12200u) << "3 x TimeoutMs and the pause";
  EXPECT_TRUE(f.projectAtRun.ends_with("\r\n[FILES]")) << f.projectAtRun;
  EXPECT_FALSE(f.fs.Exists("C:\\web\\_temp_"));
}

TEST(ConvertStagedPage, AProjectFileThatCannotBeWrittenStillRunsTheConverter) {
  Fixture f("isiloxc.exe");
  f.fs.FailOnce(MemoryFileSystem::Op::WriteWhole, "isiloxc.ixl");
  f.Converter(Writes::Document);  // finds no project, so it writes nothing
  std::string pageName = "p.html", title = "T";
  EXPECT_EQ(f.Convert(pageName, title), "C:\\web\\_temp_\\index.htm");
  EXPECT_EQ(f.projectAtRun, "<none>");
  EXPECT_EQ(f.run.Runs(), std::vector<std::string>{"\"C:\\Kembro\\isiloxc.exe\" -x \"C:\\web\\_temp_\\isiloxc.ixl\""});
  EXPECT_TRUE(f.fs.Exists("C:\\web\\_temp_\\index.htm"));
}

TEST(ConvertStagedPage, TheIsiloListIsWrittenAsBuilt) {
  Fixture f("isiloxc.exe");
  f.Converter(Writes::Document);
  std::string pageName = "p.html", title = "Tom & Jerry";
  EXPECT_EQ(f.Convert(pageName, title), "C:\\web\\Tom & Jerry.pdb");
  EXPECT_EQ(f.projectAtRun,
            "<?xml version=\"1.0\"?>\r\n<iSiloXDocumentList>\r\n<iSiloXDocument>\r\n<Source>\r\n<Sources>\r\n"
            "<Path>C:\\web\\_temp_\\index.htm</Path>\r\n</Sources>\r\n</Source>\r\n<Destination>\r\n"
            "<Title>Tom &amp; Jerry</Title>\r\n<Files>\r\n<Path>C:\\web\\Tom &amp; Jerry.pdb</Path>\r\n</Files>\r\n"
            "</Destination>\r\n<ISILO/>\r\n</iSiloXDocument>\r\n</iSiloXDocumentList>");
}

TEST(ConvertStagedPage, AnUnknownConverterConvertsNothing) {
  Fixture f("other.exe");
  std::string pageName = "p.html", title = "T";
  EXPECT_EQ(f.Convert(pageName, title), "C:\\web\\_temp_\\index.htm");
  EXPECT_TRUE(f.run.Runs().empty());
  EXPECT_EQ(pageName, "p.html");
}

// Texts outside the ANSI code page, as UTF-8.
const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87";                          // 中文
const std::string kCyrillic = "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8";  // Новости
const std::string kCyrillic1251 = "\xCD\xEE\xE2\xEE\xF1\xF2\xE8";                  // Новости in 1251
const std::string kGreek = "\xCE\x9D\xCE\xAD\xCE\xB1";                             // Νέα
const std::string kEmoji = "\xF0\x9F\x94\xA5";                                     // U+1F525

// The help project of the fixture's four staged files, each named `filesPrefix` + its path
// below the staging folder.
std::string HelpProjectText(const std::string& compiledFile, const std::string& title, const std::string& filesPrefix) {
  return "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=" + compiledFile +
         "\r\nDefault window=main\r\nDefault topic=index.htm\r\n[WINDOWS]\r\nmain=\"" + title +
         "\",,,\"index.htm\",,,,,,CHM\r\n[FILES]\r\n" + filesPrefix + "index.htm\r\n" + filesPrefix +
         "index_files\\frame.html\r\n" + filesPrefix + "index_files\\style.css\r\n" + filesPrefix + "index_files\\app.js";
}

std::string IsiloListText(const std::string& source, const std::string& title, const std::string& document) {
  return "<?xml version=\"1.0\"?>\r\n<iSiloXDocumentList>\r\n<iSiloXDocument>\r\n<Source>\r\n<Sources>\r\n<Path>" +
         source + "</Path>\r\n</Sources>\r\n</Source>\r\n<Destination>\r\n<Title>" + title +
         "</Title>\r\n<Files>\r\n<Path>" + document + "</Path>\r\n</Files>\r\n</Destination>\r\n<ISILO/>\r\n"
         "</iSiloXDocument>\r\n</iSiloXDocumentList>";
}

TEST(ConvertStagedPage, TitlesAndFoldersOutsideTheCodePage) {
  using Table = MemoryCodepage::Table;
  struct Case {
    const char* name;
    Table table;
    const char* converter;
    std::string target;
    std::string title;
    std::string expectedSaved;
    std::string expectedRun;      // the transcript's run line
    std::string expectedProject;  // the project file's bytes as the converter found them
  };
  const std::string chineseFolder = "C:\\" + kChinese + "\\";
  const Case cases[] = {
      {"a Chinese title is compiled to the ASCII name, then moved", Table::Windows1252, "hhc.exe", "C:\\web\\",
       kChinese, "C:\\web\\" + kChinese + ".chm",
       "run \"C:\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\" show 0",
       HelpProjectText("C:\\web\\_temp_.chm", "??", "C:\\web\\_temp_\\")},
      {"a Cyrillic title on 1252", Table::Windows1252, "hhc.exe", "C:\\web\\", kCyrillic + " \"1\"",
       "C:\\web\\" + kCyrillic + " _1.chm", "run \"C:\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\" show 0",
       HelpProjectText("C:\\web\\_temp_.chm", "??????? '1'", "C:\\web\\_temp_\\")},
      {"a Greek title on 1251", Table::Windows1251, "hhc.exe", "C:\\web\\", "News " + kGreek,
       "C:\\web\\News " + kGreek + ".chm", "run \"C:\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\" show 0",
       HelpProjectText("C:\\web\\_temp_.chm", "News ???", "C:\\web\\_temp_\\")},
      {"an emoji: one default character for the pair", Table::Windows1252, "hhc.exe", "C:\\web\\",
       "Deals " + kEmoji + " today", "C:\\web\\Deals " + kEmoji + " today.chm",
       "run \"C:\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\" show 0",
       HelpProjectText("C:\\web\\_temp_.chm", "Deals ? today", "C:\\web\\_temp_\\")},
      {"a Cyrillic title on 1251 is written in 1251 and compiled to its own name", Table::Windows1251, "hhc.exe",
       "C:\\web\\", kCyrillic, "C:\\web\\" + kCyrillic + ".chm",
       "run \"C:\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\" show 0",
       HelpProjectText("C:\\web\\" + kCyrillic1251 + ".chm", kCyrillic1251, "C:\\web\\_temp_\\")},
      {"a Cyrillic folder on 1251 stays a full path", Table::Windows1251, "hhc.exe", "C:\\" + kCyrillic + "\\", "T",
       "C:\\" + kCyrillic + "\\T.chm",
       "run \"C:\\Kembro\\hhc.exe\" \"C:\\" + kCyrillic + "\\_temp_\\default.hhp\" show 0",
       HelpProjectText("C:\\" + kCyrillic1251 + "\\T.chm", "T", "C:\\" + kCyrillic1251 + "\\_temp_\\")},
      {"a Chinese folder: run in the staging folder, every path relative to it", Table::Windows1252, "hhc.exe",
       chineseFolder, "T", chineseFolder + "T.chm",
       "run \"C:\\Kembro\\hhc.exe\" \"default.hhp\" show 0 in " + chineseFolder + "_temp_",
       HelpProjectText("..\\_temp_.chm", "T", "")},
      {"iSiloX: a Chinese title as character references, no move", Table::Windows1252, "isiloxc.exe", "C:\\web\\",
       kChinese + " & " + kEmoji, "C:\\web\\" + kChinese + " & " + kEmoji + ".pdb",
       "run \"C:\\Kembro\\isiloxc.exe\" -x \"C:\\web\\_temp_\\isiloxc.ixl\" show 0",
       IsiloListText("C:\\web\\_temp_\\index.htm", "&#20013;&#25991; &amp; &#128293;",
                     "C:\\web\\&#20013;&#25991; &amp; &#128293;.pdb")},
      {"iSiloX: a Chinese folder, run in the staging folder", Table::Windows1251, "isiloxc.exe", chineseFolder, "T",
       chineseFolder + "T.pdb", "run \"C:\\Kembro\\isiloxc.exe\" -x \"isiloxc.ixl\" show 0 in " + chineseFolder + "_temp_",
       IsiloListText("C:\\&#20013;&#25991;\\_temp_\\index.htm", "T", "C:\\&#20013;&#25991;\\T.pdb")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.converter, true, c.target);
    f.codepage = MemoryCodepage{c.table};
    f.Converter(Writes::Document);
    std::string pageName = "p.html", title = c.title;
    EXPECT_EQ(f.Convert(pageName, title), c.expectedSaved) << f.fs.Tree();
    EXPECT_EQ(title, HelpCompilerTitle(c.title)) << "the history keeps every letter";
    EXPECT_EQ(f.fs.ReadWhole(c.expectedSaved), "DOC");
    ASSERT_GE(f.transcript.Lines().size(), 3u);
    EXPECT_EQ(f.transcript.Lines()[2], c.expectedRun);
    EXPECT_EQ(f.projectAtRun, c.expectedProject);
    EXPECT_FALSE(f.fs.Exists(c.target + "_temp_.chm")) << "no compiled file left under the ASCII name";
    EXPECT_FALSE(f.fs.Exists(c.target + "_temp_")) << "the staging tree is removed";
  }
}

TEST(ConvertStagedPage, TheCompileNameNeverTakesWhatIsThere) {
  Fixture f("hhc.exe");
  f.fs.AddFile("C:\\web\\_temp_.chm", "the user's");
  f.fs.AddFolder("C:\\web\\_temp__1.chm");
  f.Converter(Writes::Document);
  std::string pageName = "p.html", title = kChinese;
  EXPECT_EQ(f.Convert(pageName, title), "C:\\web\\" + kChinese + ".chm");
  EXPECT_NE(f.projectAtRun.find("\r\nCompiled file=C:\\web\\_temp__2.chm\r\n"), std::string::npos) << f.projectAtRun;
  EXPECT_EQ(f.fs.ReadWhole("C:\\web\\_temp_.chm"), "the user's");
  EXPECT_TRUE(f.fs.IsFolder("C:\\web\\_temp__1.chm"));
  EXPECT_FALSE(f.fs.Exists("C:\\web\\_temp__2.chm"));
}

TEST(ConvertStagedPage, AMoveThatFailsIsAFailedConversion) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> arrange;
    std::function<void(Fixture&)> converter;  // besides writing the document
    std::optional<std::string> documentAfter;  // what the document's name holds afterwards
  };
  const std::string document = "C:\\web\\" + kChinese + ".chm";
  const Case cases[] = {
      {"the move is refused", [](Fixture& f) { f.fs.FailOnce(MemoryFileSystem::Op::MoveReplacing, "_temp_.chm"); },
       [](Fixture&) {}, std::nullopt},
      {"a file took the document's name meanwhile", [](Fixture&) {},
       [&document](Fixture& f) { f.fs.AddFile(document, "the user's"); }, std::string("the user's")},
      {"a folder took it", [](Fixture&) {}, [&document](Fixture& f) { f.fs.AddFolder(document); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f("hhc.exe");
    c.arrange(f);
    f.run.SetConverter([&f, &c](const std::string& commandLine) {
      WriteNamedDocument(f.fs, f.codepage, commandLine, "DOC", f.run.Folder());
      c.converter(f);
    });
    std::string pageName = "p.html", title = kChinese;
    EXPECT_EQ(f.Convert(pageName, title), "C:\\web\\_temp_\\index.htm");
    EXPECT_FALSE(f.fs.Exists("C:\\web\\_temp_.chm")) << "no stray compiled file\n" << f.fs.Tree();
    EXPECT_EQ(f.fs.ReadWhole(document), c.documentAfter);
    EXPECT_TRUE(f.fs.IsFile("C:\\web\\_temp_\\index.htm")) << "the staged page is kept";
  }
}

TEST(ConvertStagedPage, AHelpCompilerThatWritesNothingUnderTheCompileNameLeavesNothing) {
  Fixture f("hhc.exe");
  f.Converter(Writes::Nothing);
  std::string pageName = "p.html", title = kChinese;
  EXPECT_EQ(f.Convert(pageName, title), "C:\\web\\_temp_\\index.htm");
  EXPECT_FALSE(f.fs.Exists("C:\\web\\_temp_.chm"));
  EXPECT_FALSE(f.fs.Exists("C:\\web\\" + kChinese + ".chm"));
  EXPECT_TRUE(f.fs.IsFile("C:\\web\\_temp_\\index.htm"));
}

}  // namespace
}  // namespace kembro
