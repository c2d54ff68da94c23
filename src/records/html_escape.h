// The escapes of the texts the records write into HTML: the history page and the frameset
// index page use these, and only these, so that no saved path, title or address can become
// markup or script in either. Bytes from 0x80 up pass unchanged (the UTF-8 of letters outside
// ASCII).
#pragma once

#include <string>

namespace kembro {

// A text for an element's content or a double-quoted attribute value: "&" as "&amp;", "<" as
// "&lt;", ">" as "&gt;", a double quote as "&quot;", CR as "&#13;" and LF as "&#10;" (so that
// a text never breaks the line it stands on). Every other byte as it is.
std::string EscapeHtmlText(const std::string& text);

// A path (with "/" separators) for a double-quoted href or src: percent-encoded where a URL
// needs it, "%" as "%25", a blank as "%20", "#" (it would start a fragment) as "%23", a double
// quote, "<" and ">" as "%22", "%3C" and "%3E", ":" (which would make the path's first part a
// scheme such as "javascript:") as "%3A", the other control bytes and 0x7F as %XX; then "&" as
// "&amp;", the attribute's own escape, so that "&copy" stays five characters.
std::string EscapeUrlPathInHtml(const std::string& path);

// A text inside an HTML comment: "<" as "%3C" and ">" as "%3E", so that it can neither end
// the comment nor open a tag.
std::string EscapeHtmlCommentText(const std::string& text);

}  // namespace kembro
