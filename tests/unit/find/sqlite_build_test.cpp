// The SQLite build's contract on the native disk.
#include <memory>

#include "find/sqlite_build_contract.h"
#include "support/disk_file_system.h"

namespace kembro {
namespace {

class DiskSqliteFolder : public SqliteFolderUnderTest {
 public:
  DiskSqliteFolder() { fs_.CreateFolder("C:\\S"); }
  FileSystem& fs() override { return fs_; }
  std::string folder() override { return "C:\\S\\"; }
  std::string SqlitePath(const std::string& path) override { return fs_.NativePath(path); }

 private:
  DiskFileSystem fs_;
};

std::unique_ptr<SqliteFolderUnderTest> MakeDiskFolder() { return std::make_unique<DiskSqliteFolder>(); }

// The maker's address is passed, not a folder, so SetUp builds a new DiskSqliteFolder for each
// test.
INSTANTIATE_TEST_SUITE_P(Disk, SqliteBuildContract,
                         testing::Values(SqliteFolderImplementation{"Disk", &MakeDiskFolder}),
                         SqliteFolderImplementationName);

}  // namespace
}  // namespace kembro
