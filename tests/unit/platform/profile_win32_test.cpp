// The profile contract on the Win32 implementation, over real files in a temporary folder.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/profile_contract.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/profile_win32.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

// A settings file of its own for every test, in a scratch folder of its own: the system caches
// profile files by name, so no two tests share one.
class Win32ProfileFile : public ProfileFile {
 public:
  Win32ProfileFile() : path_(scratch_.path() + "Kembro.ini"), profile_(path_) {}
  void Create(const std::string& bytes) override { ASSERT_TRUE(fs_.WriteWhole(path_, bytes)); }
  std::optional<std::string> Bytes() override {
    // Writes go through the system's profile cache; an empty flush makes them land first.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
    return fs_.ReadWhole(path_);
  }
  Profile& profile() override { return profile_; }
  unsigned ansiCodePage() const override { return GetACP(); }

 private:
  const ScratchFolder scratch_{"profile"};
  std::string path_;
  Win32FileSystem fs_;
  Win32Profile profile_;
};

std::unique_ptr<ProfileFile> MakeWin32ProfileFile() { return std::make_unique<Win32ProfileFile>(); }

INSTANTIATE_TEST_SUITE_P(Win32, ProfileContract, testing::Values(ProfileImplementation{"Win32", &MakeWin32ProfileFile}),
                         ProfileImplementationName);

}  // namespace
}  // namespace kembro
