#include "find/page_text.h"

#include <optional>

#include "find/charset.h"
#include "find/html_meta_charset.h"
#include "find/html_tag.h"
#include "find/html_text.h"
#include "find/mime_html_part.h"
#include "find/text_decoding.h"
#include "find/text_sink.h"

namespace kembro {
namespace {

enum class Kind { Html, Mht, Text, None };

Kind KindOf(std::string_view extension) {
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  if (EqualsIgnoringAsciiCase(extension, "html") || EqualsIgnoringAsciiCase(extension, "htm")) return Kind::Html;
  if (EqualsIgnoringAsciiCase(extension, "mht") || EqualsIgnoringAsciiCase(extension, "mhtml")) return Kind::Mht;
  if (EqualsIgnoringAsciiCase(extension, "txt")) return Kind::Text;
  return Kind::None;
}

// The code page a label declares for bytes found to be ASCII-compatible; nothing for an unknown
// label. A page whose bytes hold its own declaration is no UTF-16, whatever it says, so
// browsers read it as UTF-8, and so does this.
std::optional<unsigned> DeclaredCodePage(std::string_view label) {
  const std::optional<unsigned> codePage = CodePageOfCharset(label);
  if (codePage == kCodePageUtf16Le || codePage == kCodePageUtf16Be) return kCodePageUtf8;
  return codePage;
}

// The html bytes as UTF-8: by byte-order mark, else by `transportLabel` (an mht part's
// charset), else by the page's own declaration, else undeclared. Nothing when a declared
// charset cannot be read.
std::optional<std::string> DecodeHtml(std::string_view bytes, const std::optional<std::string>& transportLabel,
                                      bool cutShort, Codepage& codepage) {
  if (const std::optional<ByteOrderMark> mark = FindByteOrderMark(bytes)) {
    return DecodeInCodePage(bytes.substr(mark->length), mark->codePage, codepage);
  }
  std::optional<std::string> label = transportLabel;
  std::optional<unsigned> codePage;
  if (label) codePage = CodePageOfCharset(*label);
  if (!label) {
    label = MetaCharset(bytes);
    if (label) codePage = DeclaredCodePage(*label);
  }
  if (!label) return DecodeUndeclared(bytes, cutShort, codepage);
  if (!codePage) return std::nullopt;
  return DecodeInCodePage(bytes, *codePage, codepage);
}

PageText Finish(TextSink& sink) {
  PageText page;
  page.text = sink.Take();
  page.outcome = page.text.empty() ? PageTextOutcome::NoText : PageTextOutcome::Text;
  return page;
}

PageText FromHtml(std::string_view bytes, const std::optional<std::string>& transportLabel, bool cutShort,
                  Codepage& codepage) {
  const std::optional<std::string> html = DecodeHtml(bytes, transportLabel, cutShort, codepage);
  if (!html) return PageText{PageTextOutcome::Failed, std::string()};
  TextSink sink;
  AppendHtmlText(*html, sink);
  return Finish(sink);
}

}  // namespace

PageText ExtractPageText(std::string_view extension, std::string_view bytes, Codepage& codepage) {
  bytes = bytes.substr(0, kMaxPageBytesRead);
  // A file the caller read only the head of may end inside a character.
  const bool cutShort = bytes.size() == kMaxPageBytesRead;
  switch (KindOf(extension)) {
    case Kind::Html:
      return FromHtml(bytes, std::nullopt, cutShort, codepage);
    case Kind::Mht: {
      const std::optional<MimeHtmlPart> part = FirstHtmlPart(bytes);
      if (!part) return PageText{};
      return FromHtml(part->body, part->charset, cutShort, codepage);
    }
    case Kind::Text: {
      TextSink sink;
      sink.Append(DecodeUndeclared(bytes, cutShort, codepage));
      return Finish(sink);
    }
    case Kind::None:
      break;
  }
  return PageText{};
}

}  // namespace kembro
