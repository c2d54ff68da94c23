#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_helpers.h"
#include "platform/file_system_contract.h"
#include "platform/win32/file_system_win32.h"
#include "support/file_tree.h"

namespace kembro {
namespace {

// A fresh folder under the user's temporary folder for each test, removed afterwards.
FileSystemUnderTest MakeWin32() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  static int counter = 0;
  const std::string folder = std::string(temp) + "kembro-fs-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++counter) + "\\";
  auto fs = std::make_unique<Win32FileSystem>();
  RemoveTree(*fs, folder);
  CreateFolderTree(*fs, folder);
  FileSystem* raw = fs.get();
  return FileSystemUnderTest{std::move(fs), folder, folder.substr(0, 3),
                             [raw, folder] { RemoveTree(*raw, folder); }};
}

INSTANTIATE_TEST_SUITE_P(Win32, FileSystemContract, testing::Values(FileSystemFactory{"win32", &MakeWin32}));

}  // namespace
}  // namespace kembro
