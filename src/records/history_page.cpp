#include "records/history_page.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "paths/names.h"
#include "paths/paths.h"
#include "paths/utf8.h"
#include "platform/file_helpers.h"
#include "records/history_rebuild.h"
#include "records/history_rows.h"
#include "records/html_escape.h"
#include "records/line_list.h"

namespace kembro {
namespace {

// True when the list holds every line that the insertions of this entry rely on: the closing
// line, and with reverseOrder the content line; and, when the day section exists already, a
// "<table>" line (reverseOrder) or a line before the closing line (otherwise).
bool HasWriterLines(const LineList& lines, const std::string& heading, bool reverseOrder) {
  const size_t closing = lines.Find(kHistoryClosingLine);
  if (closing == LineList::npos) return false;
  const bool dayExists = lines.Find(heading) != LineList::npos;
  if (reverseOrder) {
    if (lines.Find(kHistoryContentLine) == LineList::npos) return false;
    return !dayExists || lines.Find(kHistoryTableOpenLine) != LineList::npos;
  }
  return !dayExists || closing > 0;
}

// Where this entry's lines go in the freshly loaded `lines` (HasWriterLines holds): the new
// day's place, when the day is new, and the row's place, as line indexes before anything is
// inserted.
struct EntryPlaces {
  size_t day = LineList::npos;
  size_t row = LineList::npos;
};

EntryPlaces PlacesFor(const LineList& lines, const std::string& heading, bool reverseOrder) {
  EntryPlaces places;
  const bool dayExists = lines.Find(heading) != LineList::npos;
  if (reverseOrder) {
    const size_t afterContent = lines.Find(kHistoryContentLine) + 1;
    const size_t table = lines.Find(kHistoryTableOpenLine);
    if (!dayExists) places.day = afterContent;
    // Unless a "<table>" stands before the new day, the row goes into the new day's table.
    if (dayExists || table < afterContent) places.row = table + 1;
  } else {
    const size_t closing = lines.Find(kHistoryClosingLine);
    // A new day's row goes into the new day's own table.
    if (!dayExists) places.day = closing;
    if (dayExists) places.row = closing - 1;
  }
  return places;
}

// True when no line of this entry would land inside a row of the loaded page (a row that
// spans several lines, or a page whose lines are out of order), so that every row stays whole.
bool PlacesKeepRows(const LineList& lines, const EntryPlaces& places) {
  for (size_t place : {places.day, places.row}) {
    if (place != LineList::npos && SplitsARow(lines.LoadedText(), lines.OffsetOf(place))) return false;
  }
  return true;
}

// The page text carried into the current template (the upgrade): the template before its
// closing line, the old page from its first "<h2>" through its last "</table>" and the byte
// after it, then the template from its closing line on. Nothing when the template has no
// closing line or the page no "</table>" after a first "<h2>". `complete` tells whether every
// row of the page lies in the part carried over.
std::optional<std::string> UpgradedText(std::string_view page, const std::string& templateText,
                                        bool* complete) {
  const size_t p1 = templateText.find(kHistoryClosingLine);
  const size_t p2 = page.find(kHistoryHeadingOpen);
  const size_t p3 = LastPosition(std::string(kHistoryTableCloseLine), std::string(page));
  if (p1 == std::string::npos || p2 == std::string::npos || p3 == std::string::npos || p3 < p2) {
    return std::nullopt;
  }
  const size_t end = std::min(p3 + kHistoryTableCloseLine.size() + 1, page.size());
  const std::vector<RowSpan> rows = HistoryRows(page);
  *complete = rows.empty() || (rows.front().begin >= p2 && rows.back().end <= end);
  std::string text;
  text.reserve(templateText.size() + (end - p2));
  text.append(templateText, 0, p1);
  text.append(page.substr(p2, end - p2));
  text.append(templateText, p1, std::string::npos);
  return text;
}

}  // namespace

// Only addresses of the web, of FTP and of files, and only when they say something that the
// title does not.
std::string ShownAddress(const std::string& address, const std::string& title) {
  const bool known = address.starts_with("http") || address.starts_with("ftp") ||
                     address.starts_with("file");
  if (!known || TrimNameRight(address) == TrimNameRight(title)) return "";
  return address;
}

std::string ShownTitle(const HistoryEntry& entry) {
  return (entry.methodIsAll || entry.title.empty()) ? NameWithoutExtension(entry.savedPath) : entry.title;
}

std::string HistoryLink(const std::string& savedPath, const std::string& quickSaveFolder) {
  std::string link = savedPath;
  if (!quickSaveFolder.empty()) {
    const size_t at = link.find(quickSaveFolder);
    if (at != std::string::npos) link.erase(at, quickSaveFolder.size());
  }
  std::replace(link.begin(), link.end(), '\\', '/');
  // A drive path keeps its drive's colon; every other byte is escaped for the href.
  if (link.find(":/") == 1) {
    return "file://localhost/" + EscapeUrlPathInHtml(link.substr(0, 1)) + ":" + EscapeUrlPathInHtml(link.substr(2));
  }
  return EscapeUrlPathInHtml(link);
}

std::string HistoryEntryRow(const std::string& time, const std::string& link,
                            const std::string& title, const std::string& address) {
  std::string row;
  row.reserve(96 + time.size() + link.size() + title.size() + address.size());
  row.append("<tr><td>").append(time).append("</td>\r\n");
  row.append("<td><a href=\"").append(link).append("\" target=\"_blank\"><b>");
  row.append(title).append("</b><br>").append(address).append("</a>\r\n");
  row.append("</td></tr>");
  return row;
}

HistoryResult AddHistoryEntry(FileSystem& fs, const HistoryEnvironment& env, const HistoryEntry& entry,
                              const std::string& quickSaveFolder, bool reverseOrder) {
  std::string shownAddress = ShownAddress(entry.address, entry.title);
  std::string shownTitle = ShownTitle(entry);
  shownTitle = EscapeHtmlText(ValidUtf8(shownTitle));
  shownAddress = EscapeHtmlText(ValidUtf8(shownAddress));
  const std::string link = HistoryLink(ValidUtf8(entry.savedPath), ValidUtf8(quickSaveFolder));

  const std::string page = quickSaveFolder + kHistoryFileName;
  const std::string work = quickSaveFolder + kHistoryWorkCopyName;
  const std::string heading = "<h2>" + EscapeHtmlText(ValidUtf8(env.date)) + "</h2>";

  // Under the folder's lock, what another run left is what a run that did not finish left:
  // its temporary files go; its work copy is kept as the ".bak" copy, unless the run was ended
  // while it made that copy, which then holds a part of the page and is no backup of it.
  RemoveLeftoverTemporaries(fs, page);
  if (FileExists(fs, work)) {
    if (IsCutShortCopy(fs, work, page)) {
      fs.Delete(work);
    } else {
      CopyWhole(fs, work, quickSaveFolder + kHistoryBackupName, true);
    }
  }
  const bool pageExists = FileExists(fs, page);
  bool workMade = false;
  if (pageExists) {
    const std::optional<uint64_t> size = fs.Size(page);
    if (size && *size > 0) workMade = CopyWhole(fs, page, work, true);
  }
  // A page that is not recorded in is left as it was, so the work copy this call made is only a
  // second copy of it: it goes, lest the next run keep it as a dead run's backup. A page this
  // call created goes too.
  bool created = false;
  const auto notRecorded = [&] {
    if (workMade) fs.Delete(work);
    if (created) fs.Delete(page);
    return HistoryResult::NotRecorded;
  };

  std::string pageText;
  if (pageExists) {
    std::optional<std::string> read = fs.ReadWhole(page);
    if (!read) return notRecorded();  // never write over what could not be read
    pageText = std::move(*read);
  }
  LineList lines;
  if (pageText.empty()) {
    created = SafeReplaceFile(fs, page, env.templateText) && !pageExists;
    lines.Load(env.templateText);
  } else {
    lines.Load(pageText);
  }

  // Before the page's outside is replaced, the ".old" copy keeps it; when a larger ".old" is
  // there already, which is left as it is, the page gets a ".old" name of its own.
  bool oldKept = false;
  const auto keepOld = [&] {
    if (oldKept) return;
    oldKept = true;
    const std::string old = quickSaveFolder + kHistoryOldName;
    const std::optional<uint64_t> oldSize = FileExists(fs, old) ? fs.Size(old) : std::nullopt;
    if (!oldSize || *oldSize <= pageText.size()) {
      CopyWhole(fs, page, old, true);
    } else {
      CopyWhole(fs, page, UniqueFileName(fs, old), false);
    }
  };
  // The outside of the page replaced by the template's, around every day section and row.
  bool rebuilt = false;
  const auto rebuild = [&]() -> bool {
    keepOld();
    rebuilt = true;
    std::optional<std::string> text = RebuiltHistoryText(pageText, env.templateText);
    if (!text) return false;
    lines.Load(std::move(*text));
    return HasWriterLines(lines, heading, reverseOrder) &&
           PlacesKeepRows(lines, PlacesFor(lines, heading, reverseOrder));
  };

  if (lines.size() > 4 && lines[4].find(kHistoryMarker) == std::string_view::npos) {
    keepOld();
    bool complete = false;
    std::optional<std::string> upgraded = UpgradedText(lines.Text(), env.templateText, &complete);
    if (!upgraded) return HistoryResult::UpgradeImpossible;
    if (complete) {
      lines.Load(std::move(*upgraded));
    } else if (!rebuild()) {
      return notRecorded();
    }
  }
  if (!rebuilt && (!HasWriterLines(lines, heading, reverseOrder) ||
                   !PlacesKeepRows(lines, PlacesFor(lines, heading, reverseOrder)))) {
    if (!rebuild()) return notRecorded();
  }

  if (lines.Find(heading) == LineList::npos) {
    const size_t at = reverseOrder ? lines.Find(kHistoryContentLine) + 1 : lines.Find(kHistoryClosingLine);
    lines.Insert(at, std::string(kHistoryTableCloseLine));
    lines.Insert(at, std::string(kHistoryTableOpenLine));
    lines.Insert(at, heading);
  }
  std::string row = HistoryEntryRow(EscapeHtmlText(ValidUtf8(env.time)), link, shownTitle, shownAddress);
  const size_t at = reverseOrder ? lines.Find(kHistoryTableOpenLine) + 1 : lines.Find(kHistoryClosingLine) - 1;
  lines.Insert(at, std::move(row));

  const std::string text = lines.Text();
  if (!SafeReplaceFile(fs, page, text)) return notRecorded();
  // The work copy is the page as it was: it goes only once the new page holds every row of it.
  if (!oldKept || KeepsEveryRow(pageText, text)) fs.Delete(work);
  return HistoryResult::Recorded;
}

}  // namespace kembro
