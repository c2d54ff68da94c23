// The locks contract on the system's named mutexes and file locks; the other holder of a
// mutex is a thread of its own, since a mutex is owned by a thread, and the other holder of a
// file lock is a handle of its own, since a byte-range lock is held by a handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "platform/lock_names.h"
#include "platform/win32/file_lock_win32.h"
#include "platform/locks_contract.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/locks_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/file_tree.h"
#include "support/scratch_folder_win32.h"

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

// A scratch folder with the views of it these tests take: a folder below it, and its tree.
class TestFolder {
 public:
  const std::string& path() const { return scratch_.path(); }
  // The folder `name` below this one, made when missing.
  std::string Sub(const std::string& name) {
    const std::string folder = path() + name + "\\";
    CreateFolderTree(fs_, folder);
    return folder;
  }
  // Every file and folder below it, as ListTree gives them.
  std::vector<std::string> Tree() { return ListTree(fs_, path()); }
  Win32FileSystem& fs() { return fs_; }

 private:
  ScratchFolder scratch_{"locks"};
  Win32FileSystem fs_;
};

// What another machine's run does with a lock file: opens it as every run does and locks its
// first byte; null when that lock is held elsewhere.
ScopedFileHandle LockFileAsAnotherRun(const std::string& path) {
  ScopedFileHandle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  OVERLAPPED at = {};
  if (file && !LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    file.Reset();
  }
  return file;
}

class Win32LocksUnderTest : public LocksUnderTest {
 public:
  Locks& locks() override { return locks_; }
  std::string Folder(const std::string& name) override { return folder_.Sub(name); }
  void HoldFileElsewhere(const std::string& path) override {
    files_[path] = LockFileAsAnotherRun(path);
    ASSERT_TRUE(files_[path]) << path;
  }
  void ReleaseFileElsewhere(const std::string& path) override {
    OVERLAPPED at = {};
    UnlockFileEx(files_[path].get(), 0, 1, 0, &at);
    files_.erase(path);
  }
  void EndFileHolderElsewhere(const std::string& path) override { files_.erase(path); }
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
  TestFolder folder_;
  std::map<std::string, ScopedFileHandle> files_;  // closed before the folder is removed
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

TEST(Win32FileLocks, TheLockFileStandsInItsFolderOnlyWhileItsLockIsHeld) {
  TestFolder folder;
  const std::string path = folder.path() + kFolderLockFileName;
  const std::vector<std::string> lockFileAlone = {kFolderLockFileName};
  Win32Locks locks;
  {
    const HeldLock held = locks.AcquireFileLock(path, 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(folder.Tree(), lockFileAlone);
  }
  EXPECT_EQ(folder.Tree(), std::vector<std::string>{});
  // Tries that find it held leave nothing of their own; the file of a run that ended while it
  // held the lock is taken and goes with the next release.
  {
    const ScopedFileHandle other = LockFileAsAnotherRun(path);
    ASSERT_TRUE(other);
    EXPECT_EQ(locks.AcquireFileLock(path, 50), nullptr);
    EXPECT_EQ(folder.Tree(), lockFileAlone);
  }
  EXPECT_EQ(folder.Tree(), lockFileAlone);
  EXPECT_NE(locks.AcquireFileLock(path, 0), nullptr);
  EXPECT_EQ(folder.Tree(), std::vector<std::string>{});
}

// The other holder of a file lock lets it go after a while, from a thread of its own.
struct LateUnlock {
  Win32LocksUnderTest* under;
  std::string path;
  static DWORD WINAPI Run(void* self) {
    auto* late = static_cast<LateUnlock*>(self);
    Sleep(200);
    late->under->ReleaseFileElsewhere(late->path);
    return 0;
  }
};

TEST(Win32FileLocks, AWaitEndsWhenTheOtherHolderUnlocksNotAtItsBound) {
  Win32LocksUnderTest under;
  const std::string path = under.Folder("saved") + kFolderLockFileName;
  under.HoldFileElsewhere(path);
  LateUnlock late{&under, path};
  ScopedHandle unlocker(CreateThread(nullptr, 0, &LateUnlock::Run, &late, 0, nullptr));
  const DWORD start = GetTickCount();
  const HeldLock held = under.locks().AcquireFileLock(path, 60000);
  EXPECT_NE(held, nullptr);
  EXPECT_LT(GetTickCount() - start, 30000u);
  WaitForSingleObject(unlocker.get(), 10000);
}

// A folder as long as a folder may be leaves no room for the lock file's name within
// MAX_PATH: its path goes to the system in its long form.
TEST(Win32FileLocks, ALockFileBeyondMaxPathIsTakenAndGoesAgain) {
  TestFolder folder;
  const std::string name(kMaxFolderPathLength - folder.path().size(), 'x');
  const std::string longFolder = folder.Sub(name);
  ASSERT_EQ(longFolder.size(), kMaxFolderPathLength + 1);
  Win32Locks locks;
  {
    const HeldLock held = locks.AcquireFileLock(longFolder + kFolderLockFileName, 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(folder.Tree(), (std::vector<std::string>{name + "\\", name + "\\" + kFolderLockFileName}));
    EXPECT_EQ(locks.AcquireFileLock(longFolder + kFolderLockFileName, 0), nullptr);
  }
  EXPECT_EQ(folder.Tree(), std::vector<std::string>{name + "\\"});
}

// No run can write into a folder that cannot hold the lock file, so none needs the lock: it is
// had at once, with no file and no folder made, and the caller's own write there fails.
TEST(Win32FileLocks, AFolderThatCannotHoldTheLockFileIsHadAtOnceWithoutOne) {
  TestFolder folder;
  ASSERT_TRUE(folder.fs().WriteWhole(folder.path() + "blocker", "a file where a folder would be"));
  Win32Locks locks;
  for (const std::string& lockFolder :
       {folder.path() + "missing\\", folder.path() + "blocker\\", folder.path() + "blocker\\sub\\"}) {
    SCOPED_TRACE(lockFolder);
    const DWORD start = GetTickCount();
    const HeldLock held = locks.AcquireFileLock(lockFolder + kFolderLockFileName, 2000);
    EXPECT_NE(held, nullptr);
    EXPECT_LT(GetTickCount() - start, 1000u) << "waited for a lock no run can hold";
    EXPECT_NE(locks.AcquireFileLock(lockFolder + kFolderLockFileName, 0), nullptr);
  }
  EXPECT_EQ(folder.Tree(), std::vector<std::string>{"blocker"});
}

struct AtPathCase {
  const char* name;
  // What happens to the file at `path` (opened by the test) before the look.
  void (*change)(const std::wstring& path);
  bool atPath;
};

TEST(Win32FileLocks, AnOpenFileIsAtItsPathUntilItIsMovedAway) {
  const AtPathCase cases[] = {
      {"as opened", [](const std::wstring&) {}, true},
      {"moved away", [](const std::wstring& path) { MoveFileExW(path.c_str(), (path + L".away").c_str(), 0); },
       false},
      {"moved away and made anew at its path",
       [](const std::wstring& path) {
         MoveFileExW(path.c_str(), (path + L".away").c_str(), 0);
         ScopedFileHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
       },
       false},
  };
  for (const AtPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    const std::wstring path = Utf8ToWide(folder.path() + kFolderLockFileName);
    ScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW, 0,
                                      nullptr));
    ASSERT_TRUE(file);
    c.change(path);
    EXPECT_EQ(FileIsAtPath(file.get(), path), c.atPath);
  }
}

// The trap of a removed lock file: a run that opened it while another held it locks it once
// that holder is gone, while a third run makes a new file at the path and locks that one.
// The holder moves it off the path before it unlocks it, so the second finds it locked a file
// that is no longer there (and tries again), and the third a free path.
TEST(Win32FileLocks, ARunThatOpenedTheLockFileBeforeItsReleaseLocksAFileThatIsNoLongerAtThePath) {
  TestFolder folder;
  const std::string path = folder.path() + kFolderLockFileName;
  Win32Locks locks;
  HeldLock first = locks.AcquireFileLock(path, 0);
  ASSERT_NE(first, nullptr);
  const ScopedFileHandle opened(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(opened);
  first.reset();
  OVERLAPPED at = {};
  ASSERT_TRUE(LockFileEx(opened.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
  EXPECT_FALSE(FileIsAtPath(opened.get(), Utf8ToWide(path)));
  const HeldLock third = locks.AcquireFileLock(path, 0);
  EXPECT_NE(third, nullptr);
}

// Holders that take one file lock over and over, each with a handle of its own, as runs of
// several machines would: at no moment are two of them inside, however the lock file comes
// and goes between them.
struct Crowd {
  static constexpr int kTakings = 40;
  std::string path;
  LONG inside = 0;
  LONG overlaps = 0;
  LONG taken = 0;
  static DWORD WINAPI Run(void* self) {
    auto* crowd = static_cast<Crowd*>(self);
    Win32Locks locks;
    for (int i = 0; i < kTakings; ++i) {
      const HeldLock held = locks.AcquireFileLock(crowd->path, 60000);
      if (!held) continue;
      if (InterlockedIncrement(&crowd->inside) != 1) InterlockedIncrement(&crowd->overlaps);
      InterlockedIncrement(&crowd->taken);
      Sleep(1);
      InterlockedDecrement(&crowd->inside);
    }
    return 0;
  }
};

TEST(Win32FileLocks, HoldersThatTakeOneFileLockOverAndOverAreNeverInsideAtOnce) {
  TestFolder folder;
  Crowd crowd;
  crowd.path = folder.path() + kFolderLockFileName;
  constexpr int kHolders = 6;
  ScopedHandle threads[kHolders];
  for (ScopedHandle& thread : threads) thread.Reset(CreateThread(nullptr, 0, &Crowd::Run, &crowd, 0, nullptr));
  for (ScopedHandle& thread : threads) WaitForSingleObject(thread.get(), 120000);
  EXPECT_EQ(crowd.taken, kHolders * Crowd::kTakings);
  EXPECT_EQ(crowd.overlaps, 0);
  EXPECT_EQ(folder.Tree(), std::vector<std::string>{});
}

// Whether a thread other than the caller gets the named lock at once (a mutex is the same
// thread's again, so only another thread can tell whether it is held).
bool NamedLockIsFreeForAnotherThread(const std::string& name) {
  struct Look {
    std::string name;
    bool free = false;
    static DWORD WINAPI Run(void* self) {
      auto* look = static_cast<Look*>(self);
      Win32Locks locks;
      look->free = locks.Acquire(look->name, 0) != nullptr;
      return 0;
    }
  } look{name};
  ScopedHandle thread(CreateThread(nullptr, 0, &Look::Run, &look, 0, nullptr));
  WaitForSingleObject(thread.get(), 10000);
  return look.free;
}

TEST(Win32LockFolder, HoldsTheFoldersNamedLockAndItsLockFileAndReleasesBoth) {
  TestFolder folder;
  const std::string name = FolderLockName(folder.path());
  Win32Locks locks;
  {
    const HeldLock held = LockFolder(locks, folder.path(), 0);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(NamedLockIsFreeForAnotherThread(name));
    EXPECT_FALSE(LockFileAsAnotherRun(FolderLockFilePath(folder.path())));
  }
  EXPECT_TRUE(NamedLockIsFreeForAnotherThread(name));
  EXPECT_EQ(folder.Tree(), std::vector<std::string>{});
}

TEST(Win32LockFolder, AFolderWhoseLockFileIsHeldElsewhereIsNotLockedAndItsNamedLockIsLetGo) {
  TestFolder folder;
  const ScopedFileHandle other = LockFileAsAnotherRun(FolderLockFilePath(folder.path()));
  ASSERT_TRUE(other);
  Win32Locks locks;
  EXPECT_EQ(LockFolder(locks, folder.path(), 100), nullptr);
  EXPECT_TRUE(NamedLockIsFreeForAnotherThread(FolderLockName(folder.path())));
}

}  // namespace
}  // namespace kembro
