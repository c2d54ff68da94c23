// File locks on Win32: an exclusive byte-range lock (LockFileEx) on the first byte of a lock
// file. A file server keeps such locks for all its clients, and Wine's servers keep them in the
// host's file locks, so runs of other sessions and other machines that open the file meet
// there. The lock goes with the handle that holds it, so a holder that was ended leaves it
// free.
//
// The lock file is removed once it is free, and a removal must never let two runs hold it: a
// run that opened the file before it was removed would lock a file that is no longer at the
// path, while a third run makes a new file there and locks that one. So a lock counts only
// when the file locked is the file at the path (FileIsAtPath), and a holder moves the file off
// the path before it unlocks it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/locks.h"

namespace kembro {

// How long a try that found the lock held waits before the next one.
inline constexpr DWORD kFileLockRetryMs = 15;

// Takes the file lock of `path` (UTF-16; a path beyond MAX_PATH is given to the system in its
// "\\?\" form), as Locks::AcquireFileLock promises: opens the file (made, hidden, when
// missing; shared for reading, writing and deleting, so that every run can open it, and a
// holder move it), locks its first byte without waiting, and keeps it when the file is still
// the one at the path; tries again every kFileLockRetryMs, and at once after a file that was
// moved off the path, until `waitMs` have passed. A file that cannot be opened because it is
// being deleted (a deleted file that a handle still holds refuses every open) counts as held.
// On a volume that keeps no byte-range locks at all, the open file is had as the lock: runs
// of this session still meet at the named lock, as before. A folder that cannot hold the file
// (missing, a file in its path, taking no new file; access denied with no file at the path)
// is had at once without one. The held lock, when released,
// moves the file to path + "." + 16 hexadecimal digits + ".~tmp" and deletes it there (it is
// gone once no run has it open), then unlocks and closes it.
HeldLock TakeFileLock(const std::wstring& path, uint32_t waitMs);

// True when `file` is the file that `path` names now: one volume serial number and one file
// index (GetFileInformationByHandle) for `file` and for a fresh open of the path. False when
// the path names no file, or a file that refuses opens.
bool FileIsAtPath(HANDLE file, const std::wstring& path);

}  // namespace kembro
