// The scratch folder the Windows suites work in: fresh for each object, and gone with all it
// held, so that no suite sees another's files and none leaves any behind.
#include "support/scratch_folder_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/file_tree.h"

namespace kembro {
namespace {

bool Exists(const std::string& path) {
  return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(ScratchFolder, EachIsAnEmptyFolderOfItsOwnAndGoesWithEverythingInIt) {
  Win32FileSystem fs;
  std::string path;
  {
    const ScratchFolder first("probe");
    const ScratchFolder second("probe");
    ASSERT_TRUE(first.made());
    ASSERT_TRUE(second.made());
    path = first.path();
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(path.back(), '\\');
    EXPECT_TRUE(fs.IsFolder(path));
    EXPECT_EQ(ListTree(fs, path), std::vector<std::string>{});

    ASSERT_TRUE(fs.WriteWhole(path + "plain.txt", "a"));
    ASSERT_TRUE(fs.WriteWhole(path + "kept.txt", "b"));
    ASSERT_TRUE(fs.SetAttributes(path + "kept.txt", attr::ReadOnly));
    ASSERT_TRUE(CreateFolderTree(fs, path + "below\\deeper"));
    ASSERT_TRUE(fs.WriteWhole(path + "below\\deeper\\page.html", "c"));
  }
  EXPECT_FALSE(Exists(path)) << path;
}

}  // namespace
}  // namespace kembro
