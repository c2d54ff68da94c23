#include "platform/win32/profile_win32.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "paths/utf8.h"
#include "platform/file_helpers.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {

Win32Profile::Win32Profile(std::string path) : path_(std::move(path)), widePath_(Utf8ToWide(path_)) {}

std::string Win32Profile::ReadText(const std::string& section, const std::string& key,
                                   const std::string& fallback) {
  if (!IsValidUtf8(fallback)) {
    // The wide call would give U+FFFD for the bytes of a fallback that is no UTF-8; asked
    // with a fallback that no settings file holds, a missing key gives this one back byte for
    // byte, less its trailing blanks, as the memory profile does.
    const std::string missing = "\xEF\xBF\xBF";  // U+FFFF, a noncharacter
    std::string read = ReadText(section, key, missing);
    if (read != missing) return read;
    read = fallback;
    while (!read.empty() && read.back() == ' ') read.pop_back();
    if (read.size() > kProfileTextLimit) read.resize(kProfileTextLimit);
    return read;
  }
  std::vector<wchar_t> buffer(kProfileTextLimit + 1, L'\0');
  const DWORD length =
      GetPrivateProfileStringW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(), Utf8ToWide(fallback).c_str(),
                               buffer.data(), static_cast<DWORD>(buffer.size()), widePath_.c_str());
  // A value cut by the buffer loses the whole character the cut falls in, not half a pair.
  return WideBufferToUtf8(buffer.data(), length, kProfileTextLimit);
}

int32_t Win32Profile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) {
  return static_cast<int32_t>(GetPrivateProfileIntW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(), fallback,
                                                    widePath_.c_str()));
}

bool Win32Profile::WriteText(const std::string& section, const std::string& key, const std::string& value) {
  Win32Codepage codepage;
  const bool fits = codepage.Utf8ToAnsiExactly(section) && codepage.Utf8ToAnsiExactly(key) &&
                    codepage.Utf8ToAnsiExactly(value);
  if (!fits && !KeepAsUtf16()) return false;
  return WritePrivateProfileStringW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(), Utf8ToWide(value).c_str(),
                                    widePath_.c_str()) != 0;
}

bool Win32Profile::KeepAsUtf16() {
  // Writes may wait in the system's cache of profile files: they reach the disk first, and
  // the cache reads the replaced file anew, as its time of last write has changed.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, widePath_.c_str());
  Win32FileSystem fs;
  std::string bytes;
  if (fs.Exists(path_)) {
    const std::optional<std::string> read = fs.ReadWhole(path_);
    if (!read) return false;
    bytes = *read;
  }
  if (IsUtf16LeProfile(bytes)) return true;
  // A file the system cannot convert is read as UTF-8 instead, as Win32Codepage::AnsiToUtf8
  // keeps such a text as it is.
  std::wstring text = CodepageToWide(CP_ACP, bytes);
  if (text.empty()) text = Utf8ToWide(bytes);
  std::string file(kUtf16LeByteOrderMark);
  AppendUtf16LeBytes(file, text);
  return SafeReplaceFile(fs, path_, file);
}

}  // namespace kembro
