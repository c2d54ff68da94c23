/*
 * Answers reads and writes of INI settings from the bytes of one file held in memory. A read
 * decodes the bytes to UTF-8, splits them into lines, finds the key's line and hands over its
 * value without quotes and within the length limit. A write follows the same path to the line,
 * then edits the decoded text and encodes the whole of it back into text_. No parsed form is kept
 * between calls, so a read after a write sees the new bytes. Line offsets refer to the decoded
 * text and go stale once that text is edited.
 */
#include "fakes/memory_profile.h"

#include <vector>

#include "paths/utf8.h"

namespace kembro {
namespace {

// The UTF-8 text of a UTF-16LE file's bytes after its byte-order mark.
std::string FromUtf16Le(const std::string& bytes) {
  // The - 1 leaves out the terminating zero that sizeof counts, so that only the mark is skipped.
  return Utf8FromUtf16LeBytes(std::string_view(bytes).substr(sizeof(kUtf16LeByteOrderMark) - 1));
}

// The bytes of a UTF-16LE file holding the UTF-8 `text`, byte-order mark first.
std::string ToUtf16Le(const std::string& text) { return kUtf16LeByteOrderMark + Utf16Bytes(text); }

bool IsProfileBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; }

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsProfileBlank(text[begin])) ++begin;
  while (end > begin && IsProfileBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folding touches A to Z alone, so the bytes of a multi-byte UTF-8 character must match exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// One line of the file: where it is, and what it holds.
struct Line {
  size_t begin = 0;      // first byte of the line
  size_t end = 0;        // one past its last byte, terminator excluded
  // Equal to end only on a last line without a terminator, which is how WriteText knows that it
  // must add one.
  size_t next = 0;       // first byte of the following line
  bool isSection = false;
  bool isKey = false;
  bool hasValue = false;  // a key line with "="
  std::string name;      // section name, or trimmed key name
  std::string value;     // trimmed value of a key line with "="
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < text.size()) {
    Line line;
    line.begin = at;
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    line.end = end;
    line.next = end;
    if (line.next < text.size() && text[line.next] == '\r') ++line.next;
    // An LF is taken either as the whole terminator or as the second half of CR LF. In "a\r\nb"
    // next goes from 1 to 2 to 3; in "a\n\nb" it stops at 2, so the second LF makes a blank line
    // of its own.
    if (line.next < text.size() && text[line.next] == '\n' && (line.next == end || text[end] == '\r')) ++line.next;
    at = line.next;

    const std::string content = Trim(text.substr(line.begin, line.end - line.begin));
    if (!content.empty()) {
      const size_t close = content.rfind(']');
      if (content[0] == '[' && close != std::string::npos) {
        line.isSection = true;
        // The content begins with "[", so close is at least 1 and close - 1 cannot wrap. "[a]b]"
        // gives the name "a]b"; text after the last "]" is dropped.
        line.name = Trim(content.substr(1, close - 1));
      } else {
        line.isKey = true;
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
          // Still marked as a key, so Locate can stop at it: Lookup then finds no value, and
          // WriteText replaces this line instead of adding another.
          line.name = content;
        } else {
          line.hasValue = true;
          line.name = Trim(content.substr(0, equals));
          line.value = Trim(content.substr(equals + 1));
        }
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Where a key lives: the first section of that name, and in it the first key of that name.
struct Place {
  bool sectionFound = false;
  size_t sectionLine = 0;
  size_t lastLineOfSection = 0;  // the section's last line that holds something
  bool keyFound = false;
  size_t keyLine = 0;
};

// The inner loop runs on after the key is found, because lastLineOfSection has to reach the
// section's end.
Place Locate(const std::vector<Line>& lines, const std::string& section, const std::string& key) {
  Place place;
  const std::string sectionName = Trim(section);
  const std::string keyName = Trim(key);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].isSection || !SameName(lines[i].name, sectionName)) continue;
    place.sectionFound = true;
    place.sectionLine = i;
    place.lastLineOfSection = i;
    for (size_t j = i + 1; j < lines.size() && !lines[j].isSection; ++j) {
      if (!lines[j].isKey) continue;
      // Blank lines do not move this on, so a new key goes in ahead of the blank lines that part
      // this section from the next.
      place.lastLineOfSection = j;
      if (!place.keyFound && SameName(lines[j].name, keyName)) {
        place.keyFound = true;
        place.keyLine = j;
      }
    }
    break;
  }
  return place;
}

// A value as the caller receives it: one pair of enclosing quotes removed, then cut.
std::string Delivered(std::string value) {
  // The size test keeps a lone quote as it is, since it would otherwise count as both ends of a
  // pair.
  if (value.size() >= 2 && (value[0] == '\'' || value[0] == '"') && value.back() == value[0]) {
    value = value.substr(1, value.size() - 2);
  }
  // UTF-8 never takes fewer bytes than UTF-16 takes units, so a value within the limit in bytes
  // needs no cut.
  if (value.size() > kProfileTextLimit) value = CutToUtf16Units(value, kProfileTextLimit);
  return value;
}

// The value of a key present with "=" in the UTF-8 lines `text`, or nothing.
std::optional<std::string> Lookup(const std::optional<std::string>& text, const std::string& section,
                                  const std::string& key) {
  if (!text) return std::nullopt;
  const std::vector<Line> lines = SplitLines(*text);
  const Place place = Locate(lines, section, key);
  if (!place.keyFound || !lines[place.keyLine].hasValue) return std::nullopt;
  return lines[place.keyLine].value;
}

// Letters past "f" give 16 to 35, which ProfileInteger turns away by comparing with its base.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Reads blanks, a sign, a base prefix and then digits up to the first that the base lacks: "-0x10"
// gives -16, "12ab" gives 12 and "abc" gives 0.
int32_t ProfileInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t base = 10;
  if (i + 1 < text.size() && text[i] == '0') {
    if (text[i + 1] == 'x') base = 16;
    if (text[i + 1] == 'o') base = 8;
    if (text[i + 1] == 'b') base = 2;
    if (base != 10) i += 2;
  }
  // Unsigned, so that too many digits wrap modulo 2^32 instead of overflowing a signed type:
  // "4294967295" comes out as -1.
  uint32_t total = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0 || static_cast<uint32_t>(digit) >= base) break;
    total = total * base + static_cast<uint32_t>(digit);
  }
  if (negative) total = 0u - total;
  return static_cast<int32_t>(total);
}

std::optional<std::string> MemoryProfile::Decoded() {
  if (!text_) return std::nullopt;
  return IsUtf16LeProfile(*text_) ? FromUtf16Le(*text_) : codepage_.AnsiToUtf8(*text_);
}

std::string MemoryProfile::ReadText(const std::string& section, const std::string& key,
                                    const std::string& fallback) {
  // A key present with an empty value gives the empty text, not the fallback.
  if (const auto value = Lookup(Decoded(), section, key)) return Delivered(*value);
  std::string trimmed = fallback;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  return Delivered(trimmed);
}

int32_t MemoryProfile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) {
  const auto value = Lookup(Decoded(), section, key);
  if (!value) return fallback;
  const std::string text = Delivered(*value);
  // An empty value, quoted or not, gives the fallback here, unlike in ReadText.
  return text.empty() ? fallback : ProfileInteger(text);
}

bool MemoryProfile::WriteText(const std::string& section, const std::string& key, const std::string& value) {
  if (failWrites_) return false;
  const bool utf16 = text_ && IsUtf16LeProfile(*text_);
  // Only the new strings are tested, as the existing text of an ANSI file came out of this same
  // code page.
  const bool fits = codepage_.Utf8ToAnsiExactly(section) && codepage_.Utf8ToAnsiExactly(key) &&
                    codepage_.Utf8ToAnsiExactly(value);
  std::string text = Decoded().value_or(std::string());
  const std::vector<Line> lines = SplitLines(text);
  const Place place = Locate(lines, section, key);
  const std::string keyName = Trim(key);

  if (place.keyFound) {
    const Line& line = lines[place.keyLine];
    // Keeps the name as the file spells it and leaves the terminator alone: "  Key = old" becomes
    // "Key=new".
    text.replace(line.begin, line.end - line.begin, line.name + "=" + value);
  } else if (place.sectionFound) {
    const Line& last = lines[place.lastLineOfSection];
    const std::string entry = keyName + "=" + value + "\r\n";
    if (last.next == last.end) {
      text.insert(last.end, "\r\n" + entry);
    } else {
      text.insert(last.next, entry);
    }
  } else {
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    text += "[" + Trim(section) + "]\r\n" + keyName + "=" + value + "\r\n";
  }
  // A file already in UTF-16LE stays so, even when all of its text would fit the code page.
  text_ = utf16 || !fits ? ToUtf16Le(text) : codepage_.Utf8ToAnsi(text);
  return true;
}

}  // namespace kembro
