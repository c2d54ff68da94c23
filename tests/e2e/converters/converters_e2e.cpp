// The converter formats end to end: the stand-in browser starts the real Kembro.exe, saves the
// page into the staging folder Kembro names, and Kembro runs the stand-in converter (hhc.exe
// or isiloxc.exe, copied beside it) on the staged page, then records what it converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/e2e.h"
#include "lib/standin.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kBoundMs = 60000;

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A program folder with Kembro.exe, both stand-in converters and Kembro.ini (quick-save
// folder "Saved", a short time-out); `mode` goes into both converters' mode files.
struct ConverterFolder {
  ConverterFolder(const std::string& name, const std::string& mode) : folder(name) {
    for (const char* converter : {"hhc.exe", "isiloxc.exe"}) {
      EXPECT_TRUE(CopyFileA((ConvertersFolder() + converter).c_str(), (folder.path() + converter).c_str(), FALSE))
          << ConvertersFolder() + converter;
    }
    EXPECT_TRUE(folder.Write("Kembro.ini", "[Main]\r\nQuickSaveDir=Saved\r\nTimeOut=1\r\n"));
    EXPECT_TRUE(folder.Write("Saved\\.keep", ""));
    if (!mode.empty()) {
      folder.Write("hhc.mode", mode);
      folder.Write("isiloxc.mode", mode);
    }
  }
  std::string saved() const { return folder.path() + "Saved\\"; }
  std::string Read(const std::string& relative) const { return folder.Read(relative).value_or(""); }
  ProgramFolder folder;
};

struct Case {
  const char* name;
  std::string options;                 // Kembro's options, %U filled in by the stand-in
  std::string title;
  std::string mode;                    // of the converters: "", "nothing"
  std::vector<std::string> existing;   // files in Saved\ before the run
  std::vector<std::pair<std::string, std::string>> dialogs;  // extra stand-in settings
  const char* converter;               // "hhc" or "isiloxc": the one that runs
  int runs;                            // how many conversions
  std::vector<std::string> converterLog;  // lines the converter's log holds, in this order
  std::vector<std::string> projectHolds;  // pieces of the first project file
  std::vector<std::string> present;    // below Saved\ afterwards
  std::vector<std::string> absent;     // below Saved\ afterwards
  std::vector<std::string> historyHolds;  // pieces of Saved\KembroHistory.html (UTF-8)
};

// True when `line` is `pattern`, a "*" in the pattern standing for any run of bytes.
bool Matches(const std::string& line, const std::string& pattern) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return line == pattern;
  const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  return line.size() >= head.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
         line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// The log's lines hold lines matching `expected`, in this order (others may come between).
void ExpectInOrder(const std::string& log, const std::vector<std::string>& expected) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    lines.push_back(log.substr(start, end - start));
    start = end + 2;
  }
  size_t at = 0;
  for (const std::string& pattern : expected) {
    while (at < lines.size() && !Matches(lines[at], pattern)) ++at;
    EXPECT_LT(at, lines.size()) << "missing in order: " << pattern << "\n" << log;
    if (at == lines.size()) return;
    ++at;
  }
}

TEST(Converters, SavesThroughTheStandInBrowser) {

  const Case cases[] = {
      {"chm quick: pages get the script, the document lands and the title shows apostrophes",
       "/format=chm /method=quick /url=''%U''", "Say \"Hi\" & more", "", {}, {}, "hhc", 1,
       {"show 0", "file index.htm * script", "file index_files\\page.css * plain", "staged complete",
        "wrote C:\\kembro-e2e\\conv-0\\Saved\\Say _Hi_ & more.chm"},
       {"[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=C:\\kembro-e2e\\conv-0\\Saved\\Say _Hi_ & more.chm\r\n",
        // The list ends with the browser's files; whether page.css made it depends on the
        // browser's pace (see the stand-in converter), so only the page is required here.
        "main=\"Say 'Hi' & more\",,,\"index.htm\",,,,,,262432,,1056828,[10,10,810,610],,,,1,,,0\r\n[FILES]\r\n"
        "C:\\kembro-e2e\\conv-0\\Saved\\_temp_\\index.htm"},
       {"Say _Hi_ & more.chm"}, {"_temp_"}, {"Say%20_Hi_%20&amp;%20more.chm", "<b>Say 'Hi' &amp; more</b>"}},
      {"pdb quick: no page changed, the title unchanged", "/format=pdb /method=quick /url=''%U''", "Say \"Hi\"", "", {},
       {}, "isiloxc", 1, {"show 0", "file index.htm * plain", "file index_files\\page.css * plain", "staged complete"},
       {"<Title>Say \"Hi\"</Title>", "<Path>C:\\kembro-e2e\\conv-1\\Saved\\_temp_\\index.htm</Path>",
        "<Path>C:\\kembro-e2e\\conv-1\\Saved\\Say _Hi.pdb</Path>"},
       {"Say _Hi.pdb"}, {"_temp_"}, {"Say%20_Hi.pdb", "<b>Say &quot;Hi&quot;</b>"}},
      {"the text name names the document, made unique", "/format=chm /method=quick /url=''%U'' /text=''Report''",
       "Page", "", {"Report.chm"}, {}, "hhc", 1, {"staged complete", "wrote C:\\kembro-e2e\\conv-2\\Saved\\Report_1.chm"},
       {"Compiled file=C:\\kembro-e2e\\conv-2\\Saved\\Report_1.chm\r\n"}, {"Report.chm", "Report_1.chm"}, {"_temp_"},
       {"Report_1.chm"}},
      {"method all: a page is converted, the image after it and every later dialog saved as they are",
       "/format=chm /method=all", "Gallery", "", {},
       {{"Dialogs", "3"}, {"ProposedName1", "page.html"}, {"ProposedName2", "pic.jpg"}, {"ProposedName3", "later.html"}},
       "hhc", 1, {"staged complete", "wrote C:\\kembro-e2e\\conv-3\\Saved\\page.chm"},
       {"Compiled file=C:\\kembro-e2e\\conv-3\\Saved\\page.chm\r\n"}, {"page.chm", "pic.jpg", "later.html"},
       {"_temp_", "page.html"}, {"page.chm", "pic.jpg", "later.html"}},
      {"a converter that writes nothing: the staged page is kept and recorded", "/format=chm /method=quick /url=''%U''",
       "Kept", "nothing", {}, {}, "hhc", 1, {"staged complete", "wrote nothing"}, {"[FILES]"},
       {"_temp_\\index.htm", "_temp_\\index_files\\page.css", "_temp_\\default.hhp"}, {"Kept.chm"},
       {"_temp_/index.htm", "<b>Kept</b>"}},
      // The browser goes on writing page.css for 1.5 s after the Save press (24 + 32 x 60
      // bytes at the end): the settle wait, bounded at 3 s here, sees it whole.
      {"the browser writing slowly: the settle wait sees the second half", "/format=chm /method=quick /url=''%U''",
       "Slow", "", {}, {{"WriteSlowlyMs", "1500"}}, "hhc", 1,
       {"file index.htm * script", "file index_files\\page.css 1944 plain", "staged complete",
        "wrote C:\\kembro-e2e\\conv-5\\Saved\\Slow.chm"},
       {"C:\\kembro-e2e\\conv-5\\Saved\\_temp_\\index_files\\page.css"}, {"Slow.chm"}, {"_temp_"},
       {"Slow.chm", "<b>Slow</b>"}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConverterFolder f("conv-" + std::to_string(index++), c.mode);
    for (const std::string& file : c.existing) f.folder.Write("Saved\\" + file, "there before");
    StandInSettings settings = {{"Title", c.title}, {"Arguments", c.options}, {"Url", "http://example.com/page.html"},
                                {"Dialogs", "1"}, {"DelayMs", "300"}};
    for (const auto& extra : c.dialogs) {
      bool replaced = false;
      for (auto& setting : settings) {
        if (setting.first == extra.first) setting.second = extra.second, replaced = true;
      }
      if (!replaced) settings.push_back(extra);
    }
    const StandInResult result = RunStandIn(f.folder, settings, kBoundMs);
    ASSERT_TRUE(result.started);
    EXPECT_TRUE(result.exitCode.has_value()) << Joined(result.log);

    const std::string log = f.Read(std::string(c.converter) + ".log");
    const std::string project = std::string(c.converter) == "hhc" ? "default.hhp" : "isiloxc.ixl";
    const std::string args = std::string(c.converter) == "hhc" ? " \"" : " -x \"";
    // The converter's quoted path, then the argument text naming the project in the staging folder.
    ExpectInOrder(log, {"run 1", "command \"" + f.folder.path() + c.converter + ".exe\"" + args + f.saved() +
                                     "_temp_\\" + project + "\""});
    ExpectInOrder(log, c.converterLog);
    EXPECT_EQ(Contains(log, "run " + std::to_string(c.runs + 1) + "\r\n"), false) << log;
    EXPECT_TRUE(Contains(log, "end " + std::to_string(c.runs) + "\r\n")) << log;
    const std::string firstProject = f.Read(std::string(c.converter) + ".project.1");
    for (const std::string& piece : c.projectHolds) EXPECT_TRUE(Contains(firstProject, piece)) << piece << "\n" << firstProject;
    for (const std::string& file : c.present) EXPECT_TRUE(f.folder.Exists("Saved\\" + file)) << file;
    for (const std::string& file : c.absent) EXPECT_FALSE(f.folder.Exists("Saved\\" + file)) << file;
    const std::string history = f.Read("Saved\\KembroHistory.html");
    for (const std::string& piece : c.historyHolds) EXPECT_TRUE(Contains(history, piece)) << piece << "\n" << history;

  }
}

// A converter that runs on keeps Kembro waiting, however long, and Kembro's hidden main window
// keeps answering messages meanwhile; once the converter ends, the job finishes.
TEST(Converters, KembroWaitsForAConverterThatRunsOnAndKeepsAnswering) {
  ConverterFolder f("conv-run-on", "run-on");
  auto standIn = StartStandIn(f.folder, {{"Title", "Long run"}, {"Arguments", "/format=chm /method=quick /url=''%U''"},
                                         {"Url", "http://example.com/"}, {"Dialogs", "1"}, {"DelayMs", "300"}});
  ASSERT_TRUE(standIn.has_value());
  bool running = false;
  for (DWORD start = GetTickCount(); !running && GetTickCount() - start < kBoundMs; Sleep(20)) {
    running = f.folder.Exists("hhc.running");
  }
  ASSERT_TRUE(running) << Joined(StandInLog(f.folder));

  // Kembro's main window is there, hidden, and answers while the converter runs; Kembro does
  // not end. Each answer comes within a wait slice or so, far inside the bound asked for.
  const HWND main = FindWindowA("KembroMainWindow", nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(IsWindowVisible(main));
  for (int i = 0; i < 5; ++i) {
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer), 0) << i;
    Sleep(150);
  }
  for (const std::string& line : StandInLog(f.folder)) EXPECT_NE(line.rfind("kembro exit", 0), 0u) << line;
  EXPECT_FALSE(standIn->WaitExit(0).has_value());

  ASSERT_TRUE(f.folder.Write("hhc.stop", ""));
  EXPECT_TRUE(standIn->WaitExit(kBoundMs).has_value());
  const std::string log = f.Read("hhc.log");
  ExpectInOrder(log, {"run 1", "staged complete", "ran on", "end 1"});
  // It wrote no document, so the staged page stays and is what the history links.
  EXPECT_TRUE(f.folder.Exists("Saved\\_temp_\\index.htm"));
  EXPECT_TRUE(Contains(f.Read("Saved\\KembroHistory.html"), "_temp_/index.htm"));
}

}  // namespace
}  // namespace kembro::e2e
