#include "paths/paths.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/file_helpers.h"
#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

struct PartsCase {
  std::string path;
  std::string folder;
  std::string name;
  std::string ext;
  std::string stem;
};

TEST(PathParts, SplitAtTheLastDelimiterAndTheLastDot) {
  const PartsCase cases[] = {
      {"C:\\web\\page.html", "C:\\web\\", "page.html", ".html", "page"},
      {"page.html", "", "page.html", ".html", "page"},
      {"C:", "C:", "", "", ""},
      {"C:\\web\\", "C:\\web\\", "", "", ""},
      {"http://host/a.b/c", "http://host/a.b/", "c", ".b/c", "c"},
      {"d:name.tar.gz", "d:", "name.tar.gz", ".gz", "name.tar"},
      {"C:\\x\\.hidden", "C:\\x\\", ".hidden", ".hidden", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(FileNamePart(c.path), c.name);
    EXPECT_EQ(FileExtension(c.path), c.ext);
    EXPECT_EQ(NameWithoutExtension(c.path), c.stem);
  }
}

TEST(PathParts, ChangeExtensionKeepsTheFolder) {
  EXPECT_EQ(ChangeExtension("C:\\Q\\KembroHistory.html", ".bak"), "C:\\Q\\KembroHistory.bak");
  EXPECT_EQ(ChangeExtension("C:\\Q\\noext", ".old"), "C:\\Q\\noext.old");
  EXPECT_EQ(ChangeExtension("a.b.c", ""), "a.b");
}

TEST(PathParts, SmallTextHelpers) {
  EXPECT_EQ(WithTrailingBackslash(""), "\\");
  EXPECT_EQ(WithTrailingBackslash("C:\\web"), "C:\\web\\");
  EXPECT_EQ(WithTrailingBackslash("C:\\web\\"), "C:\\web\\");
  EXPECT_EQ(LowerCaseAscii("AbC\xC3\x80\xC3\x9FZ"), "abc\xC3\x80\xC3\x9Fz");  // only ASCII letters change
  EXPECT_EQ(DropLastChars("abcdef", 2), "abcd");
  EXPECT_EQ(DropLastChars("ab", 2), "");
  EXPECT_EQ(DropLastChars("a", 2), "");
  EXPECT_EQ(DropLastChars("abc", 0), "abc");
}

TEST(NormalisedAbsolutePath, ResolvesDotsAndSlashesOfAnAbsolutePathOnly) {
  struct Case {
    std::string path;
    std::optional<std::string> normalised;
  };
  const Case cases[] = {
      {"C:\\a\\b", "C:\\a\\b"},
      {"C:\\a\\b\\", "C:\\a\\b"},
      {"C:\\", "C:\\"},
      {"Z:/data/x", "Z:\\data\\x"},                           // "/" is a separator
      {"sand\\side\\..\\target", std::nullopt},              // relative
      {"C:\\sand\\side\\..\\target", "C:\\sand\\target"},
      {"C:\\a\\.\\b\\\\c\\.", "C:\\a\\b\\c"},
      {"C:\\a\\..\\..\\b", std::nullopt},                   // above the root
      {"C:\\a\\..", "C:\\"},
      {"C:\\Kembro\\Z:/data/x", std::nullopt},                // a colon in a part
      {"C:\\a\\b?\\c", std::nullopt},
      {"C:\\a\\b\tc", std::nullopt},
      {"C:relative", std::nullopt},                         // drive-relative
      {"\\\\host\\share\\a\\..\\b", "\\\\host\\share\\b"},
      {"//host/share", "\\\\host\\share\\"},
      {"\\\\host\\share\\..", std::nullopt},
      {"\\\\\\share\\a", std::nullopt},                    // no host
      {"\\\\host\\\\a", std::nullopt},                     // no share
      {"\\rooted\\only", std::nullopt},
      {"", std::nullopt},
      {"C:\\\xC3\x80\xC3\xA9\xC2\xA0 .x\\y z", "C:\\\xC3\x80\xC3\xA9\xC2\xA0 .x\\y z"},  // letters and blanks pass
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NormalisedAbsolutePath(c.path), c.normalised);
  }
}

TEST(FileExists, IsTrueForFilesOnly) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\a.html", "x");
  fs.AddFolder("C:\\q\\b.html");
  EXPECT_TRUE(FileExists(fs, "C:\\q\\a.html"));
  EXPECT_TRUE(FileExists(fs, "c:\\Q\\A.HTML"));
  EXPECT_FALSE(FileExists(fs, "C:\\q\\b.html"));
  EXPECT_FALSE(FileExists(fs, "C:\\q\\c.html"));
}

}  // namespace
}  // namespace kembro
