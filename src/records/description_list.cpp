#include "records/description_list.h"

#include <optional>
#include <string_view>

#include "paths/paths.h"
#include "paths/utf8.h"
#include "platform/file_helpers.h"
#include "platform/record_names.h"
#include "records/frameset_index.h"

namespace kembro {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// Ends a comment of several lines (its breaks written as "\n"): in an ANSI list the bytes
// 0x04 0xC2, in a Unicode list the characters U+0004 U+00C2.
constexpr std::string_view kAnsiMultiLineMarker = "\x04\xC2";
constexpr std::string_view kUnicodeMultiLineMarker = "\x04\xC3\x82";

enum class ListForm { Ansi, Utf8, Utf16Le, Utf16Be };

ListForm FormOf(std::string_view content) {
  if (content.starts_with(kUtf8Mark)) return ListForm::Utf8;
  if (content.starts_with(kUtf16LeMark)) return ListForm::Utf16Le;
  if (content.starts_with(kUtf16BeMark)) return ListForm::Utf16Be;
  return ListForm::Ansi;
}

// An ANSI list's text in UTF-8, line by line, each line's end marker kept as the marker.
std::string AnsiListAsUtf8(Codepage& codepage, std::string_view content) {
  std::string out;
  out.reserve(content.size() + content.size() / 2);
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(at, end - at);
    const bool marked = line.ends_with(kAnsiMultiLineMarker);
    if (marked) line.remove_suffix(kAnsiMultiLineMarker.size());
    out += codepage.AnsiToUtf8(std::string(line));
    if (marked) out += kUnicodeMultiLineMarker;
    const size_t next = content.find_first_not_of("\r\n", end);
    out += content.substr(end, (next == std::string_view::npos ? content.size() : next) - end);
    at = next == std::string_view::npos ? content.size() : next;
  }
  return out;
}

// A CR LF after the last line when the list holds one that does not end in a line feed.
void EndLastLine(std::string& content, size_t markSize) {
  if (content.size() > markSize && content.back() != '\n') content += "\r\n";
}

// `content` (the list as read, possibly empty) with `line` (UTF-8, CR LF at its end) added in
// the list's form.
std::string WithLine(Codepage& codepage, std::string content, const std::string& line) {
  switch (FormOf(content)) {
    case ListForm::Utf8:
      EndLastLine(content, kUtf8Mark.size());
      return content + line;
    case ListForm::Utf16Le:
    case ListForm::Utf16Be: {
      const bool bigEndian = FormOf(content) == ListForm::Utf16Be;
      // A list cut inside a unit gets the unit completed, so that the new line is aligned.
      if (content.size() % 2 != 0) content.push_back('\0');
      const std::string lineFeed = Utf16Bytes("\n", bigEndian);
      if (content.size() > kUtf16LeMark.size() && !content.ends_with(lineFeed)) {
        content += Utf16Bytes("\r\n", bigEndian);
      }
      return content + Utf16Bytes(line, bigEndian);
    }
    case ListForm::Ansi:
      break;
  }
  if (const std::optional<std::string> ansi = codepage.Utf8ToAnsiExactly(line)) {
    EndLastLine(content, 0);
    return content + *ansi;
  }
  // The mark stands on an empty line of its own: a reader that knows no mark sees it as a line
  // that names no file, and reads the first described file's line as it always did.
  std::string unicode = std::string(kUtf8Mark) + "\r\n" + AnsiListAsUtf8(codepage, content);
  EndLastLine(unicode, 0);
  return unicode + line;
}

}  // namespace

bool AddDescription(FileSystem& fs, Codepage& codepage, const std::string& savedPath, const std::string& address,
                    bool olderBrowserMode) {
  const std::string described =
      olderBrowserMode ? FramesetIndexPath(fs, codepage, savedPath, address) : savedPath;
  const std::string list = FolderPart(described) + kDescriptionListName;
  std::string name = FileNamePart(described);
  if (name.find(' ') != std::string::npos) name = "\"" + name + "\"";

  RemoveLeftoverTemporaries(fs, list);
  std::string content;
  std::optional<uint32_t> attributesBefore;
  if (FileExists(fs, list)) {
    std::optional<std::string> read = fs.ReadWhole(list);
    if (!read) return false;
    content = std::move(*read);
    // A read-only list could not be replaced.
    attributesBefore = fs.Attributes(list);
    fs.SetAttributes(list, attr::Normal);
  }
  std::string description = address;
  for (char& c : description) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  content = WithLine(codepage, std::move(content), ValidUtf8(name + ' ' + description) + "\r\n");
  if (SafeReplaceFile(fs, list, content)) {
    fs.SetAttributes(list, attr::Hidden);
    return true;
  }
  // Nothing was written: the list (or whatever holds its name) keeps the attributes it had.
  if (attributesBefore) fs.SetAttributes(list, *attributesBefore);
  return false;
}

std::string DescriptionListFolder(const std::string& savedPath, bool olderBrowserMode) {
  if (!olderBrowserMode) return FolderPart(savedPath);
  return FolderPart(DropLastChars(FolderPart(savedPath), kFramesetFilesSuffixLength));
}

}  // namespace kembro
