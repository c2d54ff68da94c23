#include "records/history_page.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "paths/names.h"
#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "records/line_list.h"

namespace kembro {
namespace {

constexpr std::string_view kTableOpen = "<table>";
constexpr std::string_view kTableClose = "</table>";
constexpr std::string_view kHeadingOpen = "<h2>";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void ReplaceAll(std::string& text, char from, std::string_view to) {
  if (text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == from) {
      out.append(to);
    } else {
      out.push_back(c);
    }
  }
  text = std::move(out);
}

// The address as the row shows it: only addresses of the web, of FTP and of files, and only
// when they say something that the title does not.
std::string ShownAddress(const std::string& address, const std::string& title) {
  const bool known = StartsWith(address, "http") || StartsWith(address, "ftp") ||
                     StartsWith(address, "file");
  if (!known || TrimNameRight(address) == TrimNameRight(title)) return "";
  return address;
}

// True when the list holds every line that the insertions of this entry rely on: the closing
// line, and with reverseOrder the content line; and, when the day section exists already, a
// "<table>" line (reverseOrder) or a line before the closing line (otherwise).
bool HasWriterLines(const LineList& lines, const std::string& heading, bool reverseOrder) {
  const size_t closing = lines.Find(kHistoryClosingLine);
  if (closing == LineList::npos) return false;
  const bool dayExists = lines.Find(heading) != LineList::npos;
  if (reverseOrder) {
    if (lines.Find(kHistoryContentLine) == LineList::npos) return false;
    return !dayExists || lines.Find(kTableOpen) != LineList::npos;
  }
  return !dayExists || closing > 0;
}

// The page text carried into the current template (the upgrade): the template before its
// closing line, the old page from its first "<h2>" through its last "</table>" and the byte
// after it, then the template from its closing line on. Nothing when the template has no
// closing line or the page no "</table>" after a first "<h2>".
std::optional<std::string> UpgradedText(const std::string& page, const std::string& templateText) {
  const size_t p1 = templateText.find(kHistoryClosingLine);
  const size_t p2 = page.find(kHeadingOpen);
  const size_t p3 = LastPosition(std::string(kTableClose), page);
  if (p1 == std::string::npos || p2 == std::string::npos || p3 == std::string::npos || p3 < p2) {
    return std::nullopt;
  }
  const size_t end = std::min(p3 + kTableClose.size() + 1, page.size());
  std::string text;
  text.reserve(templateText.size() + (end - p2));
  text.append(templateText, 0, p1);
  text.append(page, p2, end - p2);
  text.append(templateText, p1, std::string::npos);
  return text;
}

// A line of the old page less what belongs to its end of document: nothing for a (possibly
// cut) closing line, and the part before "</body>" or "</html>" when the line holds one.
std::string_view WithoutDocumentEnd(std::string_view line) {
  const std::string_view closing = kHistoryClosingLine;
  if (!line.empty() && StartsWith(closing, line)) return {};
  size_t cut = std::min({line.find("</div></body>"), line.find("</body>"), line.find("</html>")});
  if (cut == std::string_view::npos) return line;
  line = line.substr(0, cut);
  if (line.size() >= kTableClose.size() && line.substr(line.size() - kTableClose.size()) == kTableClose) {
    line.remove_suffix(kTableClose.size());
  }
  return line;
}

// The page rebuilt from the template around its day sections: the template's lines before
// its closing line, then each day heading of the page (from the first line that begins with
// "<h2>") with "<table>", every line of that day and "</table>", then the template's closing
// line and whatever follows it. The day's own "<table>", "</table>" and content lines are
// dropped, as is the document end a damaged page may hold; every other line stays as it was.
// Nothing when the template has no closing line.
std::optional<std::string> RebuiltText(const LineList& page, const std::string& templateText) {
  const LineList skeleton(templateText);
  const size_t closing = skeleton.Find(kHistoryClosingLine);
  if (closing == LineList::npos) return std::nullopt;
  std::string text;
  for (size_t i = 0; i < closing; ++i) text.append(skeleton[i]).append("\r\n");
  size_t first = 0;
  while (first < page.size() && !StartsWith(page[first], kHeadingOpen)) ++first;
  bool open = false;
  for (size_t i = first; i < page.size(); ++i) {
    const std::string_view line = page[i];
    if (StartsWith(line, kHeadingOpen)) {
      if (open) text.append(kTableClose).append("\r\n");
      text.append(line).append("\r\n").append(kTableOpen).append("\r\n");
      open = true;
      continue;
    }
    if (line == kTableOpen || line == kTableClose || line == kHistoryContentLine) continue;
    const std::string_view kept = WithoutDocumentEnd(line);
    if (kept.empty() && !line.empty()) continue;
    text.append(kept).append("\r\n");
  }
  if (open) text.append(kTableClose).append("\r\n");
  for (size_t i = closing; i < skeleton.size(); ++i) text.append(skeleton[i]).append("\r\n");
  return text;
}

}  // namespace

std::string EscapeAngleBrackets(const std::string& text) {
  std::string out = text;
  ReplaceAll(out, '<', "&lt;");
  ReplaceAll(out, '>', "&gt;");
  return out;
}

std::string HistoryLink(const std::string& savedPath, const std::string& quickSaveFolder) {
  std::string link = savedPath;
  if (!quickSaveFolder.empty()) {
    const size_t at = link.find(quickSaveFolder);
    if (at != std::string::npos) link.erase(at, quickSaveFolder.size());
  }
  if (link.find(":\\") == 1) link.insert(0, "file://localhost/");
  std::replace(link.begin(), link.end(), '\\', '/');
  // "%" first, so that the escapes made after it stay as they are; a bare "#" would end the
  // path and start a fragment; "&" last, since in the page's HTML "&copy" or "&reg" would be
  // read as a character reference.
  ReplaceAll(link, '%', "%25");
  ReplaceAll(link, '#', "%23");
  ReplaceAll(link, ' ', "%20");
  ReplaceAll(link, '&', "&amp;");
  return link;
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

HistoryResult AddHistoryEntry(FileSystem& fs, const HistoryEnvironment& env,
                              const std::string& title, const std::string& savedPath,
                              const std::string& address, const std::string& quickSaveFolder,
                              bool methodIsAll, bool reverseOrder) {
  // The row's texts, in ANSI.
  std::string shownAddress = ShownAddress(address, title);
  std::string shownTitle = (methodIsAll || title.empty()) ? NameWithoutExtension(savedPath) : title;
  shownTitle = EscapeAngleBrackets(shownTitle);
  shownAddress = EscapeAngleBrackets(shownAddress);
  const std::string link = HistoryLink(savedPath, quickSaveFolder);

  const std::string page = quickSaveFolder + kHistoryFileName;
  const std::string work = page + ".tmp";
  const std::string heading = "<h2>" + env.ansiToUtf8(env.date) + "</h2>";

  // A work copy still here is what an unfinished run left: keep it as the ".bak" copy.
  if (FileExists(fs, work)) fs.Copy(work, ChangeExtension(page, ".bak"), true);
  const bool pageExists = FileExists(fs, page);
  if (pageExists) {
    const std::optional<uint64_t> size = fs.Size(page);
    if (size && *size > 0) fs.Copy(page, work, true);
  }

  LineList lines;
  std::string pageText;
  if (pageExists) {
    std::optional<std::string> read = fs.ReadWhole(page);
    if (!read) return HistoryResult::NotRecorded;  // never write over what could not be read
    pageText = std::move(*read);
  }
  const uint64_t pageBytes = pageText.size();
  if (pageText.empty()) {
    SafeReplaceFile(fs, page, env.templateText);
    lines.Load(env.templateText);
  } else {
    lines.Load(std::move(pageText));
  }

  // Before the page's outside is replaced, the ".old" copy keeps it, unless a larger one is
  // there already.
  bool oldKept = false;
  const auto keepOld = [&] {
    if (oldKept) return;
    oldKept = true;
    const std::string old = page + ".old";
    const std::optional<uint64_t> oldSize = FileExists(fs, old) ? fs.Size(old) : std::nullopt;
    if (!oldSize || *oldSize <= pageBytes) fs.Copy(page, old, true);
  };

  if (lines.size() > 4 && lines[4].find(kHistoryMarker) == std::string_view::npos) {
    keepOld();
    std::optional<std::string> upgraded = UpgradedText(lines.Text(), env.templateText);
    if (!upgraded) return HistoryResult::UpgradeImpossible;
    lines.Load(std::move(*upgraded));
  }
  if (!HasWriterLines(lines, heading, reverseOrder)) {
    keepOld();
    std::optional<std::string> rebuilt = RebuiltText(lines, env.templateText);
    if (!rebuilt) return HistoryResult::NotRecorded;
    lines.Load(std::move(*rebuilt));
    if (!HasWriterLines(lines, heading, reverseOrder)) return HistoryResult::NotRecorded;
  }

  if (lines.Find(heading) == LineList::npos) {
    const size_t at = reverseOrder ? lines.Find(kHistoryContentLine) + 1 : lines.Find(kHistoryClosingLine);
    lines.Insert(at, std::string(kTableClose));
    lines.Insert(at, std::string(kTableOpen));
    lines.Insert(at, heading);
  }
  std::string row = env.ansiToUtf8(HistoryEntryRow(env.time, link, shownTitle, shownAddress));
  const size_t at = reverseOrder ? lines.Find(kTableOpen) + 1 : lines.Find(kHistoryClosingLine) - 1;
  lines.Insert(at, std::move(row));

  if (!SafeReplaceFile(fs, page, lines.Text())) return HistoryResult::NotRecorded;
  fs.Delete(work);
  return HistoryResult::Recorded;
}

}  // namespace kembro
