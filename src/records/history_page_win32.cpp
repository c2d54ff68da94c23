#include "records/history_page_win32.h"

#include "platform/lock_names.h"
#include "platform/win32/locks_win32.h"
#include "platform/win32/program_end_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {

namespace {

using FormatFunction = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

// `when` in `picture` of the user's default locale, through GetDateFormatW or GetTimeFormatW
// (asked for the size first), in UTF-8; empty when the system cannot format it.
std::string FormatLocal(FormatFunction format, const SYSTEMTIME* when, const wchar_t* picture) {
  const int size = format(LOCALE_USER_DEFAULT, 0, when, picture, nullptr, 0);
  if (size <= 0) return "";
  std::wstring text(static_cast<size_t>(size), L'\0');
  const int written = format(LOCALE_USER_DEFAULT, 0, when, picture, &text[0], size);
  if (written <= 0) return "";
  text.resize(static_cast<size_t>(written) - 1);  // less the terminating zero
  return WideToUtf8(text);
}

}  // namespace

std::string LocalHistoryDate(const SYSTEMTIME* when) { return FormatLocal(GetDateFormatW, when, L"dddd dd.MM.yyyy"); }

std::string LocalHistoryTime(const SYSTEMTIME* when) { return FormatLocal(GetTimeFormatW, when, L"HH:mm:ss"); }

std::optional<std::string> LoadHistoryTemplate(HMODULE module) {
  HRSRC found = FindResourceA(module, "KEMBROHISTORY", MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (found == nullptr) return std::nullopt;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);  // a module's resources need no freeing
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(bytes), size);
}

void AddHistoryEntry(FileSystem& fs, const HistoryEntry& entry, const std::string& quickSaveFolder,
                     bool reverseOrder, uint32_t lockWaitMs) {
  HistoryResult result = HistoryResult::NotRecorded;
  {
    Win32Locks locks;
    const HeldLock lock = LockFolder(locks, quickSaveFolder, lockWaitMs);
    if (!lock) return;
    SYSTEMTIME now;
    GetLocalTime(&now);  // one moment for both texts, so a save at midnight is not split
    HistoryEnvironment env{LoadHistoryTemplate().value_or(std::string()), LocalHistoryDate(&now),
                           LocalHistoryTime(&now)};
    result = AddHistoryEntry(fs, env, entry, quickSaveFolder, reverseOrder);
  }
  // The box waits for the user: the folder's lock is not kept meanwhile.
  if (result == HistoryResult::UpgradeImpossible) {
    StopWithFailure(kHistoryUpgradeFailedText);
  }
}

}  // namespace kembro
