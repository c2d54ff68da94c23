#include "ui/folder_browser_win32.h"

#include <objbase.h>
#include <shlobj.h>

namespace kembro {
namespace {

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM startFolder) {
  if (message == BFFM_INITIALIZED && startFolder != 0) {
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, startFolder);
  }
  return 0;
}

// COM for the browser's shell objects, on this thread, for as long as the browser is open.
class ScopedCom {
 public:
  ScopedCom() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ScopedCom() {
    if (initialized_) CoUninitialize();
  }
  ScopedCom(const ScopedCom&) = delete;
  ScopedCom& operator=(const ScopedCom&) = delete;

 private:
  bool initialized_;
};

}  // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& startFolder) {
  const ScopedCom com;
  char displayName[MAX_PATH] = {};
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = SelectStartFolder;
  info.lParam = startFolder.empty() ? 0 : reinterpret_cast<LPARAM>(startFolder.c_str());
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (chosen == nullptr) return std::nullopt;
  char path[MAX_PATH] = {};
  const bool hasPath = SHGetPathFromIDListA(chosen, path) != FALSE;
  CoTaskMemFree(chosen);
  if (!hasPath) return std::nullopt;
  return std::string(path);
}

}  // namespace kembro
