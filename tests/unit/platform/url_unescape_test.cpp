// The rule of UnescapeUrlText where the Wine test cannot hold it to the system's answer: a
// "%" before a byte above 0x7F starts no escape (url_unescape_win32_test.cpp compares the rest).
#include <gtest/gtest.h>

#include <string>

#include "platform/url_unescape.h"

namespace kembro {
namespace {

TEST(UnescapeUrlText, AByteAboveAsciiIsNoHexDigit) {
  struct Case {
    std::string text;
    std::string unescaped;
  };
  const Case cases[] = {
      {"%\xE9" "1", "%\xE9" "1"},
      {"%1\xE9", "%1\xE9"},
      {"%2\xC3%41", "%2\xC3" "A"},
      {"%\xC3\xA9%20", "%\xC3\xA9 "},
      {"%\xFF\xFF", "%\xFF\xFF"},
      {"%\xB2\xB3", "%\xB2\xB3"},  // superscript two and three in code page 1252
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnescapeUrlText(c.text), c.unescaped) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace kembro
