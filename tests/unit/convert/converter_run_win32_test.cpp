// The converter run on Windows: the child waited for with this thread's messages still
// handled, its handles closed, and the shell's delete of a staging tree; and the staging
// tree's readings over the Win32 file system.
#include "convert/converter_run_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "convert/converter.h"
#include "convert/converter_project.h"
#include "convert/page_script.h"
#include "convert/staging.h"
#include "platform/file_helpers.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

// A scratch folder, with the file system these tests work in it through.
class TempFolder {
 public:
  const std::string& path() const { return scratch_.path(); }
  Win32FileSystem& fs() { return fs_; }

 private:
  const ScratchFolder scratch_{"convert"};
  Win32FileSystem fs_;
};

// The stand-in converters are built beside this test program, in e2e\converters\.
std::string StandIn(const char* name) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string folder = self;
  return folder.substr(0, folder.find_last_of('\\') + 1) + "e2e\\converters\\" + name;
}

// A program folder holding the stand-in help compiler and a staged page with its project.
struct ConverterFixture {
  TempFolder temp;
  std::string converter;
  std::string project;
  std::string document;

  explicit ConverterFixture(const std::string& mode = "") {
    converter = temp.path() + "hhc.exe";
    EXPECT_TRUE(CopyFileA(StandIn("hhc.exe").c_str(), converter.c_str(), FALSE)) << StandIn("hhc.exe");
    if (!mode.empty()) temp.fs().WriteWhole(temp.path() + "hhc.mode", mode);
    const std::string staging = temp.path() + "web\\_temp_";
    CreateFolderTree(temp.fs(), staging);
    temp.fs().WriteWhole(staging + "\\index.htm", "<html><head></head></html>");
    document = temp.path() + "web\\Page.chm";
    project = staging + "\\default.hhp";
    temp.fs().WriteWhole(project, "[OPTIONS]\r\nCompiled file=" + document + "\r\n[FILES]\r\n" + staging + "\\index.htm");
  }
  std::string commandLine() const { return "\"" + converter + "\" \"" + project + "\""; }
  std::string log() { return temp.fs().ReadWhole(temp.path() + "hhc.log").value_or(""); }
};

TEST(RunAndWait, StartsTheConverterHiddenAndReturnsOnlyAfterItEnded) {
  ConverterFixture f;
  RunAndWait(f.commandLine(), SW_HIDE);
  const std::string log = f.log();
  EXPECT_NE(log.find("command " + f.commandLine() + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("show 0\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("staged complete\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("end 1\r\n"), std::string::npos) << "the run had ended when RunAndWait returned\n" << log;
  EXPECT_TRUE(FileExists(f.temp.fs(), f.document));
}

TEST(RunAndWait, AProgramThatCannotBeStartedReturnsAtOnce) {
  TempFolder temp;
  RunAndWait("\"" + temp.path() + "missing.exe\" \"x\"", SW_HIDE);
  RunAndWait("", SW_HIDE);
}

TEST(RunAndWait, ClosesBothHandlesOfTheChild) {
  ConverterFixture f;
  RunAndWait(f.commandLine(), SW_HIDE);  // a first run loads what the process keeps loaded
  DWORD before = 0, after = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  RunAndWait(f.commandLine(), SW_HIDE);
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  EXPECT_EQ(after, before);
  EXPECT_NE(f.log().find("end 2\r\n"), std::string::npos);
}

// A window of this thread that counts the messages it is handed and, at the third, tells the
// running converter to stop.
struct Listener {
  static inline int handled = 0;
  static inline bool childRanMeanwhile = true;
  static inline std::string stopFile;
  static inline std::string runningFile;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
      ++handled;
      // The converter runs on until told; each message arrives while it runs.
      childRanMeanwhile = childRanMeanwhile && GetFileAttributesA(stopFile.c_str()) == INVALID_FILE_ATTRIBUTES;
      if (handled == 3) {
        ScopedFileHandle stop(CreateFileA(stopFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
      }
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
};

TEST(RunAndWait, HandlesThisThreadsMessagesWhileAConverterRunsOn) {
  ConverterFixture f("run-on");
  Listener::handled = 0;
  Listener::stopFile = f.temp.path() + "hhc.stop";
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &Listener::Procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KembroConverterRunListener";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowA(windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 3; ++i) PostMessageA(window, WM_APP, 0, 0);
  PostQuitMessage(7);

  RunAndWait(f.commandLine(), SW_HIDE);

  EXPECT_EQ(Listener::handled, 3);
  EXPECT_TRUE(Listener::childRanMeanwhile);
  EXPECT_NE(f.log().find("ran on\r\nend 1\r\n"), std::string::npos) << f.log();
  // A quit request taken from the queue meanwhile is there again for the program's loop.
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
  DestroyWindow(window);
  UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
}

TEST(RemoveFolderTree, DeletesTheWholeTreeAndNothingBeside) {
  TempFolder temp;
  Win32FileSystem& fs = temp.fs();
  const std::string staging = temp.path() + "_temp_";
  CreateFolderTree(fs, staging + "\\index_files\\deep folder");
  fs.WriteWhole(staging + "\\index.htm", "page");
  fs.WriteWhole(staging + "\\index_files\\my pic.gif", "gif");
  fs.WriteWhole(staging + "\\index_files\\deep folder\\hidden.css", "css");
  fs.SetAttributes(staging + "\\index_files\\deep folder\\hidden.css", attr::Hidden | attr::System);
  fs.WriteWhole(staging + "\\default.hhp", "project");
  CreateFolderTree(fs, temp.path() + "_temp_1");
  fs.WriteWhole(temp.path() + "_temp_1\\keep.htm", "keep");
  fs.WriteWhole(temp.path() + "_temp_.htm", "keep");

  RemoveFolderTree(nullptr, staging);

  EXPECT_FALSE(fs.Exists(staging));
  EXPECT_TRUE(FileExists(fs, temp.path() + "_temp_1\\keep.htm"));
  EXPECT_TRUE(FileExists(fs, temp.path() + "_temp_.htm"));
}

TEST(FolderTreeSizeOnWindows, CountsHiddenAndSystemFilesAndSizesBeyondFourGigabytes) {
  TempFolder temp;
  Win32FileSystem& fs = temp.fs();
  const std::string staging = temp.path() + "_temp_";
  CreateFolderTree(fs, staging + "\\index_files");
  fs.WriteWhole(staging + "\\index.htm", std::string(1000, 'a'));
  fs.WriteWhole(staging + "\\index_files\\h.gif", std::string(200, 'b'));
  fs.SetAttributes(staging + "\\index_files\\h.gif", attr::Hidden);
  fs.WriteWhole(staging + "\\index_files\\s.css", std::string(30, 'c'));
  fs.SetAttributes(staging + "\\index_files\\s.css", attr::Hidden | attr::System);
  EXPECT_EQ(FolderTreeSize(fs, staging), 1230u);

  // A sparse file of 5 GiB: its size needs the high part.
  const std::string big = staging + "\\index_files\\big.bin";
  {
    ScopedFileHandle file(CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    ASSERT_TRUE(file.valid());
    LARGE_INTEGER end;
    end.QuadPart = 5LL << 30;
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.get()));
  }
  EXPECT_EQ(FolderTreeSize(fs, staging), (uint64_t{5} << 30) + 1230);
  EXPECT_EQ(FolderTreeSize(fs, temp.path() + "missing"), 0u);
}

TEST(StagingOnWindows, PrepareListAndInjectOverTheRealFolders) {
  TempFolder temp;
  Win32FileSystem& fs = temp.fs();
  CreateFolderTree(fs, temp.path() + "web\\_temp_");
  fs.WriteWhole(temp.path() + "web\\_temp_1", "a file takes the name too");
  const Staging staging = PrepareStaging(fs, temp.path() + "web");
  EXPECT_EQ(staging.folder, temp.path() + "web\\_temp_2");
  EXPECT_EQ(staging.dialogPath, temp.path() + "web\\_temp_2\\index.htm");
  ASSERT_TRUE(fs.IsFolder(staging.folder));

  CreateFolderTree(fs, staging.folder + "\\index_files");
  fs.WriteWhole(staging.dialogPath, "<HEAD></HEAD>");
  fs.WriteWhole(staging.folder + "\\index_files\\frame.html", "<head>");
  fs.WriteWhole(staging.folder + "\\index_files\\style.css", "<head>");

  const std::string listed = ListStagedFiles(fs, staging.folder);
  for (const char* name : {"\\index.htm", "\\index_files\\frame.html", "\\index_files\\style.css"}) {
    EXPECT_NE(listed.find("\r\n" + staging.folder + name), std::string::npos) << name << listed;
  }
  EXPECT_TRUE(listed.starts_with("\r\n"));

  InjectOnErrorScript(fs, staging.folder);
  EXPECT_EQ(fs.ReadWhole(staging.dialogPath), std::string("<HEAD>") + kOnErrorScript + "</HEAD>");
  EXPECT_EQ(fs.ReadWhole(staging.folder + "\\index_files\\style.css"), "<head>");
  EXPECT_EQ(fs.ReadWhole(staging.folder + "\\index_files\\frame.html"), std::string("<head>") + kOnErrorScript);
  EXPECT_FALSE(fs.Exists(staging.folder + "\\index_files\\frame.html.~tmp"));
}

// Files and folders made and looked at by their wide names, for the names outside the code page.
bool MakeFolderWide(const std::string& path) { return CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr) != 0; }
bool WriteWide(const std::string& path, const std::string& bytes) {
  const ScopedFileHandle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD wrote = 0;
  return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
         wrote == bytes.size();
}
bool ExistsWide(const std::string& path) {
  return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87";                                    // 中文
const std::string kCyrillic = "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8";  // Новости

// The command line reaches the child as the wide text of its UTF-8: an ANSI child reads it as
// the system converts that text to its code page.
TEST(RunAndWait, TheCommandLineIsTheWideTextOfItsUtf8) {
  for (const std::string& word : {kCyrillic, kChinese, std::string("caf\xC3\xA9")}) {
    SCOPED_TRACE(word);
    ConverterFixture f;
    const std::string commandLine = "\"" + f.converter + "\" " + word + " \"" + f.project + "\"";
    RunAndWait(commandLine, SW_HIDE);
    const std::wstring wide = Utf8ToWide(commandLine);
    std::string asAnsi(wide.size() * 2 + 1, '\0');
    asAnsi.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()),
                                                          asAnsi.data(), static_cast<int>(asAnsi.size()), nullptr,
                                                          nullptr)));
    const std::string log = f.log();
    EXPECT_NE(log.find("command " + asAnsi + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("end 1\r\n"), std::string::npos) << log;
  }
}

// Started in a staging folder whose name the code page cannot write, the stand-in help
// compiler finds the project by its bare name and the files it names relative to its folder,
// and writes the document beside the staging folder, as the real one does.
TEST(RunAndWait, StartsTheConverterInAFolderOfAnyScript) {
  TempFolder temp;
  const std::string converter = temp.path() + "hhc.exe";
  ASSERT_TRUE(CopyFileA(StandIn("hhc.exe").c_str(), converter.c_str(), FALSE));
  const std::string target = temp.path() + kChinese + "\\";
  const std::string staging = target + "_temp_";
  ASSERT_TRUE(MakeFolderWide(target));
  ASSERT_TRUE(MakeFolderWide(staging));
  ASSERT_TRUE(MakeFolderWide(staging + "\\index_files"));
  ASSERT_TRUE(WriteWide(staging + "\\index.htm", "<html><head></head></html>"));
  ASSERT_TRUE(WriteWide(staging + "\\index_files\\a.gif", "GIF"));
  ASSERT_TRUE(WriteWide(staging + "\\default.hhp",
                        "[OPTIONS]\r\nCompiled file=..\\_temp_.chm\r\n[FILES]\r\nindex.htm\r\nindex_files\\a.gif"));

  RunAndWait("\"" + converter + "\" \"default.hhp\"", SW_HIDE, staging);

  const std::string log = temp.fs().ReadWhole(temp.path() + "hhc.log").value_or("");
  EXPECT_NE(log.find("file index.htm 26 plain\r\nfile index_files\\a.gif 3 plain\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("staged complete\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("unlisted"), std::string::npos) << log;
  EXPECT_TRUE(ExistsWide(target + "_temp_.chm")) << log;

  RemoveFolderTree(nullptr, target);
  EXPECT_FALSE(ExistsWide(target)) << "the shell deletes a tree of any script";
}

// The stand-ins read the project files the builders write, in the code page of the run, and
// write the document where the project names it; told so, they write nothing.
TEST(StandInConverters, WriteTheDocumentTheProjectNames) {
  struct Case {
    const char* name;
    const char* converter;
    const char* mode;
    bool writes;
  };
  const Case cases[] = {
      {"help compiler", "hhc.exe", "", true},
      {"iSiloX", "isiloxc.exe", "", true},
      {"help compiler told to write nothing", "hhc.exe", "nothing", false},
      {"iSiloX told to write nothing", "isiloxc.exe", "nothing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    Win32FileSystem& fs = temp.fs();
    const std::string base = std::string(c.converter).substr(0, std::string(c.converter).find('.'));
    ASSERT_TRUE(CopyFileA(StandIn(c.converter).c_str(), (temp.path() + c.converter).c_str(), FALSE));
    if (*c.mode != 0) fs.WriteWhole(temp.path() + base + ".mode", c.mode);
    // A folder and a document name with "&" and a letter beyond ASCII of the run's code page,
    // made by their wide names.
    const std::string letter = GetACP() == 1251 ? "\xD0\xB9" : "\xC3\xA9";  // й or é
    const std::string target = temp.path() + "A & B " + letter + "\\";
    const std::string staging = target + "_temp_";
    ASSERT_TRUE(MakeFolderWide(target) && MakeFolderWide(staging) && MakeFolderWide(staging + "\\index_files"));
    ASSERT_TRUE(WriteWide(staging + "\\index.htm", "<html><head></head></html>"));
    ASSERT_TRUE(WriteWide(staging + "\\index_files\\a b.gif", "GIF"));
    const std::string document = target + "T & " + letter + FindConverter(c.converter)->extension;
    Win32Codepage codepage;
    const ConverterProject project =
        std::string(c.converter) == kHelpCompiler
            ? BuildHelpProject(staging, document, "T", "",
                               "\r\n" + staging + "\\index.htm\r\n" + staging + "\\index_files\\a b.gif")
            : BuildIsiloList(staging, document, "T", "");
    ASSERT_TRUE(WriteWide(project.projectPath, ProjectFileBytes(project, codepage)));

    RunAndWait(ConverterCommandLine(temp.path(), c.converter, project.argumentText), SW_HIDE);

    const std::string log = fs.ReadWhole(temp.path() + base + ".log").value_or("");
    EXPECT_NE(log.find("staged complete\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("file index.htm 26 plain\r\nfile index_files\\a b.gif 3 plain\r\n"), std::string::npos) << log;
    EXPECT_EQ(fs.ReadWhole(temp.path() + base + ".project.1"), ProjectFileBytes(project, codepage));
    EXPECT_EQ(ExistsWide(document), c.writes) << log;
    RemoveFolderTree(nullptr, target);
  }
}

}  // namespace
}  // namespace kembro
