#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/file_system_contract.h"
#include "platform/win32/file_system_win32.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

// A scratch folder for each test, removed by the clean-up.
FileSystemUnderTest MakeWin32() {
  auto scratch = std::make_shared<ScratchFolder>("fs");
  const std::string folder = scratch->path();
  return FileSystemUnderTest{std::make_unique<Win32FileSystem>(), folder, folder.substr(0, 3),
                             [scratch]() mutable { scratch.reset(); }};
}

INSTANTIATE_TEST_SUITE_P(Win32, FileSystemContract, testing::Values(FileSystemFactory{"win32", &MakeWin32}));

}  // namespace
}  // namespace kembro
