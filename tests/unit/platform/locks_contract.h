// The contract of the Locks seam, run against the in-memory implementation natively and
// against the named mutexes and file locks of Win32 under Wine. Another holder of a lock is
// played by the implementation's own means (the fake is told; on Win32 another thread owns
// the mutex, and a handle of its own locks the lock file).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/locks.h"

namespace kembro {

class LocksUnderTest {
 public:
  virtual ~LocksUnderTest() = default;
  virtual Locks& locks() = 0;
  // Another holder takes the lock (it is free) and keeps it until ReleaseElsewhere.
  virtual void HoldElsewhere(const std::string& name) = 0;
  virtual void ReleaseElsewhere(const std::string& name) = 0;
  // Another holder takes the lock (it is free) and ends without releasing it.
  virtual void AbandonElsewhere(const std::string& name) = 0;

  // A folder for lock files, the same for the whole test, named `name` below a folder of the
  // test's own (made when the implementation keeps files, and removed after the test); its
  // path ends in "\".
  virtual std::string Folder(const std::string& name) = 0;
  // Another holder takes the file lock of `path` (it is free) and keeps it until
  // ReleaseFileElsewhere, or until EndFileHolderElsewhere: its holder ends without unlocking.
  virtual void HoldFileElsewhere(const std::string& path) = 0;
  virtual void ReleaseFileElsewhere(const std::string& path) = 0;
  virtual void EndFileHolderElsewhere(const std::string& path) = 0;
};

struct LocksImplementation {
  const char* name;
  std::unique_ptr<LocksUnderTest> (*make)();
};

class LocksContract : public testing::TestWithParam<LocksImplementation> {
 protected:
  void SetUp() override { under_ = GetParam().make(); }
  void TearDown() override { under_.reset(); }
  LocksUnderTest& under() { return *under_; }
  Locks& locks() { return under_->locks(); }

 private:
  std::unique_ptr<LocksUnderTest> under_;
};

inline std::string LocksImplementationName(const testing::TestParamInfo<LocksImplementation>& info) {
  return info.param.name;
}

}  // namespace kembro
