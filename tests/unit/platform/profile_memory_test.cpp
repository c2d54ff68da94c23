// The profile contract on the in-memory implementation, and what only the fake offers.
#include <gtest/gtest.h>

#include "fakes/memory_profile.h"
#include "platform/profile_contract.h"

namespace kembro {
namespace {

class MemoryProfileFile : public ProfileFile {
 public:
  explicit MemoryProfileFile(MemoryCodepage::Table table) : table_(table), profile_(table) {}
  void Create(const std::string& bytes) override { profile_ = MemoryProfile(bytes, table_); }
  std::optional<std::string> Bytes() override { return profile_.Text(); }
  Profile& profile() override { return profile_; }
  unsigned ansiCodePage() const override { return table_ == MemoryCodepage::Table::Windows1251 ? 1251 : 1252; }

 private:
  MemoryCodepage::Table table_;
  MemoryProfile profile_;
};

std::unique_ptr<ProfileFile> MakeMemoryProfileFile1252() {
  return std::make_unique<MemoryProfileFile>(MemoryCodepage::Table::Windows1252);
}
std::unique_ptr<ProfileFile> MakeMemoryProfileFile1251() {
  return std::make_unique<MemoryProfileFile>(MemoryCodepage::Table::Windows1251);
}

INSTANTIATE_TEST_SUITE_P(Memory, ProfileContract,
                         testing::Values(ProfileImplementation{"Memory", &MakeMemoryProfileFile1252},
                                         ProfileImplementation{"Memory1251", &MakeMemoryProfileFile1251}),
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
