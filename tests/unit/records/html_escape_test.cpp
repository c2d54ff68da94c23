/*
 * Runs each sample through three escapers and compares the results side by side, since the same
 * character needs different treatment in HTML text, in a URL path placed inside HTML, and in an
 * HTML comment.
 */
#include "records/html_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace kembro {
namespace {

TEST(HtmlEscape, EachTextIsEscapedForItsPlace) {
  struct Case {
    std::string text;
    std::string html;     // EscapeHtmlText
    std::string url;      // EscapeUrlPathInHtml
    std::string comment;  // EscapeHtmlCommentText
  };
  // The URL form encodes ":" so that "javascript:x" can't be read as a scheme, and "%" so that it
  // isn't taken for an escape. The comment form needs ">" encoded, or "-->" would end the comment.
  const Case cases[] = {
      {"plain/path.html", "plain/path.html", "plain/path.html", "plain/path.html"},
      {"a\"b", "a&quot;b", "a%22b", "a\"b"},
      {"<x>", "&lt;x&gt;", "%3Cx%3E", "%3Cx%3E"},
      {"&copy", "&amp;copy", "&amp;copy", "&copy"},
      {"100% #1", "100% #1", "100%25%20%231", "100% #1"},
      {"javascript:x", "javascript:x", "javascript%3Ax", "javascript:x"},
      {"a\r\nb\tc\x7F", "a&#13;&#10;b\tc\x7F", "a%0D%0Ab%09c%7F", "a\r\nb\tc\x7F"},
      {"--> '", "--&gt; '", "--%3E%20'", "--%3E '"},
      {"\xC0\xFF", "\xC0\xFF", "\xC0\xFF", "\xC0\xFF"},  // ANSI letters pass
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(EscapeHtmlText(c.text), c.html);
    EXPECT_EQ(EscapeUrlPathInHtml(c.text), c.url);
    EXPECT_EQ(EscapeHtmlCommentText(c.text), c.comment);
  }
}

}  // namespace
}  // namespace kembro
