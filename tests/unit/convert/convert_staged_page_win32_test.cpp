// A whole conversion over the Windows seams, with the stand-in help compiler, for titles in
// scripts the code page lacks: the document is compiled under the ASCII name and moved to its
// own, or, where the move cannot be made, left nowhere.
#include "convert/convert_staged_page.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/converter_run_win32.h"
#include "platform/file_helpers.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/file_system_win32.h"
#include "support/file_tree.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87";                                    // 中文
const std::string kGreek = "\xCE\x9D\xCE\xAD\xCE\xB1";                                      // Νέα
const std::string kEmoji = "\xF0\x9F\x94\xA5";                                              // U+1F525

// The stand-in converters are built beside this test program, in e2e\converters\.
std::string StandIn(const char* name) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string folder = self;
  return folder.substr(0, folder.find_last_of('\\') + 1) + "e2e\\converters\\" + name;
}

struct Conversion {
  Win32FileSystem fs;
  Win32Clock clock;
  Win32ConverterRun run{nullptr};
  Win32Codepage codepage;
  const ScratchFolder scratch;
  const std::string program;  // the program folder, with the stand-in help compiler
  const std::string target;

  Conversion(const std::string& name, const std::string& targetName)
      : scratch("convert-" + name), program(scratch.path()), target(program + targetName + "\\") {
    EXPECT_TRUE(CreateFolderTree(fs, target + "_temp_\\index_files"));
    EXPECT_TRUE(CopyFileA(StandIn("hhc.exe").c_str(), (program + "hhc.exe").c_str(), FALSE));
    fs.WriteWhole(target + "_temp_\\index.htm", "<html><head></head><body>page</body></html>");
    fs.WriteWhole(target + "_temp_\\index_files\\a.css", "body {}");
  }

  std::string Convert(std::string& title) {
    ConvertRequest request;
    request.stagingFolder = target + "_temp_";
    request.targetFolder = target;
    request.converter = "hhc.exe";
    request.programFolder = program;
    request.timeoutMs = 1000;
    std::string pageName = "index.htm";
    return ConvertStagedPage({fs, clock, run, codepage}, request, pageName, title);
  }
  std::string Log() { return fs.ReadWhole(program + "hhc.log").value_or(""); }
};

TEST(ConvertStagedPageOnWindows, NamesOutsideTheCodePageAreCompiledAndMoved) {
  struct Case {
    const char* name;
    std::string targetName;
    std::string title;
  };
  const Case cases[] = {
      {"a Chinese title", "web", kChinese},
      {"an emoji title", "web", "Deals " + kEmoji + " today"},
      {"a Greek title", "web", "News " + kGreek},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion f("moved-" + std::to_string(index++), c.targetName);
    std::string title = c.title;
    const std::string saved = f.Convert(title);
    EXPECT_EQ(saved, f.target + c.title + ".chm") << f.Log();
    EXPECT_EQ(title, c.title) << "the history keeps every letter";
    EXPECT_TRUE(FileExists(f.fs, saved)) << f.Log();
    EXPECT_NE(f.Log().find("staged complete\r\n"), std::string::npos) << f.Log();
    EXPECT_EQ(ListFiles(f.fs, f.target), std::vector<std::string>{c.title + ".chm"}) << "nothing else is left";
  }
}

TEST(ConvertStagedPageOnWindows, AMoveThatCannotBeMadeLeavesNoCompiledFile) {
  Conversion f("refused", "web");
  // A folder of the document's name: the name is free for a file, so the document is compiled
  // under the ASCII name, and the move to it is refused.
  ASSERT_TRUE(f.fs.CreateFolder(f.target + kChinese + ".chm"));
  std::string title = kChinese;
  EXPECT_EQ(f.Convert(title), f.target + "_temp_\\index.htm") << f.Log();
  EXPECT_NE(f.Log().find("wrote "), std::string::npos) << "the compiler ran and wrote\n" << f.Log();
  EXPECT_FALSE(f.fs.Exists(f.target + "_temp_.chm"));
  EXPECT_TRUE(f.fs.IsFolder(f.target + kChinese + ".chm"));
  EXPECT_TRUE(FileExists(f.fs, f.target + "_temp_\\index.htm")) << "the staged page is kept";
}

}  // namespace
}  // namespace kembro
