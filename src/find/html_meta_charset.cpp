/*
 * Finds the charset label a page declares for itself. MetaCharset tries the XML declaration first,
 * then steps from tag to tag with ScanTag and passes each meta start tag to CharsetOfMeta. That
 * one reads the attributes and leaves a content value to CharsetOfContentType. The first label
 * found ends the search.
 */
#include "find/html_meta_charset.h"

#include "find/html_tag.h"

namespace kembro {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

size_t FindIgnoringCase(std::string_view text, std::string_view lower, size_t from) {
  for (size_t at = from; at + lower.size() <= text.size(); ++at) {
    if (EqualsIgnoringAsciiCase(text.substr(at, lower.size()), lower)) return at;
  }
  return std::string_view::npos;
}

// A charset attribute wins at once, even after a content attribute. A content value counts only
// beside an http-equiv of content-type, which may stand on either side of it, so its label is held
// until the attributes are all read.
std::optional<std::string> CharsetOfMeta(const HtmlTag& tag) {
  bool contentTypeEquiv = false;
  std::optional<std::string> fromContent;
  for (const HtmlAttribute& attribute : ParseAttributes(tag.attributes)) {
    if (EqualsIgnoringAsciiCase(attribute.name, "charset")) return std::string(attribute.value);
    if (EqualsIgnoringAsciiCase(attribute.name, "http-equiv")) {
      contentTypeEquiv = EqualsIgnoringAsciiCase(attribute.value, "content-type");
    } else if (EqualsIgnoringAsciiCase(attribute.name, "content") && !fromContent) {
      fromContent = CharsetOfContentType(attribute.value);
    }
  }
  if (contentTypeEquiv) return fromContent;
  return std::nullopt;
}

// <?xml version="1.0" encoding="..."?> at the very start.
std::optional<std::string> XmlEncoding(std::string_view html) {
  if (html.compare(0, 5, "<?xml") != 0) return std::nullopt;
  const size_t close = html.find("?>");
  if (close == std::string_view::npos) return std::nullopt;
  // Without the five bytes of "<?xml" and the closing "?>", the rest has the form of a tag's
  // attributes, so ParseAttributes can read it.
  const std::string_view declaration = html.substr(5, close - 5);
  for (const HtmlAttribute& attribute : ParseAttributes(declaration)) {
    if (attribute.name == "encoding") return std::string(attribute.value);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CharsetOfContentType(std::string_view contentType) {
  for (size_t at = FindIgnoringCase(contentType, "charset", 0); at != std::string_view::npos;
       at = FindIgnoringCase(contentType, "charset", at + 7)) {
    size_t next = at + 7;
    while (next < contentType.size() && IsBlank(contentType[next])) ++next;
    // Without "=" this "charset" is ordinary text and the search goes on behind it: "charsetx;
    // charset=utf-8" still gives utf-8.
    if (next >= contentType.size() || contentType[next] != '=') continue;
    ++next;
    while (next < contentType.size() && IsBlank(contentType[next])) ++next;
    if (next >= contentType.size()) return std::nullopt;
    const char quote = contentType[next];
    if (quote == '"' || quote == '\'') {
      const size_t close = contentType.find(quote, next + 1);
      // A quoted label that is not closed counts as no label, rather than running to the end of
      // the text.
      if (close == std::string_view::npos) return std::nullopt;
      return std::string(contentType.substr(next + 1, close - next - 1));
    }
    const size_t start = next;
    while (next < contentType.size() && !IsBlank(contentType[next]) && contentType[next] != ';') ++next;
    return std::string(contentType.substr(start, next - start));
  }
  return std::nullopt;
}

std::optional<std::string> MetaCharset(std::string_view html) {
  if (std::optional<std::string> encoding = XmlEncoding(html)) return encoding;
  // A tag cut in two by this limit scans as Unterminated, so no label is taken from half a tag.
  const std::string_view head = html.substr(0, kCharsetScanBytes);
  size_t at = 0;
  while ((at = head.find('<', at)) != std::string_view::npos) {
    if (head.compare(at, 4, "<!--") == 0) {
      const size_t close = head.find("-->", at + 4);
      if (close == std::string_view::npos) return std::nullopt;
      at = close + 3;
      continue;
    }
    HtmlTag tag;
    const TagScan scan = ScanTag(head, at, tag);
    if (scan == TagScan::Unterminated) return std::nullopt;
    if (scan == TagScan::NotATag) {
      // This "<" is text; one step past it is enough for the next search to move on.
      ++at;
      continue;
    }
    if (!tag.isEnd && EqualsIgnoringAsciiCase(tag.name, "meta")) {
      if (std::optional<std::string> label = CharsetOfMeta(tag)) return label;
    }
    at = tag.end;
  }
  return std::nullopt;
}

}  // namespace kembro
