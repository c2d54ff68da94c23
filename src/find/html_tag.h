// The tags of HTML as a browser's tokenizer finds them, over any bytes: where a tag ends (a ">"
// inside a quoted attribute value does not end it), its name and its attributes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kembro {

struct HtmlTag {
  bool isEnd = false;            // "</name ...>"
  bool selfClosing = false;      // "<name .../>"
  std::string_view name;         // as written
  std::string_view attributes;   // from after the name to before the closing ">" or "/>"
  size_t end = 0;                // just past the closing ">"
};

enum class TagScan {
  NotATag,       // "<" with no letter after it (or after "</"): the "<" is text
  Tag,
  Unterminated,  // a tag that no ">" ends: the rest of the text is inside it
};

// The tag that starts at text[at] (a "<").
TagScan ScanTag(std::string_view text, size_t at, HtmlTag& tag);

struct HtmlAttribute {
  std::string_view name;   // as written
  std::string_view value;  // without its quotes, references left as they are; empty without "="
};

// The attributes of a tag's `attributes` text, in order.
std::vector<HtmlAttribute> ParseAttributes(std::string_view attributes);

// True when `text` equals `lower` (lower-case ASCII) but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lower);

// The position of the end tag "</name" (followed by a blank, "/" or ">", any case) at or after
// `from`, or npos. `lowerName` is lower-case ASCII.
size_t FindEndTag(std::string_view text, size_t from, std::string_view lowerName);

}  // namespace kembro
