#include "find/html_text.h"

#include <string>

#include "find/character_references.h"
#include "find/html_tag.h"

namespace kembro {
namespace {

// The elements whose tags break words: HTML 4's block-level ones and HTML 5's sectioning ones,
// table, list and form parts, and the replaced elements that stand between words.
constexpr std::string_view kBreakingElements[] = {
    "address", "applet", "area", "article", "aside", "audio", "blockquote", "body", "br", "button",
    "canvas", "caption", "center", "col", "colgroup", "dd", "details", "dialog", "dir", "div", "dl",
    "dt", "embed", "fieldset", "figcaption", "figure", "footer", "form", "frame", "frameset", "h1",
    "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "iframe", "img", "input",
    "isindex", "legend", "li", "link", "main", "menu", "meta", "nav", "noframes", "noscript", "object",
    "ol", "optgroup", "option", "p", "pre", "section", "select", "summary", "table", "tbody", "td",
    "textarea", "tfoot", "th", "thead", "title", "tr", "ul", "video",
};

// Elements whose contents are never shown as text.
constexpr std::string_view kHiddenElements[] = {"script", "style", "iframe"};
// Elements whose contents are text with references but no tags.
constexpr std::string_view kPlainTextElements[] = {"title", "textarea"};

// Every tag of a page is looked up here, so names of another length are passed over before
// the comparison, which is out of line.
template <size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
  for (std::string_view candidate : names) {
    if (name.size() == candidate.size() && EqualsIgnoringAsciiCase(name, candidate)) return true;
  }
  return false;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Text with character references, no markup.
void AppendReferencedText(std::string_view text, TextSink& sink) {
  size_t at = 0;
  while (at < text.size() && !sink.Full()) {
    const size_t amp = text.find('&', at);
    const size_t stop = amp == std::string_view::npos ? text.size() : amp;
    sink.Append(text.substr(at, stop - at));
    if (stop == text.size()) break;
    at = stop;
    if (const std::optional<char32_t> code = DecodeCharacterReference(text, at)) {
      sink.Append(*code);
    } else {
      sink.Append(std::string_view("&"));
      ++at;
    }
  }
}

// The position just past the comment that starts at html[at] ("<!--"), or npos.
size_t CommentEnd(std::string_view html, size_t at) {
  const size_t body = at + 4;
  // "<!-->" and "<!--->" end at once, as browsers read them.
  if (html.compare(body, 1, ">") == 0) return body + 1;
  if (html.compare(body, 2, "->") == 0) return body + 2;
  const size_t close = html.find("-->", body);
  return close == std::string_view::npos ? close : close + 3;
}

}  // namespace

void AppendHtmlText(std::string_view html, TextSink& sink) {
  size_t at = 0;
  while (at < html.size() && !sink.Full()) {
    const size_t open = html.find('<', at);
    const size_t stop = open == std::string_view::npos ? html.size() : open;
    AppendReferencedText(html.substr(at, stop - at), sink);
    if (stop == html.size()) return;
    at = stop;
    if (html.compare(at, 4, "<!--") == 0) {
      at = CommentEnd(html, at);
      if (at == std::string_view::npos) return;
      continue;
    }
    if (html.compare(at, 2, "<!") == 0 || html.compare(at, 2, "<?") == 0 ||
        (html.compare(at, 2, "</") == 0 && at + 2 < html.size() && html[at + 2] != '>' &&
         !((html[at + 2] >= 'a' && html[at + 2] <= 'z') || (html[at + 2] >= 'A' && html[at + 2] <= 'Z')))) {
      // A doctype, a processing instruction or a bogus comment: up to the next ">".
      const size_t close = html.find('>', at + 2);
      if (close == std::string_view::npos) return;
      at = close + 1;
      continue;
    }
    HtmlTag tag;
    const TagScan scan = ScanTag(html, at, tag);
    if (scan == TagScan::Unterminated) return;
    if (scan == TagScan::NotATag) {
      if (html.compare(at, 3, "</>") == 0) {
        at += 3;  // nothing, as browsers read it
      } else {
        sink.Append(std::string_view("<"));
        ++at;
      }
      continue;
    }
    at = tag.end;
    if (IsOneOf(tag.name, kBreakingElements)) sink.Break();
    if (tag.isEnd || tag.selfClosing) continue;
    const bool hidden = IsOneOf(tag.name, kHiddenElements);
    if (!hidden && !IsOneOf(tag.name, kPlainTextElements)) continue;
    const size_t endTag = FindEndTag(html, at, LowerAscii(tag.name));
    if (!hidden) {
      AppendReferencedText(html.substr(at, endTag == std::string_view::npos ? std::string_view::npos : endTag - at),
                           sink);
    }
    if (endTag == std::string_view::npos) return;
    at = endTag;  // the end tag itself is read as a tag
  }
}

}  // namespace kembro
