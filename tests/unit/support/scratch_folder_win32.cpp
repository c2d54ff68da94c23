#include "support/scratch_folder_win32.h"

#include <windows.h>

#include <atomic>

#include "platform/file_helpers.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/file_tree.h"

namespace kembro {
namespace {

std::string TemporaryFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  return n > 0 && n <= MAX_PATH ? WideToUtf8(std::wstring_view(temp, n)) : std::string();
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& tag) {
  static std::atomic<unsigned> counter{0};
  const std::string temp = TemporaryFolder();
  if (temp.empty()) return;  // no folder, and no relative path that would land elsewhere
  path_ = temp + "kembro-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) +
          "\\";
  Win32FileSystem fs;
  RemoveTree(fs, path_);
  made_ = CreateFolderTree(fs, path_);
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  Win32FileSystem fs;
  RemoveTree(fs, path_);
}

}  // namespace kembro
