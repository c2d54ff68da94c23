#include <gtest/gtest.h>

#include "platform/environment_contract.h"
#include "fakes/memory_environment.h"

namespace kembro {
namespace {

class MemoryEnvironmentUnderTest : public EnvironmentUnderTest {
 public:
  void SetVariable(const std::string& name, const std::string& value) override { env_.SetVariable(name, value); }
  Environment& environment() override { return env_; }

 private:
  MemoryEnvironment env_;
};

std::unique_ptr<EnvironmentUnderTest> MakeMemoryEnvironment() { return std::make_unique<MemoryEnvironmentUnderTest>(); }

INSTANTIATE_TEST_SUITE_P(Memory, EnvironmentContract,
                         testing::Values(EnvironmentImplementation{"Memory", &MakeMemoryEnvironment}),
                         EnvironmentImplementationName);

}  // namespace
}  // namespace kembro
