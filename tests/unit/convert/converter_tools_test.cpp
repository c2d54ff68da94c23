// The project files against independent tools: the help project that a whole conversion
// writes is compiled by Free Pascal's HTML Help compiler (chmcmd) and the result read back
// with chmls; the iSiloX lists are parsed by libxml2's xmllint. scripts/setup installs all
// three, so a missing tool is a failure, never a skip.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert_staged_page.h"
#include "convert/converter_project.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_converter_run.h"
#include "convert/page_script.h"
#include "fakes/memory_clock.h"
#include "fakes/memory_file_system.h"
#include "support/file_tree.h"

namespace kembro {
namespace {

namespace fs = std::filesystem;

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kembro-convert-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ToolRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ToolRun RunTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// "C:\web\" of the memory file system lies at `root`/web/ on the disk.
fs::path OnDisk(const fs::path& root, const std::string& windowsPath) {
  std::string relative = windowsPath.substr(3);  // less "C:\"
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return root / relative;
}

void Export(MemoryFileSystem& memory, const std::string& folder, const fs::path& root) {
  for (const std::string& file : ListFiles(memory, folder)) {
    const std::string path = folder + "\\" + file;
    WriteFile(OnDisk(root, path), memory.ReadWhole(path).value_or(""));
  }
}

// The help project as chmcmd can read it on this system: the compiled file's Windows path
// becomes its place on the disk (one relative to the project's folder keeps its place there,
// with "/" for "\\"), and the staged files' paths become relative to the project's folder
// (chmcmd reads them so, backslashes included). Nothing else changes.
std::string ForChmcmd(const std::string& project, const std::string& stagingFolder, const fs::path& root) {
  std::string text = project;
  const std::string key = "Compiled file=";
  const size_t at = text.find(key) + key.size();
  const size_t end = text.find("\r\n", at);
  std::string compiled = text.substr(at, end - at);
  if (compiled.starts_with("..\\")) {
    compiled.replace(0, 3, "../");
  } else {
    compiled = OnDisk(root, compiled).string();
  }
  text.replace(at, end - at, compiled);
  const std::string prefix = "\r\n" + stagingFolder + "\\";
  for (size_t p = text.find(prefix); p != std::string::npos; p = text.find(prefix, p + 2)) {
    text.replace(p, prefix.size(), "\r\n");
  }
  return text;
}

TEST(HelpProjectWithChmcmd, AConversionCompilesEveryStagedFileWithTheScriptInThePages) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::string page =
      "<html><head><title>My page</title><link rel=\"stylesheet\" href=\"index_files/style sheet.css\"></head>"
      "<body><img src=\"index_files/my pic.gif\"><iframe src=\"index_files/frame page.html\"></iframe></body></html>";
  const std::string frame = "<HTML><HEAD><TITLE>f</TITLE></HEAD><BODY>framed</BODY></HTML>";
  const std::string css = "body { margin: 0 } /* <head> */";
  const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 43);
  MemoryFileSystem memory;
  memory.AddFile("C:\\web\\_temp_\\index.htm", page);
  memory.AddFile("C:\\web\\_temp_\\index_files\\my pic.gif", gif);
  memory.AddFile("C:\\web\\_temp_\\index_files\\style sheet.css", css);
  memory.AddFile("C:\\web\\_temp_\\index_files\\frame page.html", frame);

  MemoryClock clock;
  MemoryConverterRun run(memory);
  MemoryCodepage codepage{MemoryCodepage::Table::Windows1251};
  ToolRun compiled;
  run.SetConverter([&](const std::string& commandLine) {
    EXPECT_EQ(commandLine, "\"C:\\Kembro\\hhc.exe\" \"C:\\web\\_temp_\\default.hhp\"");
    Export(memory, "C:\\web\\_temp_", temp.path());
    const fs::path project = OnDisk(temp.path(), "C:\\web\\_temp_\\default.hhp");
    WriteFile(project, ForChmcmd(ReadFile(project), "C:\\web\\_temp_", temp.path()));
    compiled = RunTool("cd " + Quote(project.parent_path().string()) + " && chmcmd default.hhp");
    const fs::path chm = OnDisk(temp.path(), "C:\\web\\Say _Hi_ now.chm");
    if (fs::exists(chm)) memory.AddFile("C:\\web\\Say _Hi_ now.chm", ReadFile(chm));
  });
  ConvertRequest request;
  request.stagingFolder = "C:\\web\\_temp_";
  request.targetFolder = "C:\\web\\";
  request.converter = "hhc.exe";
  request.programFolder = "C:\\Kembro\\";
  request.timeoutMs = 4000;
  request.chmOptions = "262432,,1056828,[10,10,810,610],,,,1,,,0";
  std::string pageName = "index.htm";
  std::string title = "Say \"Hi\" now";
  const std::string saved = ConvertStagedPage({memory, clock, run, codepage}, request, pageName, title);

  ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
  EXPECT_EQ(saved, "C:\\web\\Say _Hi_ now.chm");
  const std::string chm = OnDisk(temp.path(), saved).string();

  const ToolRun listed = RunTool("chmls list -n " + Quote(chm));
  ASSERT_EQ(listed.exitCode, 0) << listed.output;
  for (const char* name : {"/index.htm", "/index_files/my pic.gif", "/index_files/style sheet.css",
                           "/index_files/frame page.html"}) {
    EXPECT_NE(listed.output.find(std::string("\n") + name + "\n"), std::string::npos) << name << "\n" << listed.output;
  }
  EXPECT_EQ(listed.output.find("default.hhp"), std::string::npos) << "the project never lists itself";

  const std::string script = kOnErrorScript;
  struct Expected {
    const char* name;
    std::string content;
  };
  const Expected expected[] = {
      {"/index.htm", "<html><head>" + script + page.substr(12)},
      {"/index_files/frame page.html", "<HTML><HEAD>" + script + frame.substr(12)},
      {"/index_files/style sheet.css", css},
      {"/index_files/my pic.gif", gif},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const fs::path out = temp.path() / "extracted";
    fs::remove(out);
    const ToolRun extracted = RunTool("chmls extract " + Quote(chm) + " " + Quote(e.name) + " " + Quote(out.string()));
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    EXPECT_EQ(ReadFile(out), e.content);
  }

  // The window line: the title with its quotes as apostrophes, the start page, and the
  // options' window position.
  const ToolRun windows = RunTool("chmls printwindows " + Quote(chm));
  ASSERT_EQ(windows.exitCode, 0) << windows.output;
  EXPECT_NE(windows.output.find("Title Bar Text                            : Say 'Hi' now"), std::string::npos)
      << windows.output;
  EXPECT_NE(windows.output.find("Default File                              : index.htm"), std::string::npos);
  EXPECT_NE(windows.output.find(": 10 10 810 610"), std::string::npos);
  EXPECT_FALSE(memory.Exists("C:\\web\\_temp_")) << "the staging tree is removed after a conversion";
}

// The help compiler is an ANSI program: a document whose name the code page cannot write is
// compiled under the ASCII name beside the staging folder and then moved to its own name; a
// staging folder the code page cannot write is the compiler's current folder, every path of
// the project relative to it. chmcmd compiles both projects as the converter finds them.
TEST(HelpProjectWithChmcmd, NamesOutsideTheCodePageCompileUnderTheAsciiNameAndMove) {
  const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
  const std::string cyrillic = "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8";  // Новости
  struct Case {
    const char* name;
    std::string target;
    std::string title;
    std::string titleInChm;  // the window's title bar text, in ANSI bytes
  };
  const Case cases[] = {
      {"a Chinese title", "C:\\web\\", chinese + " news", "?? news"},
      {"a Cyrillic title in a Chinese folder", "C:\\" + chinese + "\\", cyrillic, "???????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    const std::string staging = c.target + "_temp_";
    MemoryFileSystem memory;
    memory.AddFile(staging + "\\index.htm", "<html><head><title>t</title></head><body>page</body></html>");
    memory.AddFile(staging + "\\index_files\\a.css", "body {}");
    MemoryClock clock;
    MemoryConverterRun run(memory);
    MemoryCodepage codepage;  // Windows-1252
    ToolRun compiled;
    run.SetConverter([&](const std::string&) {
      Export(memory, staging, temp.path());
      const fs::path project = OnDisk(temp.path(), staging + "\\default.hhp");
      WriteFile(project, ForChmcmd(ReadFile(project), staging, temp.path()));
      compiled = RunTool("cd " + Quote(project.parent_path().string()) + " && chmcmd default.hhp");
      const fs::path chm = OnDisk(temp.path(), c.target + "_temp_.chm");
      if (fs::exists(chm)) memory.AddFile(c.target + "_temp_.chm", ReadFile(chm));
    });
    ConvertRequest request;
    request.stagingFolder = staging;
    request.targetFolder = c.target;
    request.converter = "hhc.exe";
    request.programFolder = "C:\\Kembro\\";
    request.timeoutMs = 4000;
    request.chmOptions = "262432,,1056828,[10,10,810,610],,,,1,,,0";
    std::string pageName = "index.htm";
    std::string title = c.title;
    const std::string saved = ConvertStagedPage({memory, clock, run, codepage}, request, pageName, title);

    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    EXPECT_EQ(saved, c.target + c.title + ".chm");
    EXPECT_FALSE(memory.Exists(c.target + "_temp_.chm")) << "moved to its own name";
    EXPECT_FALSE(memory.Exists(staging));
    const fs::path chm = temp.path() / "moved.chm";
    WriteFile(chm, memory.ReadWhole(saved).value_or(""));
    const ToolRun listed = RunTool("chmls list -n " + Quote(chm.string()));
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    for (const char* name : {"/index.htm", "/index_files/a.css"}) {
      EXPECT_NE(listed.output.find(std::string("\n") + name + "\n"), std::string::npos) << name << "\n" << listed.output;
    }
    const ToolRun windows = RunTool("chmls printwindows " + Quote(chm.string()));
    EXPECT_NE(windows.output.find("Title Bar Text                            : " + c.titleInChm + " (index value"),
              std::string::npos)
        << windows.output;
  }
}

ToolRun Xmllint(const fs::path& folder, const std::string& text, const std::string& options = "--noout") {
  const fs::path file = folder / "isiloxc.ixl";
  WriteFile(file, text);
  return RunTool("xmllint " + options + " " + Quote(file.string()));
}

TEST(IsiloListWithXmllint, EveryEdgeCaseIsWellFormed) {
  struct Case {
    const char* name;
    std::string staging;
    std::string title;
    std::string options;
    std::string titleAsParsed;  // UTF-8
  };
  const std::string defaults = "<LinkOptions><FollowOffsite value=\"no\"/></LinkOptions>";
  const Case cases[] = {
      {"plain", "C:\\web\\_temp_", "My page", defaults, "My page"},
      {"ampersand", "C:\\web\\_temp_", "Tom & Jerry", defaults, "Tom & Jerry"},
      {"brackets", "C:\\web\\_temp_", "<script>a>b</script>", defaults, "<script>a>b</script>"},
      {"quotes", "C:\\web\\_temp_", "Say \"Hi\" 'there'", defaults, "Say \"Hi\" 'there'"},
      {"CR LF", "C:\\web\\_temp_", "one\r\ntwo\rthree\nfour", defaults, "one  two three four"},
      {"Cyrillic in code page 1251", "C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\_temp_",
       "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82 \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0", defaults,
       "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82 \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0"},
      {"an entity and a CDATA end", "C:\\A&B <x>\\_temp_", "&amp; ]]> &#0;", defaults, "&amp; ]]> &#0;"},
      {"empty options", "C:\\web\\_temp_", "T", "", "T"},
      {"empty title", "C:\\web\\_temp_", "", defaults, ""},
  };
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string document = c.staging.substr(0, c.staging.size() - 7) + "\\Page.pdb";
    const ConverterProject list = BuildIsiloList(c.staging, document, c.title, c.options);
    const ToolRun lint = Xmllint(temp.path(), list.projectText);
    EXPECT_EQ(lint.exitCode, 0) << lint.output << list.projectText;
    const ToolRun title = Xmllint(temp.path(), list.projectText, "--xpath 'string(//Title)'");
    EXPECT_EQ(title.output, c.titleAsParsed + "\n");
  }
}

TEST(IsiloListWithXmllint, RawBytesWouldNotBe) {
  // The two ways a list written with the inserted values as raw bytes breaks: xmllint rejects
  // both, so the well-formedness above is no accident of a lenient parser.
  TempFolder temp;
  for (const std::string title : {"Tom & Jerry", "\xD2\xE5\xF1\xF2"}) {
    const std::string text = "<?xml version=\"1.0\"?>\r\n<iSiloXDocumentList>\r\n<Title>" + title +
                             "</Title>\r\n</iSiloXDocumentList>";
    EXPECT_NE(Xmllint(temp.path(), text).exitCode, 0) << title;
  }
}

}  // namespace
}  // namespace kembro
