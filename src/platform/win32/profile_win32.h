// The Profile seam over GetPrivateProfileStringW, GetPrivateProfileIntW and
// WritePrivateProfileStringW on one settings file. Names and values are UTF-8 on this side.
//
// The system keeps a file in the form it finds it: an ANSI file stays ANSI (its bytes read and
// written through the ANSI code page), a file that begins with the UTF-16LE byte-order mark is
// read and written as UTF-16LE. A write whose section, key or value the ANSI code page cannot
// hold (Codepage::Utf8ToAnsiExactly gives nothing) first turns an ANSI file, or a missing one,
// into UTF-16LE once: the whole file converted through the code page, every line kept, put in
// place with SafeReplaceFile. A file whose texts all fit stays ANSI byte for byte.
#pragma once

#include <string>

#include "platform/profile.h"

namespace kembro {

class Win32Profile : public Profile {
 public:
  // `path` must be a full path: the system looks for a bare file name in the Windows folder.
  // The path's UTF-16 form is made here, once, for every call of the system's.
  explicit Win32Profile(std::string path);

  const std::string& path() const { return path_; }

  std::string ReadText(const std::string& section, const std::string& key, const std::string& fallback) override;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) override;
  bool WriteText(const std::string& section, const std::string& key, const std::string& value) override;

 private:
  // Makes the file UTF-16LE with its byte-order mark, unless it is already; false when it
  // cannot be read or replaced (it is then as it was).
  bool KeepAsUtf16();

  std::string path_;
  std::wstring widePath_;
};

}  // namespace kembro
