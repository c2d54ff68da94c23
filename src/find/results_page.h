// The results page of a find: kFindPageName (platform/record_names.h) in the quick-save
// folder, beside the history page, whose look it shares and whose link rules it keeps, so that
// its links work from that folder as the history's do. A plain HTML 4 page with a CSS 2 style
// sheet and no script at all, which Opera 9 to 12 shows whole; UTF-8, CR LF line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "find/page_search.h"
#include "platform/file_system.h"
#include "platform/record_names.h"

namespace kembro {

// The mark of a page that Kembro wrote, within its first kOwnPageProbeBytes bytes: a file of
// the page's name without it is someone else's and is never written over.
inline constexpr char kFindPageMark[] = "<meta name=\"generator\" content=\"Kembro find\">";
inline constexpr size_t kOwnPageProbeBytes = 512;
// A file of the page's name larger than this is taken for someone else's without reading it:
// a page of kFindPageLimit entries is far smaller.
inline constexpr uint64_t kOwnPageMaxBytes = 16u << 20;
// How many names of the page's numbered sequence (KembroFind.html, KembroFind_1.html ...) the
// writer looks at before it gives up.
inline constexpr unsigned kFindPageNameTries = 100;

struct ResultsPageFacts {
  const FindResults& results;
  bool english = true;       // else Russian
  uint32_t elapsedMs = 0;    // how long the search took
  std::string quickSaveFolder;  // ends in "\"; the page's own folder
};

// The whole page for `facts`, UTF-8 with CR LF line ends, its mark (kFindPageMark) on its
// third line. Every text of the results (query, titles, addresses, days, times, snippets) goes
// in escaped (EscapeHtmlText), a byte of it that starts no well-formed UTF-8 sequence as
// U+FFFD; a snippet's stretches between kMarkBegin and kMarkEnd as bold marks (<b class="hit">),
// a mark byte that opens or closes nothing left out. Each page found links to its saved file
// by HistoryLink against quickSaveFolder, shows its title as the history shows it (the saved
// file's name less its extension for an empty one) and its address as the history does
// (ShownAddress); one whose file is missing shows FindResultsTexts().fileMissing and no link.
std::string ResultsPageHtml(const ResultsPageFacts& facts);

// True when `bytes`, the beginning of a file, or all of it, carry kFindPageMark within their
// first kOwnPageProbeBytes bytes.
bool IsOwnResultsPage(const std::string& bytes);

// Writes `html` through SafeReplaceFile to quickSaveFolder (ending in "\") + kFindPageName and
// returns the path written. The name taken is the first of the page's numbered sequence
// (NumberedFileName: KembroFind.html, KembroFind_1.html ...) that nothing holds or that holds
// a page of Kembro's own (IsOwnResultsPage) that is not read-only: a folder, a file that is
// someone else's, one that cannot be read, or a read-only page is passed over and never
// changed. Nothing when no name of the first kFindPageNameTries is free or the write fails,
// which leaves the file at that name as it was and no part of the page behind.
std::optional<std::string> WriteResultsPage(FileSystem& fs, const std::string& quickSaveFolder,
                                            const std::string& html);

}  // namespace kembro
