/*
 * Checks that ExtractPageText turns the bytes of a saved page into plain UTF-8 words, or reports
 * that there are none or that the charset cannot be read. Each test builds its bytes in memory and
 * passes them with a file extension, which picks the kind of page, and a fake code page that
 * supplies the ANSI table. One table covers charsets, markup and MHT parts; the other tests size
 * their pages from the text and read limits.
 */
#include "find/page_text.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_codepage.h"
#include "find/text_sink.h"

namespace kembro {
namespace {

// The bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the literal's closing NUL, so N - 1 drops that one and keeps those inside. A string
  // built from the bare pointer would end at the first NUL: "h\0i\0" would give just "h".
  return std::string(literal, N - 1);
}

const std::string kPrivet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет in UTF-8
const std::string kNihon = "\xE6\x97\xA5\xE6\x9C\xAC";                            // 日本 in UTF-8

// Builds an MHT file of two parts: the one under test and a PNG that the extraction must pass
// over. `partHeaders` comes without a final line end, since the blank line after it is added here.
// Each delimiter line is the declared boundary with two more dashes in front.
std::string Mht(const std::string& partHeaders, const std::string& body) {
  return "From: <Saved by Opera>\r\nSubject: T\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/related;\r\n\tboundary=\"----=_Part_1\"\r\n\r\n"
         "This is a multi-part message in MIME format.\r\n\r\n"
         "------=_Part_1\r\n" + partHeaders + "\r\n\r\n" + body + "\r\n"
         "------=_Part_1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0K\r\n"
         "------=_Part_1--\r\n";
}

TEST(ExtractPageText, GivesTheWordsOfEachKindOfPage) {
  struct Case {
    const char* name;
    const char* extension;
    std::string bytes;
    PageTextOutcome outcome;
    std::string text;
    // Decides where no mark, charset or valid UTF-8 settles the encoding: byte E9 is é under this
    // default.
    MemoryCodepage::Table ansi = MemoryCodepage::Table::Windows1252;
  };
  // Literals are split where a hex escape would swallow the digits after it, as in "\xA9" "2024".
  // Character references are resolved once, so &amp;amp; gives &amp; and not a bare &. In the
  // Shift_JIS row the second byte of 83 5C equals an ASCII backslash and must stay part of its
  // character. Rows that expect Failed or NoText also expect an empty text.
  const Case cases[] = {
      {"windows-1251 by meta charset", "html",
       "<html><head><meta charset=\"windows-1251\"><title>T</title></head><body><p>\xCF\xF0\xE8\xE2\xE5\xF2</p>",
       PageTextOutcome::Text, "T " + kPrivet},
      {"windows-1251 by http-equiv, on a Western system", "htm",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1251\">\xCF\xF0\xE8\xE2\xE5\xF2",
       PageTextOutcome::Text, kPrivet},
      {"Shift_JIS by meta, with \"\\\" as a second byte", "html",
       "<meta http-equiv=content-type content='text/html;charset=shift_jis'><p>\x93\xFA\x96\x7B \x83\x5C</p>",
       PageTextOutcome::Text, kNihon + " \xE3\x82\xBD"},
      {"UTF-8 without meta", "html", "<p>caf\xC3\xA9 " + kNihon + "</p>", PageTextOutcome::Text,
       "caf\xC3\xA9 " + kNihon},
      {"no UTF-8 and no meta: the ANSI code page", "html", "<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>",
       PageTextOutcome::Text, kPrivet, MemoryCodepage::Table::Windows1251},
      {"a byte-order mark outweighs the meta", "html",
       "\xEF\xBB\xBF<meta charset=windows-1251><p>" + kPrivet + "</p>", PageTextOutcome::Text, kPrivet},
      {"a page claiming UTF-16 in ASCII bytes is UTF-8", "html",
       "<meta charset=utf-16><p>caf\xC3\xA9</p>", PageTextOutcome::Text, "caf\xC3\xA9"},
      {"an unknown charset fails", "html", "<meta charset=x-no-such-charset><p>words</p>",
       PageTextOutcome::Failed, ""},
      {"a charset without a Windows code page fails", "html", "<meta charset=iso-8859-10><p>words</p>",
       PageTextOutcome::Failed, ""},
      {"scripts, styles and comments are dropped", "html",
       "<style>p{color:red}</style>a<script>var s=\"</p>\";</script>b<!-- hidden -->c<!--->d",
       PageTextOutcome::Text, "abcd"},
      {"character references", "html", "<p>&lt;b&gt; &amp;amp; caf&eacute; &#1046;&#x4E2D;&copy2024 &bogus; &</p>",
       PageTextOutcome::Text, "<b> &amp; caf\xC3\xA9 \xD0\x96\xE4\xB8\xAD\xC2\xA9" "2024 &bogus; &"},
      {"block tags break words, inline ones do not", "html",
       "<div>one</div><div>two<br>three</div><b>fo</b>ur<td>five</td><td>six",
       PageTextOutcome::Text, "one two three four five six"},
      {"broken markup keeps what stands before it", "html", "<p>kept</p><a href=\"x>y", PageTextOutcome::Text,
       "kept"},
      {"an unterminated comment takes the rest", "html", "before<!-- never closed <p>after",
       PageTextOutcome::Text, "before"},
      {"an unterminated script takes the rest", "html", "before<script>document.write('after')",
       PageTextOutcome::Text, "before"},
      {"markup alone has no text", "html", "<html><head></head><body> &nbsp; </body></html>",
       PageTextOutcome::NoText, ""},
      {"mht, quoted-printable", "mht",
       Mht("Content-Type: text/html;\r\n charset=\"windows-1251\"\r\nContent-Transfer-Encoding: quoted-printable",
           "<p>=CF=F0=E8=E2=\r\n=E5=F2 soft=\r\nbreak</p>"),
       PageTextOutcome::Text, kPrivet + " softbreak"},
      {"mht, base64, charset from the html's meta", "MHT",
       Mht("content-type: TEXT/HTML\r\ncontent-transfer-encoding: BASE64",
           // <meta charset=koi8-r><p>При</p>
           "PG1ldGEgY2hhcnNldD1rb2k4LXI+PHA+8NLJPC9wPg=="),
       PageTextOutcome::Text, "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"mht whose part names an unknown charset", "mht",
       Mht("Content-Type: text/html; charset=x-unknown", "<p>words</p>"), PageTextOutcome::Failed, ""},
      {"mht without an html part", "mht", Mht("Content-Type: text/plain", "words"), PageTextOutcome::NoText, ""},
      {"txt, UTF-16LE with its byte-order mark", "txt", Bytes("\xFF\xFEh\0i\0 \0\x16\x04"), PageTextOutcome::Text,
       "hi \xD0\x96"},
      {"txt, UTF-16BE with its byte-order mark", "TXT", Bytes("\xFE\xFF\0h\0i\0\n\x04\x16"), PageTextOutcome::Text,
       "hi \xD0\x96"},
      {"txt keeps markup as text", "txt", "a <b>\r\n\r\n\tc", PageTextOutcome::Text, "a <b> c"},
      {"txt, ANSI", "txt", "caf\xE9", PageTextOutcome::Text, "caf\xC3\xA9"},
      {"images have no text", "png", "\x89PNG\r\n<p>words</p>", PageTextOutcome::NoText, ""},
      {"chm has no text", "chm", "ITSF<p>words</p>", PageTextOutcome::NoText, ""},
      {"pdb has no text", "pdb", "<p>words</p>", PageTextOutcome::NoText, ""},
      {"the extension may come with its dot", ".html", "<p>words</p>", PageTextOutcome::Text, "words"},
      {"empty html", "html", "", PageTextOutcome::NoText, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCodepage codepage(c.ansi);
    const PageText page = ExtractPageText(c.extension, c.bytes, codepage);
    EXPECT_EQ(page.outcome, c.outcome);
    EXPECT_EQ(page.text, c.text);
  }
}

TEST(ExtractPageText, CutsTheTextBetweenTwoCharacters) {
  MemoryCodepage codepage;
  // One ASCII byte ahead puts every "Ж" (two bytes) across an even limit: the cut lands inside one.
  std::string page = "<p>x";
  for (size_t k = 0; k < kMaxPageTextBytes; ++k) page += "\xD0\x96";
  const PageText text = ExtractPageText("html", page, codepage);
  // Stops here on a failure: an empty text would make size() - 2 wrap round and substr throw.
  ASSERT_EQ(text.outcome, PageTextOutcome::Text);
  // The x and the whole pairs fill an odd number of bytes. With a limit of 10 that is 1 + 4 * 2 =
  // 9, and the next Ж would need bytes 10 and 11.
  EXPECT_EQ(text.text.size(), kMaxPageTextBytes - 1);
  EXPECT_EQ(text.text.substr(text.text.size() - 2), "\xD0\x96");
}

// Only the head of a longer file may end inside a character; a whole file that does is no UTF-8.
TEST(ExtractPageText, ReadsAHeadCutInsideACharacterAsUtf8) {
  MemoryCodepage codepage;
  std::string page = "<p>caf\xC3\xA9</p><!--";
  // Blanks pad the page inside an open comment, so they add nothing to the text. The 4 bytes of
  // "--> " and 2 bytes of a 3-byte character then bring the size to exactly the read limit, as in
  // the head of a longer file.
  page.resize(kMaxPageBytesRead - 6, ' ');
  page += "--> \xE6\x97";
  EXPECT_EQ(ExtractPageText("html", page, codepage).text, "caf\xC3\xA9");
  // One byte less makes this a whole file, which must be valid UTF-8 to its end. The lone E6 is
  // not, so the page is read as Windows-1252: C3 A9 becomes Ã and ©, E6 becomes æ.
  page.pop_back();
  EXPECT_EQ(ExtractPageText("html", page, codepage).text, "caf\xC3\x83\xC2\xA9 \xC3\xA6");
}

TEST(ExtractPageText, ReadsNoMoreThanTheReadLimit) {
  MemoryCodepage codepage;
  // Leaves room for 3 bytes before the limit: "end" fits, " beyond" lies past it, and the blanks
  // in front are dropped from the text.
  std::string page(kMaxPageBytesRead - 3, ' ');
  page += "end beyond";
  EXPECT_EQ(ExtractPageText("txt", page, codepage).text, "end");
}

}  // namespace
}  // namespace kembro
