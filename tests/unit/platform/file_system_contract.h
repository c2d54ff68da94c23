// One behaviour contract for every FileSystem implementation. Each implementation's test file
// instantiates FileSystemContract with a factory that gives a file system and an empty folder
// on it to work in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/file_system.h"

namespace kembro {

struct FileSystemUnderTest {
  std::unique_ptr<FileSystem> fs;
  std::string folder;  // an empty folder to work in, ending in "\"
  std::string volumeRoot;  // the root of that folder's volume, such as "C:\"
  std::function<void()> cleanUp;
};

struct FileSystemFactory {
  const char* name;
  std::function<FileSystemUnderTest()> make;
};

inline void PrintTo(const FileSystemFactory& factory, std::ostream* os) { *os << factory.name; }

class FileSystemContract : public testing::TestWithParam<FileSystemFactory> {
 protected:
  void SetUp() override { env_ = GetParam().make(); }
  void TearDown() override {
    if (env_.cleanUp) env_.cleanUp();
  }
  FileSystem& fs() { return *env_.fs; }
  std::string At(const std::string& relative) const { return env_.folder + relative; }
  const std::string& volumeRoot() const { return env_.volumeRoot; }
  // Whether a read-only file refuses to be rewritten here. Windows always enforces it; Wine
  // maps it to the Unix write permission, which the superuser passes by.
  bool EnforcesReadOnly() {
    const std::string probe = At("read-only probe");
    fs().WriteWhole(probe, "x");
    fs().SetAttributes(probe, attr::ReadOnly);
    const bool enforced = !fs().WriteWhole(probe, "y");
    fs().SetAttributes(probe, attr::Normal);
    fs().Delete(probe);
    return enforced;
  }

 private:
  FileSystemUnderTest env_;
};

}  // namespace kembro
