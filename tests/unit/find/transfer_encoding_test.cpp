/*
 * Checks the decoders for quoted-printable and Base64 on well-formed, broken and cut-off input,
 * comparing the decoded bytes case by case.
 */
#include "find/transfer_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace kembro {
namespace {

TEST(DecodeQuotedPrintable, UndoesEscapesAndSoftBreaks) {
  struct Case {
    std::string encoded;
    std::string decoded;
  };
  // Hex digits count in either case, and a decoded "=" is not read again as an escape.
  const Case cases[] = {
      {"caf=C3=A9", "caf\xC3\xA9"}, {"=e9=E9", "\xE9\xE9"}, {"soft=\r\nbreak", "softbreak"},
      {"soft=\nbreak", "softbreak"}, {"padded= \t\r\nbreak", "paddedbreak"}, {"hard\r\nbreak", "hard\r\nbreak"},
      {"a=3D=", "a="},             // a soft break cut off by the end
      {"=ZZ =4", "=ZZ =4"},         // no escapes: the "=" stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeQuotedPrintable(c.encoded), c.decoded) << c.encoded;
}

TEST(DecodeBase64, ReadsTheAlphabetAndSkipsTheRest) {
  struct Case {
    std::string encoded;
    std::string decoded;
  };
  // Each character carries six bits, so a lone "a" fills no byte and gives nothing. Reading ends
  // at "=", which is why "ignored" is left out.
  const Case cases[] = {
      {"aGVsbG8=", "hello"}, {"aGVs\r\nbG8", "hello"}, {"aG Vs*bG8=ignored", "hello"},
      {"+/+/", "\xFB\xFF\xBF"}, {"aGVsbA==", "hell"}, {"a", ""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBase64(c.encoded), c.decoded) << c.encoded;
}

}  // namespace
}  // namespace kembro
