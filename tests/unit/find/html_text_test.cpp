/*
 * Checks the text that AppendHtmlText draws from markup into a TextSink: titles and body text
 * stay, while tags, comments, scripts and styles go. Block tags, list items and cells become a
 * blank and inline tags join their neighbours. The sink can also carry a size limit, which ends
 * the reading early.
 */
#include "find/html_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kembro {
namespace {

TEST(AppendHtmlText, KeepsWhatAReaderSees) {
  struct Case {
    const char* name;
    std::string html;
    std::string text;
  };
  // A "<" opens a tag only before certain characters, so "< 2" and "<3" stay as text. Runs of
  // blanks, no-break spaces among them, shrink to one and vanish at both ends. An unclosed iframe
  // hides the rest, but an unclosed title keeps it.
  const Case cases[] = {
      {"the title is text", "<head><title>My &amp; <b>page</title></head><body>Body", "My & <b>page Body"},
      {"a \">\" inside a quoted value", "<a title=\"a>b\" href='c>d'>link</a>", "link"},
      {"a \">\" in an unquoted name", "<img alt=x>y", "y"},
      {"a script's end tag in any case", "a<SCRIPT type=x>if (a</b) x();</ScRiPt >b", "ab"},
      {"a \"</script\" that goes on is no end tag", "a<script>x='</scripts>'</script>b", "ab"},
      {"an empty script written as such", "a<script src=x.js/>b", "ab"},
      {"style and iframe hide their contents", "<style>body{}</style>a<iframe>no frames</iframe>", "a"},
      {"noscript is shown", "<noscript>enable it</noscript>", "enable it"},
      {"a doctype and a processing instruction", "<!DOCTYPE html><?xml x?>words", "words"},
      {"a \"<\" that starts no tag", "1 < 2 <3 a<>b", "1 < 2 <3 a<>b"},
      {"an empty end tag", "a</>b", "ab"},
      {"a bogus end tag", "a</ 3>b", "ab"},
      {"comments that close at once", "a<!-->b<!--->c", "abc"},
      {"blanks collapse", "  a \t\r\n b&nbsp;&nbsp;c  ", "a b c"},
      {"list items and cells break", "<ul><li>one<li>two</ul><table><tr><td>3<td>4</table>", "one two 3 4"},
      {"headings and paragraphs break", "<h1>Head</h1><p>para</p>end", "Head para end"},
      {"inline tags join", "<span>sp</span><i>li</i><a href=#>t</a>", "split"},
      {"a tag cut off by the end", "text<p class=\"x", "text"},
      {"an iframe never closed", "text<iframe>fallback", "text"},
      {"a title never closed keeps its text", "<title>just this", "just this"},
      {"a malformed byte", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextSink sink;
    AppendHtmlText(c.html, sink);
    EXPECT_EQ(sink.Take(), c.text);
  }
}

TEST(AppendHtmlText, StopsWhenTheSinkIsFull) {
  // "one two" is exactly 7 bytes, counting the blank between the paragraphs, so nothing of "three"
  // fits.
  TextSink sink(7);
  AppendHtmlText("<p>one</p><p>two</p><p>three</p>", sink);
  EXPECT_TRUE(sink.Full());
  EXPECT_EQ(sink.Take(), "one two");
}

}  // namespace
}  // namespace kembro
