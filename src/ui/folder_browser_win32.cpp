#include "ui/folder_browser_win32.h"

#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/system_library_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM startFolder) {
  if (message == BFFM_INITIALIZED && startFolder != 0) {
    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, startFolder);
  }
  return 0;
}

// The functions the browser needs of shell32 and ole32, loaded when it is first shown.
struct BrowserFunctions {
  decltype(&CoInitialize) coInitialize = SystemFunction<decltype(&CoInitialize)>("ole32.dll", "CoInitialize");
  decltype(&CoUninitialize) coUninitialize =
      SystemFunction<decltype(&CoUninitialize)>("ole32.dll", "CoUninitialize");
  decltype(&CoTaskMemFree) coTaskMemFree = SystemFunction<decltype(&CoTaskMemFree)>("ole32.dll", "CoTaskMemFree");
  decltype(&SHBrowseForFolderW) browseForFolder =
      SystemFunction<decltype(&SHBrowseForFolderW)>("shell32.dll", "SHBrowseForFolderW");
  decltype(&SHGetPathFromIDListW) pathFromIdList =
      SystemFunction<decltype(&SHGetPathFromIDListW)>("shell32.dll", "SHGetPathFromIDListW");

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
  const std::wstring start = Utf8ToWide(startFolder);
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = SelectStartFolder;
  info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST chosen = functions.browseForFolder(&info);
  if (chosen == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool hasPath = functions.pathFromIdList(chosen, path) != FALSE;
  functions.coTaskMemFree(chosen);
  if (!hasPath) return std::nullopt;
  return WideToUtf8(path);
}

}  // namespace kembro
