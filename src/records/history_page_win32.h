// The Windows half of the history page: the user's locale for the day heading and the time
// (the wide date and time functions, so that a day name of any language keeps its letters), and
// the template carried as the RCDATA resource "KEMBROHISTORY". Include only from *_win32.cpp
// files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "records/history_page.h"

namespace kembro {

// The date of `when` (null: today) in the picture "dddd dd.MM.yyyy" of the user's default
// locale, in UTF-8; empty when the system cannot format it.
std::string LocalHistoryDate(const SYSTEMTIME* when = nullptr);
// The time of `when` (null: now) in the picture "HH:mm:ss" of the user's default locale, in
// UTF-8.
std::string LocalHistoryTime(const SYSTEMTIME* when = nullptr);
// The bytes of the RCDATA resource "KEMBROHISTORY" of `module` (null: the program itself);
// nothing when the module carries none.
std::optional<std::string> LoadHistoryTemplate(HMODULE module = nullptr);

// How long the writer below waits for the quick-save folder's lock; it runs outside a save
// job, which would bound the wait by its time-out.
inline constexpr uint32_t kHistoryLockWaitMs = 30000;

// The history writer as the save job calls it, with this moment's clock texts and the
// program's template, under the lock of quickSaveFolder (LockFolder over the system's named
// mutexes), waited for up to `lockWaitMs`: without it, nothing is written. When an old page
// cannot be upgraded it releases the lock, shows "Unable to update KembroHistory.html!"
// (caption "Kembro Error", warning icon) and ends the process; every other outcome returns
// normally.
void AddHistoryEntry(FileSystem& fs, const HistoryEntry& entry, const std::string& quickSaveFolder,
                     bool reverseOrder, uint32_t lockWaitMs = kHistoryLockWaitMs);

}  // namespace kembro
