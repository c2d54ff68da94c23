// The profile contract on the in-memory implementation, and what only the fake offers.
#include <gtest/gtest.h>

#include "platform/memory/memory_profile.h"
#include "platform/profile_contract.h"

namespace kembro {
namespace {

class MemoryProfileFile : public ProfileFile {
 public:
  void Create(const std::string& bytes) override { profile_ = MemoryProfile(bytes); }
  std::optional<std::string> Bytes() override { return profile_.Text(); }
  Profile& profile() override { return profile_; }

 private:
  MemoryProfile profile_;
};

std::unique_ptr<ProfileFile> MakeMemoryProfileFile() { return std::make_unique<MemoryProfileFile>(); }

INSTANTIATE_TEST_SUITE_P(Memory, ProfileContract, testing::Values(ProfileImplementation{"Memory", &MakeMemoryProfileFile}),
                         ProfileImplementationName);

TEST(MemoryProfile, FailedWritesChangeNothing) {
  MemoryProfile profile("[Main]\r\nA=1\r\n");
  profile.FailWrites();
  EXPECT_FALSE(profile.WriteText("Main", "A", "2"));
  EXPECT_EQ(profile.Text(), "[Main]\r\nA=1\r\n");
}

TEST(MemoryProfile, WritesKeepOtherLinesByteForByte) {
  MemoryProfile profile("; comment\n[Main]\n  A = 1 \n\n[Position]\nLeft=3");
  EXPECT_TRUE(profile.WriteText("Main", "A", "2"));
  EXPECT_TRUE(profile.WriteText("Position", "Top", "4"));
  EXPECT_EQ(profile.Text(), "; comment\n[Main]\nA=2\n\n[Position]\nLeft=3\r\nTop=4\r\n");
}

}  // namespace
}  // namespace kembro
