// What the index of saved pages takes from SQLite as the build compiles it (cmake/sqlite.cmake
// leaves much of SQLite out): the statements of find/index_store.cpp and the queries its find
// runs on them, on a database file in a folder, through SQLite's own file layer. Run natively
// on the host's disk, and under Wine on a Windows folder with the Windows build of SQLite.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace kembro {

// A fresh folder for databases, gone with everything in it when the object goes.
class SqliteFolderUnderTest {
 public:
  virtual ~SqliteFolderUnderTest() = default;
  virtual FileSystem& fs() = 0;
  // The folder as the seam names it, with its trailing "\".
  virtual std::string folder() = 0;
  // What SQLite is given to open the file at `path` (a path of the seam), in UTF-8.
  virtual std::string SqlitePath(const std::string& path) = 0;
};

struct SqliteFolderImplementation {
  const char* name;
  std::unique_ptr<SqliteFolderUnderTest> (*make)();
};

class SqliteBuildContract : public testing::TestWithParam<SqliteFolderImplementation> {
 protected:
  void SetUp() override { folder_ = GetParam().make(); }
  SqliteFolderUnderTest& folder() { return *folder_; }

 private:
  std::unique_ptr<SqliteFolderUnderTest> folder_;
};

inline std::string SqliteFolderImplementationName(const testing::TestParamInfo<SqliteFolderImplementation>& info) {
  return info.param.name;
}

}  // namespace kembro
