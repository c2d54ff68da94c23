// The names of the program's locks (platform/locks.h): pure functions of what a lock guards,
// so that every run, of either build, derives the same name from the same folder or window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/desktop.h"
#include "platform/locks.h"
#include "platform/record_names.h"

namespace kembro {

// Every name lies in the session's own namespace: the runs that meet are one user's (a double
// click, two windows saving at once), and a session-local name can neither collide with nor be
// held by another user's objects. Windows XP has this namespace.
inline constexpr char kLockNamespace[] = "Local\\";
// The longest name the system takes, in UTF-16 units before its terminating NUL (MAX_PATH with
// it), as CreateMutexW counts them.
inline constexpr size_t kMaxLockNameLength = 259;

// The lock of a folder: "Local\Kembro folder " and the folder's plain absolute form
// (NormalisedAbsolutePath, else the text as given; less trailing separators, but a root keeps
// its own), in the one case NTFS compares names in (FoldNameCase), with every "\" written as
// "/" (a name in a namespace holds no "\"). So every spelling of one folder ("C:\Saved",
// "c:/saved/", "C:\Saved\sub\..", "C:\ПАПКА" and "C:\папка") gives one name, and two
// folders two names. A name that would be longer
// than kMaxLockNameLength holds, after "Kembro folder ", "#", the 64-bit FNV-1a hash of that
// path's bytes in 16 hexadecimal digits, a blank and as many of the path's last characters as
// fit (whole characters: a UTF-8 path gives a UTF-8 name).
std::string FolderLockName(const std::string& folder);

// The lock of a Save dialog: "Local\Kembro dialog " and the window's handle value as 8
// hexadecimal digits (a window handle has 32 significant bits, so both builds agree).
std::string DialogLockName(WindowId dialog);

// A folder's lock file (Locks::AcquireFileLock) is kFolderLockFileName (platform/record_names.h),
// one of the program's own names: it stands in the folder only while a run holds the folder's
// lock (or after a run that was killed while it held it, until the next run takes and releases
// the lock), hidden. When it is released it is first moved to a name of its own beside it,
// "KembroLock.lck.", 16 hexadecimal digits and ".~tmp", which is gone as soon as no run has it
// open.

// The path of the lock file of `folder`: the folder's plain absolute form
// (NormalisedAbsolutePath, else the text as given) less trailing separators, "\" and
// kFolderLockFileName; a root keeps its own "\" ("C:\KembroLock.lck").
std::string FolderLockFilePath(const std::string& folder);

// Takes the lock of `folder`, waiting up to `waitMs` in all: its named lock (FolderLockName)
// first, which keeps out the runs of this session, then the file lock of FolderLockFilePath
// within what is left of the wait, which keeps out the runs of other sessions and other
// machines that save into the folder (a network share, a second user of the computer).
// Either both are had or neither is held. Whoever holds it may read, change and replace the
// records in that folder, or choose a free name there and write that file, and may take every
// temporary file or work copy of the program's own naming that it finds there for what a run
// that did not finish left behind. The file lock is held once, so a thread that holds the
// folder's lock must not take it again. The returned lock releases the file lock first.
HeldLock LockFolder(Locks& locks, const std::string& folder, uint32_t waitMs);

}  // namespace kembro
