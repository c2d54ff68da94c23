// The contract of the Profile seam, run against each implementation on a settings file of its
// own: the in-memory one natively, the Win32 one on real files under Wine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/profile.h"

namespace kembro {

// One settings file for one test, and the Profile that reads and writes it.
class ProfileFile {
 public:
  virtual ~ProfileFile() = default;
  // Lays the file out with exactly these bytes (before the profile first reads it).
  virtual void Create(const std::string& bytes) = 0;
  // The file's bytes; nothing when there is no file.
  virtual std::optional<std::string> Bytes() = 0;
  virtual Profile& profile() = 0;
  // The ANSI code page the file is read in: 1252 or 1251, which expectations hold.
  virtual unsigned ansiCodePage() const = 0;
};

struct ProfileImplementation {
  const char* name;
  std::unique_ptr<ProfileFile> (*make)();
};

class ProfileContract : public testing::TestWithParam<ProfileImplementation> {
 protected:
  void SetUp() override { file_ = GetParam().make(); }
  ProfileFile& file() { return *file_; }
  Profile& profile() { return file_->profile(); }
  unsigned ansiCodePage() const { return file_->ansiCodePage(); }

 private:
  std::unique_ptr<ProfileFile> file_;
};

inline std::string ProfileImplementationName(const testing::TestParamInfo<ProfileImplementation>& info) {
  return info.param.name;
}

}  // namespace kembro
