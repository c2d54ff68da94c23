#include "records/history_page_win32.h"

namespace kembro {
namespace {

constexpr char kErrorCaption[] = "Kembro Error";

}  // namespace

std::string LocalHistoryDate(const SYSTEMTIME* when) {
  const char* picture = "dddd dd.MM.yyyy";
  const int size = GetDateFormatA(LOCALE_USER_DEFAULT, 0, when, picture, nullptr, 0);
  if (size <= 0) return "";
  std::string text(static_cast<size_t>(size), '\0');
  const int written = GetDateFormatA(LOCALE_USER_DEFAULT, 0, when, picture, &text[0], size);
  if (written <= 0) return "";
  text.resize(static_cast<size_t>(written) - 1);  // less the terminating zero
  return text;
}

std::string LocalHistoryTime(const SYSTEMTIME* when) {
  const char* picture = "HH:mm:ss";
  const int size = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, when, picture, nullptr, 0);
  if (size <= 0) return "";
  std::string text(static_cast<size_t>(size), '\0');
  const int written = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, when, picture, &text[0], size);
  if (written <= 0) return "";
  text.resize(static_cast<size_t>(written) - 1);
  return text;
}

std::string AnsiToUtf8(const std::string& ansi) {
  if (ansi.empty()) return "";
  const int length = static_cast<int>(ansi.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  if (wide <= 0) return ansi;
  std::wstring utf16(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, &utf16[0], wide);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return ansi;
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

std::optional<std::string> LoadHistoryTemplate(HMODULE module) {
  HRSRC found = FindResourceA(module, "KEMBROHISTORY", MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (found == nullptr) return std::nullopt;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);  // a module's resources need no freeing
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(bytes), size);
}

void AddHistoryEntry(FileSystem& fs, const std::string& title, const std::string& savedPath,
                     const std::string& address, const std::string& quickSaveFolder, bool methodIsAll,
                     bool reverseOrder) {
  SYSTEMTIME now;
  GetLocalTime(&now);  // one moment for both texts, so a save at midnight is not split
  HistoryEnvironment env{LoadHistoryTemplate().value_or(std::string()), LocalHistoryDate(&now),
                         LocalHistoryTime(&now), AnsiToUtf8};
  const HistoryResult result =
      AddHistoryEntry(fs, env, title, savedPath, address, quickSaveFolder, methodIsAll, reverseOrder);
  if (result == HistoryResult::UpgradeImpossible) {
    MessageBoxA(nullptr, kHistoryUpgradeFailedText, kErrorCaption, MB_OK | MB_ICONWARNING);
    ExitProcess(1);
  }
}

}  // namespace kembro
