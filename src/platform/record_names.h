// The names of the files the program keeps its records under, in the folders it writes them
// into, and the rule that keeps every page, picture and folder it names for a save off them.
// Pure; nothing here touches the system.
#pragma once

#include <string>

namespace kembro {

// The quick-save folder's history page (records/history_page.h), its work copy, the backup a
// work copy left by a run that did not finish becomes, and the copy of the page kept before
// its outside is replaced.
inline constexpr char kHistoryFileName[] = "KembroHistory.html";
inline constexpr char kHistoryWorkCopyName[] = "KembroHistory.html.tmp";
inline constexpr char kHistoryBackupName[] = "KembroHistory.bak";
inline constexpr char kHistoryOldName[] = "KembroHistory.html.old";
// The description list of a folder (records/description_list.h).
inline constexpr char kDescriptionListName[] = "descript.ion";
// The quick-save folder's index of saved pages (find/index_store.h), SQLite's journal beside
// it, and the name a damaged index is moved aside to.
inline constexpr char kIndexFileName[] = "KembroIndex.db";
inline constexpr char kIndexJournalName[] = "KembroIndex.db-journal";
inline constexpr char kDamagedIndexName[] = "KembroIndex.bad";
// The results page of a find (find/results_page.h), beside the history page.
inline constexpr char kFindPageName[] = "KembroFind.html";
// The lock file of a folder that the program writes into (platform/lock_names.h), and the
// prefix of the names it has while it is released.
inline constexpr char kFolderLockFileName[] = "KembroLock.lck";

// True when `fileName` (a name without its folder, UTF-8) names, as NTFS compares names
// (FoldNameCase; the trailing dots and blanks that Windows drops from a name not counted), one
// of the program's record files above, or a temporary file of a replace of one
// (FreshTemporaryName: name + ".~tmp", name + ".1.~tmp" ...), or a released lock file
// (kFolderLockFileName + "." + anything + ".~tmp"). Every other name is false.
bool IsRecordName(const std::string& fileName);

// `name` itself when it is no record name; else the first of its numbered sequence
// (NumberedFileName(name, 1), (name, 2) ...: "KembroHistory_1.html", "descript_1.ion") that is
// none. `name` may carry its folder, which stays as it is.
std::string NameBesideRecords(const std::string& name);

// `folder` with every folder name in it that is a record name replaced by NameBesideRecords of
// it, looked at after `base` when `folder` begins with it (the folder chosen before the request
// named any), else after the root of `folder`. Separators and every other name stay byte for
// byte.
std::string FolderBesideRecords(const std::string& folder, const std::string& base);

}  // namespace kembro
