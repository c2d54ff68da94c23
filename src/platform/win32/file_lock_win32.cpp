#include "platform/win32/file_lock_win32.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "platform/win32/scoped_win32.h"

namespace kembro {
namespace {

// STATUS_DELETE_PENDING as some systems report it; most report ERROR_ACCESS_DENIED.
constexpr DWORD kErrorDeletePending = 303;

// `path` as the system takes it: beyond MAX_PATH less its NUL in the "\\?\" form (of a drive
// path or, as "\\?\UNC\", of a network path), which only absolute paths have; else as given.
std::wstring SystemPathForm(const std::wstring& path) {
  if (path.size() < MAX_PATH) return path;
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  if (path.rfind(L"\\\\", 0) == 0 && path.rfind(L"\\\\?\\", 0) != 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return path;
}

std::wstring Hex(uint32_t value) {
  static const wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text(8, L'0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

// A name beside `path` that no other release takes: this process's id and a count of its own
// releases, begun at the tick count so that a later process of the same id counts elsewhere.
std::wstring AwayName(const std::wstring& path) {
  static const uint32_t base = GetTickCount();
  static std::atomic<uint32_t> released{0};
  return path + L"." + Hex(GetCurrentProcessId()) + Hex(base + released++) + L".~tmp";
}

bool LockFirstByte(HANDLE file) {
  OVERLAPPED at = {};
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != FALSE;
}

// Errors of LockFileEx that say the volume keeps no byte-range locks, rather than that
// another holder has this one.
bool IsNoLocksError(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED;
}

// A held file lock: the open lock file, its first byte locked unless the volume keeps no
// locks. Released by moving the file off its path and deleting it while it is still locked,
// so that the path never names a file that another run could lock and keep once this lock
// is gone; then unlocked and closed.
class Win32FileLock : public NamedLock {
 public:
  Win32FileLock(ScopedFileHandle file, std::wstring path, bool locked)
      : file_(std::move(file)), path_(std::move(path)), locked_(locked) {}
  ~Win32FileLock() override {
    const std::wstring away = SystemPathForm(AwayName(path_));
    if (MoveFileExW(SystemPathForm(path_).c_str(), away.c_str(), 0)) DeleteFileW(away.c_str());
    if (locked_) {
      OVERLAPPED at = {};
      UnlockFileEx(file_.get(), 0, 1, 0, &at);
    }
  }

 private:
  ScopedFileHandle file_;  // closed after the unlock
  std::wstring path_;
  bool locked_;
};

enum class Try { Held, Busy, Moved, Failed };

// One try at the lock: the lock in `held` when had.
Try TryFileLock(const std::wstring& path, HeldLock& held) {
  const std::wstring systemPath = SystemPathForm(path);
  ScopedFileHandle file(CreateFileW(systemPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == kErrorDeletePending) return Try::Busy;
    // Access denied is a lock file that another run is deleting, while one stands at the path;
    // with none there, it is a folder that takes no new file.
    if (error == ERROR_ACCESS_DENIED) {
      const DWORD attributes = GetFileAttributesW(systemPath.c_str());
      const DWORD looked = GetLastError();
      if (attributes != INVALID_FILE_ATTRIBUTES || looked == ERROR_ACCESS_DENIED || looked == kErrorDeletePending) {
        return Try::Busy;
      }
    }
    return Try::Failed;
  }
  bool locked = true;
  if (!LockFirstByte(file.get())) {
    if (!IsNoLocksError(GetLastError())) return Try::Busy;
    locked = false;
  }
  if (!FileIsAtPath(file.get(), systemPath)) {
    // Another run moved it off the path after this open: the lock of a file no run can find.
    if (locked) {
      OVERLAPPED at = {};
      UnlockFileEx(file.get(), 0, 1, 0, &at);
    }
    return Try::Moved;
  }
  held = std::make_unique<Win32FileLock>(std::move(file), path, locked);
  return Try::Held;
}

}  // namespace

bool FileIsAtPath(HANDLE file, const std::wstring& path) {
  ScopedFileHandle fresh(CreateFileW(SystemPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     0, nullptr));
  if (!fresh) return false;
  BY_HANDLE_FILE_INFORMATION locked = {};
  BY_HANDLE_FILE_INFORMATION named = {};
  if (!GetFileInformationByHandle(file, &locked) || !GetFileInformationByHandle(fresh.get(), &named)) return false;
  return locked.dwVolumeSerialNumber == named.dwVolumeSerialNumber && locked.nFileIndexHigh == named.nFileIndexHigh &&
         locked.nFileIndexLow == named.nFileIndexLow;
}

HeldLock TakeFileLock(const std::wstring& path, uint32_t waitMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    HeldLock held;
    const Try result = TryFileLock(path, held);
    if (result == Try::Held) return held;
    // A folder that cannot hold the lock file (missing, a file in its path, no new files
    // taken) holds no other run's writes either: it is taken at once without a file, and
    // whatever the caller writes there fails as it would have.
    if (result == Try::Failed) return std::make_unique<NamedLock>();
    const DWORD spent = GetTickCount() - start;
    if (spent >= waitMs) return nullptr;
    if (result == Try::Busy) Sleep(std::min<DWORD>(kFileLockRetryMs, waitMs - spent));
  }
}

}  // namespace kembro
