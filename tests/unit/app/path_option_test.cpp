#include "app/path_option.h"

#include <gtest/gtest.h>

#include "paths/paths.h"

namespace kembro {
namespace {

struct PathCase {
  const char* name;
  std::string path;
  bool expected;
};

TEST(IsContainedFolderPath, OnlyNamesBelowTheFolderItIsRelativeTo) {
  const PathCase cases[] = {
      {"a name", "Pages", true},
      {"names with backslashes", "Pages\\2024\\March", true},
      {"names with forward slashes", "Pages/2024", true},
      {"one closing separator", "Pages\\", true},
      {"blanks, dots and letters inside names", "My pages\\v1.2 notes", true},
      {"bytes above 0x7F are letters", "\xD0\xE0\xE7\xED\xEE\xE5", true},
      {"a dot at the start of a name", ".hidden", true},
      {"empty", "", false},
      {"..", "..", false},
      {".. first", "..\\x", false},
      {".. last", "x\\..", false},
      {".. in the middle", "x\\..\\..\\y", false},
      {".. with slashes", "../../x", false},
      {".. inside a name", "a..b", false},
      {"a name of dots Windows trims away", "...", false},
      {"a lone dot", ".", false},
      {"a dot part", "x\\.\\y", false},
      {"environment variable", "%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Startup", false},
      {"a lone percent sign", "50%", false},
      {"shell folder placeholder", "%DesktopDir%", false},
      {"drive alone", "C:", false},
      {"drive-relative", "C:x", false},
      {"drive root", "C:\\x", false},
      {"drive with a forward slash", "c:/x", false},
      {"root of the current drive", "\\x", false},
      {"root with a forward slash", "/x", false},
      {"share", "\\\\host\\share", false},
      {"share with forward slashes", "//host/share", false},
      {"the \\\\?\\ namespace", "\\\\?\\C:\\x", false},
      {"the \\\\.\\ namespace", "\\\\.\\C:\\x", false},
      {"the \\??\\ prefix", "\\??\\C:\\x", false},
      {"a stream", "x:stream", false},
      {"a stream on a later name", "x\\y:$DATA", false},
      {"two separators in a row", "x\\\\y", false},
      {"two closing separators", "x\\\\", false},
      {"a name ending in a blank", "x \\y", false},
      {"a last name ending in a blank", "x\\y ", false},
      {"a name ending in a dot", "x.\\y", false},
      {"a last name ending in a dot", "x\\y.", false},
      {"a name beginning with a blank", " x", false},
      {"a name of blanks", "x\\ \\y", false},
      {"a device as the first name", "nul\\x", false},
      {"a device with an extension", "con.txt", false},
      {"a device as the last name", "x\\AUX", false},
      {"a device before blanks and a dot", "x\\lpt3 .log", false},
      {"a numbered device", "COM1", false},
      {"a device with a superscript digit", "COM\xB9\\x", false},
      {"a wildcard", "x*", false},
      {"a question mark", "x?y", false},
      {"a quote", "x\"y", false},
      {"angle brackets", "x<y>", false},
      {"a bar", "x|y", false},
      {"a tab", "x\ty", false},
      {"a NUL", std::string("x\0y", 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsContainedFolderPath(c.path), c.expected) << c.path;
    // Whatever it allows, Windows' own reading of the joined path stays in the base.
    if (c.expected) {
      const auto joined = NormalisedAbsolutePath("C:\\Base\\" + c.path);
      ASSERT_TRUE(joined.has_value());
      EXPECT_EQ(joined->rfind("C:\\Base\\", 0), 0u) << *joined;
    }
  }
}

TEST(IsDeviceNamespacePath, TheNamespacesThatPassByThePathRules) {
  const PathCase cases[] = {
      {"\\\\?\\", "\\\\?\\C:\\Saved", true},
      {"\\\\.\\", "\\\\.\\C:\\Saved", true},
      {"a device", "\\\\.\\nul", true},
      {"\\\\?\\UNC", "\\\\?\\UNC\\host\\share", true},
      {"\\??\\", "\\??\\C:\\Saved", true},
      {"//?/", "//?/C:/Saved", true},
      {"//./", "//./C:/Saved", true},
      {"mixed separators", "\\/?\\C:\\x", true},
      {"/?" "?/", "/?" "?/C:/x", true},
      {"the prefix alone", "\\\\?", true},
      {"the dot prefix alone", "\\\\.", true},
      {"after leading blanks", "  \\\\?\\C:\\x", true},
      {"a drive path", "C:\\Saved", false},
      {"a share", "\\\\host\\share", false},
      {"a host beginning with a dot", "\\\\.host\\share", false},
      {"a host beginning with a question mark", "\\\\?x\\share", false},
      {"a relative name", "Saved", false},
      {"the marks further on", "C:\\\\?\\x", false},
      {"one question mark after the root", "\\?\\x", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDeviceNamespacePath(c.path), c.expected) << c.path;
  }
}

}  // namespace
}  // namespace kembro
