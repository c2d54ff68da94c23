// The contract of the Environment seam's variable expansion, run against the in-memory
// implementation natively and against the Win32 one under Wine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/environment.h"

namespace kembro {

// An environment whose variables a test may set; they are gone when it is destroyed.
class EnvironmentUnderTest {
 public:
  virtual ~EnvironmentUnderTest() = default;
  virtual void SetVariable(const std::string& name, const std::string& value) = 0;
  virtual Environment& environment() = 0;
};

struct EnvironmentImplementation {
  const char* name;
  std::unique_ptr<EnvironmentUnderTest> (*make)();
};

class EnvironmentContract : public testing::TestWithParam<EnvironmentImplementation> {
 protected:
  void SetUp() override { env_ = GetParam().make(); }
  EnvironmentUnderTest& env() { return *env_; }

 private:
  std::unique_ptr<EnvironmentUnderTest> env_;
};

inline std::string EnvironmentImplementationName(const testing::TestParamInfo<EnvironmentImplementation>& info) {
  return info.param.name;
}

}  // namespace kembro
