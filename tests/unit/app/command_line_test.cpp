#include "app/command_line.h"

#include <gtest/gtest.h>

namespace kembro {
namespace {

struct TailCase {
  const char* name;
  std::string commandLine;
  std::string tail;
};

TEST(CommandLineTail, SkipsTheProgramNameAsTheRuntimeDoes) {
  const TailCase cases[] = {
      {"plain name", "Kembro.exe /format=mht", " /format=mht"},
      {"quoted name with blanks", "\"C:\\Program Files\\Kembro\\Kembro.exe\" /format=mht", " /format=mht"},
      {"quote inside the name", "C:\\Pro\"gram Fi\"les\\Kembro.exe /a", " /a"},
      {"unclosed quote swallows the rest", "\"C:\\Kembro.exe /format=mht", ""},
      {"leading blanks and control bytes", " \t\x01Kembro.exe /x", " /x"},
      {"empty pairs of quotes among the leading blanks", " \"\" \"\"Kembro.exe /x", " /x"},
      {"nothing after the name", "Kembro.exe", ""},
      {"tail keeps every blank", "Kembro.exe   /a  /b ", "   /a  /b "},
      {"tab ends the name", "Kembro.exe\t/a", "\t/a"},
      {"bytes above 0x7F belong to the name", "C:\\\xCF\xE0\xEF\xEA\xE0\\K.exe /a", " /a"},
      {"empty command line", "", ""},
      {"taken up to the first NUL", std::string("Kembro.exe /a\0/b", 16), " /a"},
      {"quoted run then more name", "\"C:\\a b\"\\K.exe /x", " /x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandLineTail(c.commandLine), c.tail);
  }
}

TEST(ProgramFiles, FolderAndSettingsPathComeFromTheExecutablePath) {
  EXPECT_EQ(ProgramFolder("C:\\Program Files\\Kembro\\Kembro.exe"), "C:\\Program Files\\Kembro\\");
  EXPECT_EQ(ProgramFolder("Kembro.exe"), "");
  EXPECT_EQ(SettingsFilePath("C:\\Program Files\\Kembro\\Kembro.exe"), "C:\\Program Files\\Kembro\\Kembro.ini");
  EXPECT_EQ(SettingsFilePath("C:\\my.tools\\Saver.EXE"), "C:\\my.tools\\Saver.ini");
  EXPECT_EQ(SettingsFilePath("C:\\my.tools\\Saver"), "C:\\my.tools\\Saver.ini");
}

}  // namespace
}  // namespace kembro
