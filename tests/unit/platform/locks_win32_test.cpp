// The locks contract on the system's named mutexes; the other holder is a thread of its own,
// since a mutex is owned by a thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/locks_contract.h"
#include "platform/win32/locks_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

// A thread that owns the named mutex from its start until `release` is set, or, with
// `abandon`, until it ends without releasing it.
class OtherHolder {
 public:
  OtherHolder(const std::string& name, bool abandon)
      : name_(name), abandon_(abandon), taken_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_.Reset(CreateThread(nullptr, 0, &OtherHolder::Run, this, 0, nullptr));
    WaitForSingleObject(taken_.get(), 10000);
    // An abandoned mutex must outlive its thread's handle to be found abandoned.
    if (abandon_) WaitForSingleObject(thread_.get(), 10000);
  }
  ~OtherHolder() {
    SetEvent(release_.get());
    WaitForSingleObject(thread_.get(), 10000);
  }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;

 private:
  static DWORD WINAPI Run(void* self) {
    auto* holder = static_cast<OtherHolder*>(self);
    holder->mutex_.Reset(CreateMutexW(nullptr, FALSE, Utf8ToWide(holder->name_).c_str()));
    WaitForSingleObject(holder->mutex_.get(), 10000);
    SetEvent(holder->taken_.get());
    if (holder->abandon_) return 0;
    WaitForSingleObject(holder->release_.get(), 10000);
    ReleaseMutex(holder->mutex_.get());
    return 0;
  }

  std::string name_;
  bool abandon_;
  ScopedHandle taken_;
  ScopedHandle release_;
  ScopedHandle mutex_;  // closed once the thread is done with it
  ScopedHandle thread_;
};

class Win32LocksUnderTest : public LocksUnderTest {
 public:
  Locks& locks() override { return locks_; }
  void HoldElsewhere(const std::string& name) override {
    holders_[name] = std::make_unique<OtherHolder>(name, false);
  }
  void ReleaseElsewhere(const std::string& name) override { holders_.erase(name); }
  void AbandonElsewhere(const std::string& name) override {
    holders_[name] = std::make_unique<OtherHolder>(name, true);
  }

 private:
  Win32Locks locks_;
  std::map<std::string, std::unique_ptr<OtherHolder>> holders_;
};

std::unique_ptr<LocksUnderTest> MakeWin32Locks() { return std::make_unique<Win32LocksUnderTest>(); }

INSTANTIATE_TEST_SUITE_P(Win32, LocksContract, testing::Values(LocksImplementation{"Win32", &MakeWin32Locks}),
                         LocksImplementationName);

// The other holder of a lock lets it go after a while, from a thread of its own.
struct LateRelease {
  Win32LocksUnderTest* under;
  std::string name;
  static DWORD WINAPI Run(void* self) {
    auto* late = static_cast<LateRelease*>(self);
    Sleep(200);
    late->under->ReleaseElsewhere(late->name);
    return 0;
  }
};

TEST(Win32Locks, AWaitEndsWhenTheOtherHolderReleasesNotAtItsBound) {
  Win32LocksUnderTest under;
  const std::string name = "Local\\Kembro lock released while waited for";
  under.HoldElsewhere(name);
  LateRelease late{&under, name};
  ScopedHandle releaser(CreateThread(nullptr, 0, &LateRelease::Run, &late, 0, nullptr));
  const DWORD start = GetTickCount();
  const HeldLock held = under.locks().Acquire(name, 60000);
  EXPECT_NE(held, nullptr);
  EXPECT_LT(GetTickCount() - start, 30000u);
  WaitForSingleObject(releaser.get(), 10000);
}

TEST(Win32Locks, ANameTakenByAnotherKindOfObjectIsNoLock) {
  const std::string name = "Local\\Kembro lock name of an event";
  ScopedHandle event(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
  ASSERT_TRUE(event);
  Win32Locks locks;
  EXPECT_EQ(locks.Acquire(name, 0), nullptr);
}

}  // namespace
}  // namespace kembro
