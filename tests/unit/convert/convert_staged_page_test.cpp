#include "convert/convert_staged_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/memory_codepage.h"
#include "convert/memory_converter_run.h"
#include "convert/page_script.h"
#include "platform/memory/memory_clock.h"
#include "platform/memory/memory_file_system.h"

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
  MemoryConverterRun run{fs, &transcript};
  MemoryCodepage codepage{MemoryCodepage::Table::Windows1251};
  ConvertRequest request;
  std::string projectAtRun;  // the project file as the converter found it
  std::vector<std::string> treeAtRun;

  explicit Fixture(const std::string& converter, bool stagedPage = true) {
    fs.AddFolder("C:\\web\\_temp_");
    if (stagedPage) {
      fs.AddFile("C:\\web\\_temp_\\index.htm", kPage);
      fs.AddFile("C:\\web\\_temp_\\index_files\\frame.html", kFrame);
      fs.AddFile("C:\\web\\_temp_\\index_files\\style.css", "<head>");
      fs.AddFile("C:\\web\\_temp_\\index_files\\app.js", "'<head>'");
    }
    request.stagingFolder = "C:\\web\\_temp_";
    request.targetFolder = "C:\\web\\";
    request.converter = converter;
    request.programFolder = "C:\\Kembro\\";
    request.timeoutMs = 4000;
    request.chmOptions = "CHM";
    request.isiloOptions = "<ISILO/>";
  }

  std::string projectPath() const {
    return request.converter == "hhc.exe" ? "C:\\web\\_temp_\\default.hhp" : "C:\\web\\_temp_\\isiloxc.ixl";
  }

  void Converter(Writes writes) {
    run.SetConverter([this, writes](const std::string& commandLine) {
      projectAtRun = fs.ReadWhole(projectPath()).value_or("<none>");
      if (writes == Writes::Document) WriteNamedDocument(fs, commandLine, "DOC");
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

}  // namespace
}  // namespace kembro
