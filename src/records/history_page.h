// The history page "KembroHistory.html" in the quick-save folder: one entry row per saved
// file, grouped in day sections, written from a template that the program carries.
//
// The writer treats the page as a list of lines (records/line_list.h) and finds its places by
// whole lines; the template's content line and closing line are its contract with the page.
// It is pure: the clock texts and the template come from the caller, and every file goes
// through the FileSystem seam. The page is UTF-8, and so is every text it is given: titles,
// paths, addresses and the clock texts go into it as they are, escaped.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/record_names.h"

namespace kembro {

// The page is kHistoryFileName, its copies are named in platform/record_names.h.
// Found in the page's fifth line (index 4) of every page of the current template.
inline constexpr char kHistoryMarker[] = "Kembro history ver 2.4+";
// Opens the block of day sections.
inline constexpr char kHistoryContentLine[] =
    "<div id=\"content\"><script type=\"text/javascript\">init();</script>";
// The last line of the page.
inline constexpr char kHistoryClosingLine[] = "</div></body></html>";
// A day section: its heading "<h2>date</h2>" on a line of its own, a "<table>" line, one
// entry row after another, a "</table>" line.
inline constexpr std::string_view kHistoryHeadingOpen = "<h2>";
inline constexpr std::string_view kHistoryTableOpenLine = "<table>";
inline constexpr std::string_view kHistoryTableCloseLine = "</table>";
inline constexpr char kHistoryUpgradeFailedText[] = "Unable to update KembroHistory.html!";

// What the writer takes from the system, gathered by the caller.
struct HistoryEnvironment {
  // The template's bytes: UTF-8, CR LF line ends, the closing line last and followed by CR LF.
  std::string templateText;
  // Today's date in the picture "dddd dd.MM.yyyy" of the user's locale, UTF-8.
  std::string date;
  // The time of saving in the picture "HH:mm:ss", UTF-8.
  std::string time;
};

// What one entry row records of a saved file. Every text is UTF-8.
struct HistoryEntry {
  // The row's title; when it is empty, or with methodIsAll, the saved file's name less its
  // extension stands in for it.
  std::string title;
  // The saved file's full path, which the row links to (HistoryLink).
  std::string savedPath;
  // The address the file was saved from, shown under the title when it is an address of the
  // web, of FTP or of a file and says more than the title; may be empty.
  std::string address;
  // Saved by method "all".
  bool methodIsAll = false;
};

enum class HistoryResult {
  // The entry is in the page; no work copy remains (unless the page written lacks a row of
  // the one read, which the writer never does knowingly: then the work copy keeps it).
  Recorded,
  // The page could not be read, or not be replaced (a full disk, a read-only page, a folder of
  // its name): it is exactly as it was, a page this call would have created is not there, and
  // the work copy this call made is deleted; the caller shows kHistoryUpgradeFailedText.
  NotRecorded,
  // An old page to be upgraded holds no day sections to carry over (or the template has no
  // closing line). The page is unchanged, its ".old" copy is made and the work copy stays;
  // the caller shows kHistoryUpgradeFailedText and ends the process.
  UpgradeImpossible,
};

// Records one saved file, `entry`, in quickSaveFolder + "KembroHistory.html" (quickSaveFolder
// ends in "\"), creating the page from the template, upgrading a page of an earlier version,
// and adding a day section when the day heading is new. With reverseOrder the newest day and
// entry go to the top, otherwise to the bottom. The page is read whatever its line breaks (CR LF, LF or CR)
// and written with CR LF. Every rewrite goes through SafeReplaceFile, so no failure leaves the
// page truncated. No entry row of the page is ever lost (records/history_rows.h): a page that
// lacks the lines the writer needs, or where the new lines would split a row, is rebuilt from
// the template around all of its day sections and rows, found by content
// (records/history_rebuild.h); an upgrade that would leave rows behind is made that way too.
// Before either, the page is copied to its ".old" copy, or, when a larger ".old" is there, to
// the first free name of ".old"'s numbered sequence (KembroHistory.html_1.old ...); the work
// copy is deleted only once the written page holds every row of the old one.
//
// The caller holds the lock of quickSaveFolder (LockFolder, platform/lock_names.h), so that
// no other run changes the page meanwhile, and what another run left is a dead run's: the
// temporary files of a replace of the page are deleted (RemoveLeftoverTemporaries), a work
// copy becomes the ".bak" copy unless it is cut short (IsCutShortCopy: then it is deleted).
// Every copy (work, ".bak", ".old") is whole or not there, and never read-only (CopyWhole).
HistoryResult AddHistoryEntry(FileSystem& fs, const HistoryEnvironment& env, const HistoryEntry& entry,
                              const std::string& quickSaveFolder, bool reverseOrder);

// The pieces of an entry as AddHistoryEntry builds them. The title, the address, the day
// heading's date and the time go into the page through EscapeHtmlText (records/html_escape.h);
// a byte of any of them, or of the saved path, that starts no well-formed UTF-8 sequence is
// written as U+FFFD, so that the page stays UTF-8.

// The href of a saved file: relative below quickSaveFolder (its first occurrence in savedPath
// removed), "/" for "\", "file://localhost/" before a drive path, whose drive colon stays;
// everything else through EscapeUrlPathInHtml ("%25" for "%", "%23" for "#", "%20" for a
// blank, "%22", "%3C", "%3E" and "%3A" for a double quote, "<", ">" and ":", "&amp;" for "&").
// Letters outside ASCII stay UTF-8 text, which the browser encodes itself when it follows the
// link.
std::string HistoryLink(const std::string& savedPath, const std::string& quickSaveFolder);
// The address an entry shows: `address` when it is one of the web or a file's ("http...",
// "ftp...", "file...") and differs from the title (trailing blanks and dots not counted), else "".
std::string ShownAddress(const std::string& address, const std::string& title);
// The title an entry shows: the saved file's name without its extension for method "all" or
// an empty title, else its title.
std::string ShownTitle(const HistoryEntry& entry);
// The three-line entry row (CR LF inside, none at the end); its texts as given, escaped.
std::string HistoryEntryRow(const std::string& time, const std::string& link,
                            const std::string& title, const std::string& address);

}  // namespace kembro
