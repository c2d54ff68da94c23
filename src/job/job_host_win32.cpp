#include "job/job_host_win32.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paths/utf8.h"
#include "platform/win32/program_end_win32.h"
#include "platform/win32/system_library_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "records/history_page_win32.h"
#include "snapshot/window_snapshot_win32.h"

namespace kembro {
namespace {

// Room for the path the user chooses, in UTF-16 units: more than any path the dialog gives.
constexpr size_t kFileBufferSize = 4096;

using FormatFunction = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

// `when` in `picture` of the user's default locale (asked for the size first), as UTF-8; empty
// when the system cannot format it.
std::string FormatLocal(FormatFunction format, const SYSTEMTIME& when, const wchar_t* picture) {
  const int size = format(LOCALE_USER_DEFAULT, 0, &when, picture, nullptr, 0);
  if (size <= 0) return std::string();
  std::wstring text(static_cast<size_t>(size), L'\0');
  const int written = format(LOCALE_USER_DEFAULT, 0, &when, picture, &text[0], size);
  if (written <= 0) return std::string();
  text.resize(static_cast<size_t>(written) - 1);  // less the terminating zero
  return WideToUtf8(text);
}

}  // namespace

std::string SaveDialogFilter(const std::string& filter) {
  const size_t bar = filter.find('|');
  const std::string description = filter.substr(0, bar);
  const std::string pattern = bar == std::string::npos ? filter : filter.substr(bar + 1);
  std::string list = description;
  list += '\0';
  list += pattern;
  list += '\0';
  list += '\0';
  return list;
}

bool Win32JobHost::ConfirmLowFreeSpace(const std::string& text) {
  return MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(kErrorCaption).c_str(),
                     MB_ICONWARNING | MB_OKCANCEL) == IDOK;
}

std::optional<std::string> Win32JobHost::AskSavePath(WindowId owner, const std::string& filter,
                                                     const std::string& proposedName) {
  // The filter list holds NULs; the conversion takes them whole.
  const std::wstring filterList = Utf8ToWide(SaveDialogFilter(filter));
  // The proposed name ends at its first NUL, as the dialog reads it, and is cut between two
  // characters.
  const std::string name = proposedName.substr(0, proposedName.find('\0'));
  const std::wstring proposed = Utf8ToWide(name.substr(0, Utf8HeadBytes(name, kProposedNameLimit)));
  std::vector<wchar_t> file(kFileBufferSize, L'\0');
  proposed.copy(file.data(), std::min(proposed.size(), kProposedNameLimit));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = reinterpret_cast<HWND>(owner);
  dialog.lpstrFilter = filterList.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_LONGNAMES | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST |
                 OFN_HIDEREADONLY;
  const auto getSaveFileName = SystemFunction<decltype(&GetSaveFileNameW)>("comdlg32.dll", "GetSaveFileNameW");
  if (getSaveFileName == nullptr || !getSaveFileName(&dialog)) return std::nullopt;
  return WideToUtf8(file.data());
}

std::string Win32JobHost::LocalTimeStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);  // one moment for both halves, so a save at midnight is not split
  return FormatLocal(GetDateFormatW, now, L"yyyyMMdd") + FormatLocal(GetTimeFormatW, now, L"HHmmss");
}

HistoryEnvironment Win32JobHost::HistoryNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return HistoryEnvironment{LoadHistoryTemplate().value_or(std::string()), LocalHistoryDate(&now),
                            LocalHistoryTime(&now)};
}

bool Win32JobHost::SnapshotWindow(WindowId window, const std::string& path, bool wholeWindow) {
  return kembro::SnapshotWindow(reinterpret_cast<HWND>(window), path, wholeWindow);
}

}  // namespace kembro
