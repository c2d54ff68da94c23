// The Profile seam over GetPrivateProfileStringA, GetPrivateProfileIntA and
// WritePrivateProfileStringA on one settings file.
#pragma once

#include <string>

#include "platform/profile.h"

namespace kembro {

class Win32Profile : public Profile {
 public:
  // `path` must be a full path: the system looks for a bare file name in the Windows folder.
  explicit Win32Profile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  std::string ReadText(const std::string& section, const std::string& key, const std::string& fallback) override;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) override;
  bool WriteText(const std::string& section, const std::string& key, const std::string& value) override;

 private:
  std::string path_;
};

}  // namespace kembro
