/*
 * Checks how FirstHtmlPart picks the HTML out of a MIME message, using one table of messages and a
 * loop that compares each result with its row. The body is expected with its transfer encoding
 * undone but its charset left unconverted, and the charset is handed back beside it as the header
 * names it.
 */
#include "find/mime_html_part.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kembro {
namespace {

TEST(FirstHtmlPart, FindsThePageAmongTheParts) {
  struct Case {
    const char* name;
    std::string message;
    // No value means that no part may be found, which differs from an empty body: headers that
    // never end still give a part, with "" as its body.
    std::optional<std::string> body;
    // No value where the part's header names no charset.
    std::optional<std::string> charset;
  };
  // The line break before a delimiter belongs to the delimiter, so "<p>one</p>\r\n--b1" gives
  // "<p>one</p>". In the koi8-r row =F0=D2 becomes the two bytes F0 D2, not UTF-8 text.
  const Case cases[] = {
      {"the first html part, after a non-html one",
       "Content-Type: multipart/related; boundary=\"b1\"\r\n\r\npreamble\r\n--b1\r\nContent-Type: image/gif\r\n\r\nGIF\r\n"
       "--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>one</p>\r\n"
       "--b1\r\nContent-Type: text/html\r\n\r\n<p>two</p>\r\n--b1--\r\n",
       "<p>one</p>", "utf-8"},
      {"folded headers, names in any case, LF line ends",
       "content-TYPE: Multipart/Related;\n\ttype=\"text/html\";\n boundary=b2\n\n--b2\n"
       "CONTENT-type: text/html;\n charset=\"koi8-r\"\ncontent-transfer-encoding:\n quoted-printable\n\n=F0=D2\n--b2--\n",
       "\xF0\xD2", "koi8-r"},
      {"base64", "Content-Type: multipart/related; boundary=x\r\n\r\n--x\r\nContent-Type: text/html\r\n"
       "Content-Transfer-Encoding: base64\r\n\r\nPHA+aGk8L3A+\r\n--x--",
       "<p>hi</p>", std::nullopt},
      {"nested multipart",
       "Content-Type: multipart/mixed; boundary=out\r\n\r\n--out\r\nContent-Type: multipart/alternative; boundary=in\r\n\r\n"
       "--in\r\nContent-Type: text/plain\r\n\r\nplain\r\n--in\r\nContent-Type: text/html\r\n\r\n<b>x</b>\r\n--in--\r\n--out--",
       "<b>x</b>", std::nullopt},
      {"a part the end cuts off",
       "Content-Type: multipart/related; boundary=c\r\n\r\n--c\r\nContent-Type: text/html\r\n\r\n<p>cut", "<p>cut",
       std::nullopt},
      {"a message that is itself html", "Content-Type: text/html; charset=gbk\r\n\r\n<p>x</p>", "<p>x</p>", "gbk"},
      {"a boundary in the text is no delimiter unless it starts a line",
       "Content-Type: multipart/related; boundary=d\r\n\r\n--d\r\nContent-Type: text/html\r\n\r\na --d b\r\n--d--",
       "a --d b", std::nullopt},
      {"no html part", "Content-Type: multipart/related; boundary=e\r\n\r\n--e\r\nContent-Type: text/plain\r\n\r\nx\r\n--e--",
       std::nullopt, std::nullopt},
      {"multipart without a boundary", "Content-Type: multipart/related\r\n\r\n--e\r\nContent-Type: text/html\r\n\r\nx",
       std::nullopt, std::nullopt},
      {"headers that never end", "Content-Type: text/html", "", std::nullopt},
      {"nothing", "", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<MimeHtmlPart> part = FirstHtmlPart(c.message);
    // Must come before the body is dereferenced below. A mismatch here ends the whole test, so the
    // later rows are not run.
    ASSERT_EQ(part.has_value(), c.body.has_value());
    if (!part) continue;
    EXPECT_EQ(part->body, *c.body);
    // Compares the optionals themselves, so an empty charset does not pass for a missing one.
    EXPECT_EQ(part->charset, c.charset);
  }
}

}  // namespace
}  // namespace kembro
