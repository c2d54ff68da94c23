#include "ui/folder_browser_win32.h"

#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/system_library_win32.h"

namespace kembro {
namespace {

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM startFolder) {
  if (message == BFFM_INITIALIZED && startFolder != 0) {
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, startFolder);
  }
  return 0;
}

// The functions the browser needs of shell32 and ole32, loaded when it is first shown.
struct BrowserFunctions {
  decltype(&CoInitialize) coInitialize = SystemFunction<decltype(&CoInitialize)>("ole32.dll", "CoInitialize");
  decltype(&CoUninitialize) coUninitialize =
      SystemFunction<decltype(&CoUninitialize)>("ole32.dll", "CoUninitialize");
  decltype(&CoTaskMemFree) coTaskMemFree = SystemFunction<decltype(&CoTaskMemFree)>("ole32.dll", "CoTaskMemFree");
  decltype(&SHBrowseForFolderA) browseForFolder =
      SystemFunction<decltype(&SHBrowseForFolderA)>("shell32.dll", "SHBrowseForFolderA");
  decltype(&SHGetPathFromIDListA) pathFromIdList =
      SystemFunction<decltype(&SHGetPathFromIDListA)>("shell32.dll", "SHGetPathFromIDListA");

  bool Complete() const {
    return coInitialize && coUninitialize && coTaskMemFree && browseForFolder && pathFromIdList;
  }
};

// COM for the browser's shell objects, on this thread, for as long as the browser is open.
class ScopedCom {
 public:
  explicit ScopedCom(const BrowserFunctions& functions)
      : functions_(functions), initialized_(SUCCEEDED(functions.coInitialize(nullptr))) {}
  ~ScopedCom() {
    if (initialized_) functions_.coUninitialize();
  }
  ScopedCom(const ScopedCom&) = delete;
  ScopedCom& operator=(const ScopedCom&) = delete;

 private:
  const BrowserFunctions& functions_;
  bool initialized_;
};

}  // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& startFolder) {
  const BrowserFunctions functions;
  if (!functions.Complete()) return std::nullopt;
  const ScopedCom com(functions);
  char displayName[MAX_PATH] = {};
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = SelectStartFolder;
  info.lParam = startFolder.empty() ? 0 : reinterpret_cast<LPARAM>(startFolder.c_str());
  LPITEMIDLIST chosen = functions.browseForFolder(&info);
  if (chosen == nullptr) return std::nullopt;
  char path[MAX_PATH] = {};
  const bool hasPath = functions.pathFromIdList(chosen, path) != FALSE;
  functions.coTaskMemFree(chosen);
  if (!hasPath) return std::nullopt;
  return std::string(path);
}

}  // namespace kembro
