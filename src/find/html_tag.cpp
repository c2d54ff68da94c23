/*
 * Picks tags and attributes out of HTML by position, copying no text: the names, attributes and
 * values are views into the caller's text, which must outlive them. ScanTag finds a tag's end and
 * the stretch between its name and its ">", and ParseAttributes splits such a stretch into names
 * and values. FindEndTag searches for one end tag by name, without reading the markup before it as
 * tags.
 */
#include "find/html_tag.h"

namespace kembro {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Only `text` is folded, so a capital letter in `lower` would match nothing.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    if (Lower(text[k]) != lower[k]) return false;
  }
  return true;
}

TagScan ScanTag(std::string_view text, size_t at, HtmlTag& tag) {
  size_t next = at + 1;
  // The reset clears what an earlier scan left. `end` and `attributes` are filled in only when the
  // result is Tag.
  tag = HtmlTag{};
  if (next < text.size() && text[next] == '/') {
    tag.isEnd = true;
    ++next;
  }
  if (next >= text.size() || !IsLetter(text[next])) return TagScan::NotATag;
  const size_t nameStart = next;
  while (next < text.size() && !IsBlank(text[next]) && text[next] != '/' && text[next] != '>') ++next;
  tag.name = text.substr(nameStart, next - nameStart);
  const size_t attributesStart = next;
  // Quotes count only where a value starts, just after "=" and any blanks.
  bool afterEquals = false;
  while (next < text.size()) {
    const char c = text[next];
    if (c == '>') {
      size_t attributesEnd = next;
      if (attributesEnd > attributesStart && text[attributesEnd - 1] == '/') {
        tag.selfClosing = true;
        --attributesEnd;
      }
      tag.attributes = text.substr(attributesStart, attributesEnd - attributesStart);
      tag.end = next + 1;
      return TagScan::Tag;
    }
    // In <p it's> the quote follows no "=", so it opens nothing and the tag ends at the ">". In <a
    // title="x>y"> the jump to the closing quote passes over the first ">".
    if (afterEquals && (c == '"' || c == '\'')) {
      const size_t close = text.find(c, next + 1);
      if (close == std::string_view::npos) return TagScan::Unterminated;
      next = close + 1;
      afterEquals = false;
      continue;
    }
    if (c == '=') {
      afterEquals = true;
    } else if (!IsBlank(c)) {
      afterEquals = false;
    }
    ++next;
  }
  return TagScan::Unterminated;
}

std::vector<HtmlAttribute> ParseAttributes(std::string_view attributes) {
  std::vector<HtmlAttribute> found;
  size_t at = 0;
  const size_t size = attributes.size();
  while (at < size) {
    while (at < size && (IsBlank(attributes[at]) || attributes[at] == '/')) ++at;
    if (at >= size) break;
    const size_t nameStart = at;
    // A name may start with "=", as browsers read it; it ends at a blank, "/" or a later "=".
    ++at;
    while (at < size && !IsBlank(attributes[at]) && attributes[at] != '/' && attributes[at] != '=') ++at;
    HtmlAttribute attribute{attributes.substr(nameStart, at - nameStart), {}};
    // `look` goes ahead while `at` stays behind the name, so a name without "=" uses up nothing
    // more: "a b=1" gives a with an empty value, then b with 1.
    size_t look = at;
    while (look < size && IsBlank(attributes[look])) ++look;
    if (look < size && attributes[look] == '=') {
      at = look + 1;
      while (at < size && IsBlank(attributes[at])) ++at;
      if (at < size && (attributes[at] == '"' || attributes[at] == '\'')) {
        const char quote = attributes[at];
        const size_t close = attributes.find(quote, at + 1);
        const size_t valueEnd = close == std::string_view::npos ? size : close;
        attribute.value = attributes.substr(at + 1, valueEnd - at - 1);
        at = close == std::string_view::npos ? size : close + 1;
      } else {
        const size_t valueStart = at;
        while (at < size && !IsBlank(attributes[at])) ++at;
        // Only a blank ends an unquoted value, so href=/a/b keeps its slashes.
        attribute.value = attributes.substr(valueStart, at - valueStart);
      }
    }
    found.push_back(attribute);
  }
  return found;
}

size_t FindEndTag(std::string_view text, size_t from, std::string_view lowerName) {
  for (size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2)) {
    const size_t nameAt = at + 2;
    // Later matches stand further right, so once the name no longer fits, none of them can hold
    // it.
    if (nameAt + lowerName.size() > text.size()) return std::string_view::npos;
    if (!EqualsIgnoringAsciiCase(text.substr(nameAt, lowerName.size()), lowerName)) continue;
    const size_t after = nameAt + lowerName.size();
    // The name must end here, so </scripts> is not taken for the end of script. A name that runs
    // up to the end of the text counts as well.
    if (after == text.size() || IsBlank(text[after]) || text[after] == '/' || text[after] == '>') return at;
  }
  return std::string_view::npos;
}

}  // namespace kembro
