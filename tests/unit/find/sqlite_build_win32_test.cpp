// The SQLite build's contract on a Windows folder, through SQLite's Windows file layer.
#include <windows.h>

#include <memory>

#include "find/sqlite_build_contract.h"
#include "platform/file_helpers.h"
#include "platform/win32/file_system_win32.h"
#include "support/file_tree.h"

namespace kembro {
namespace {

// A fresh folder under the user's temporary folder, removed afterwards.
class Win32SqliteFolder : public SqliteFolderUnderTest {
 public:
  Win32SqliteFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    static int counter = 0;
    folder_ = std::string(temp) + "kembro-sqlite-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(++counter) + "\\";
    RemoveTree(fs_, folder_);
    CreateFolderTree(fs_, folder_);
  }
  ~Win32SqliteFolder() override { RemoveTree(fs_, folder_); }
  FileSystem& fs() override { return fs_; }
  std::string folder() override { return folder_; }
  std::string SqlitePath(const std::string& path) override { return path; }

 private:
  Win32FileSystem fs_;
  std::string folder_;
};

std::unique_ptr<SqliteFolderUnderTest> MakeWin32Folder() { return std::make_unique<Win32SqliteFolder>(); }

INSTANTIATE_TEST_SUITE_P(Win32, SqliteBuildContract,
                         testing::Values(SqliteFolderImplementation{"Win32", &MakeWin32Folder}),
                         SqliteFolderImplementationName);

}  // namespace
}  // namespace kembro
