#include "find/text_sink.h"

#include <gtest/gtest.h>

#include <string>

namespace kembro {
namespace {

TEST(TextSink, CollapsesBlanksBetweenWords) {
  struct Case {
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {"  a  b\t\r\nc ", "a b c"},
      {std::string("a\0b\x7F" "c", 5), "a b c"},             // controls break words
      {"a\xC2\xA0" "b\xE3\x80\x80" "c\xE2\x80\x83" "d", "a b c d"},  // no-break, ideographic, em spaces
      {"a\xE2\x80\x8B" "b", "a\xE2\x80\x8B" "b"},              // a zero-width space joins
      {"a\xC3", "a\xEF\xBF\xBD"},
      {" ", ""},
  };
  for (const auto& c : cases) {
    TextSink sink;
    sink.Append(c.text);
    EXPECT_EQ(sink.Take(), c.kept) << testing::PrintToString(c.text);
  }
}

TEST(TextSink, CutsOnlyBetweenCharacters) {
  struct Case {
    size_t maxBytes;
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {4, "ab\xD0\x96", "ab\xD0\x96"}, {3, "ab\xD0\x96", "ab"},  {5, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {3, "ab c", "ab"},                // no space left dangling at the cut
      {2, "abcd", "ab"},                // a run of letters cut inside it
      {5, "abc defg", "abc d"}, {4, "abc defg", "abc"},
      {0, "a", ""},
  };
  for (const auto& c : cases) {
    TextSink sink(c.maxBytes);
    sink.Append(c.text);
    sink.Append(std::string_view("x"));
    EXPECT_TRUE(sink.Full());
    EXPECT_EQ(sink.Take(), c.kept) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace kembro
