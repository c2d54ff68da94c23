#include "app/options.h"

#include <gtest/gtest.h>

#include "app/request.h"

namespace kembro {
namespace {

struct OptionCase {
  const char* name;
  std::string text;
  std::string option;
  std::string value;
};

TEST(OptionValue, ReadsEachQuotingForm) {
  const OptionCase cases[] = {
      {"apostrophes keep blanks", " /text=''My page'' /format=mht", "text", "My page"},
      {"plain form stops at the first blank", " /text=My page", "text", "My"},
      {"plain form at the end of the text", " /format=mht", "format", "mht"},
      {"double quotes: value stops at the blank, opening quote stays", " /text=\"My page\"", "text", "\"My"},
      {"apostrophes inside double quotes lose the double quotes", " /path=''\"c:\\web\"''", "path", "c:\\web"},
      {"plain value in double quotes without blanks loses them", " /path=\"c:\\web\"", "path", "c:\\web"},
      {"typographic quotes", " /text=‘‘My page’’ /url=x", "text", "My page"},
      {"unterminated apostrophes run to the end", " /text=''My page", "text", "My page"},
      {"unterminated typographic run to the end", " /text=‘‘My page ’’ /url=‘‘u", "url", "u"},
      {"empty apostrophe value", " /text='''' /format=png", "text", ""},
      {"two double quotes alone become empty", " /text=\"\"", "text", ""},
      {"one double quote stays", " /text=\"", "text", "\""},
      {"absent option", " /format=mht", "method", ""},
      {"empty name", " /=x /format=mht", "", ""},
      {"typical browser request, path", " /format=html /method=folder /url=''http://a.b/c?d=e f'' /path=''c:\\web'' /text=''T''",
       "path", "c:\\web"},
      {"typical browser request, url", " /format=html /method=folder /url=''http://a.b/c?d=e f'' /path=''c:\\web''", "url",
       "http://a.b/c?d=e f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OptionValue(c.text, c.option), c.value);
  }
}

TEST(OptionValue, FirstOccurrenceOfTheKeyWins) {
  const OptionCase cases[] = {
      {"first plain occurrence", " /format=png /format=html", "format", "png"},
      {"a key inside another option's value", " /text=''a /format=png b'' /format=html", "format", "png"},
      {"the quoted key is looked up before the plain one", " /format=png /format=''html''", "format", "html"},
      {"name is case-sensitive", " /Format=png /format=html", "format", "html"},
      {"a longer name does not match", " /formats=png", "format", ""},
      {"value is not trimmed", " /text=''  a  ''", "text", "  a  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OptionValue(c.text, c.option), c.value);
  }
}

TEST(OptionValue, TypographicRunsAnywhereSwitchTheQuotedForm) {
  // Both runs present: apostrophes no longer quote, the plain form takes them literally.
  const std::string text = " /text=''My page'' /url=‘‘u’’";
  EXPECT_EQ(OptionValue(text, "text"), "''My");
  EXPECT_EQ(OptionValue(text, "url"), "u");
  // Only one of the two runs: apostrophes still quote.
  EXPECT_EQ(OptionValue(" /text=''My page'' ‘‘", "text"), "My page");
  EXPECT_EQ(OptionValue(" /text=''My page'' ’’", "text"), "My page");
  // A single ‘ and ’ are no runs.
  EXPECT_EQ(OptionValue(" /text=''My page'' ‘x’", "text"), "My page");
}

TEST(ReadOptions, FillsTheFiveOptions) {
  SaveRequest request;
  ReadOptions(" /format=html /method=folder /url=''%U'' /path=''c:\\web'' /text=''%T'' /other=1", request);
  EXPECT_EQ(request.format, "html");
  EXPECT_EQ(request.method, "folder");
  EXPECT_EQ(request.url, "%U");
  EXPECT_EQ(request.path, "c:\\web");
  EXPECT_EQ(request.text, "%T");
}

}  // namespace
}  // namespace kembro
