#include "find/find_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kembro {
namespace {

// A term as a short text: its bytes in brackets, "p" for a phrase, "*" for a prefix.
std::string Shown(const QueryTerm& term) {
  return "[" + term.text + "]" + (term.phrase ? "p" : "") + (term.prefix ? "*" : "");
}

std::vector<std::string> ShownTerms(const std::string& query) {
  std::vector<std::string> shown;
  for (const QueryTerm& term : ReadFindQuery(query)) shown.push_back(Shown(term));
  return shown;
}

struct ReadCase {
  std::string query;
  std::vector<std::string> terms;
};

TEST(ReadFindQuery, ReadsWordsPhrasesAndPrefixes) {
  const ReadCase cases[] = {
      {"", {}},
      {" \t\r\n ", {}},
      {"kettle", {"[kettle]"}},
      {"  kettle   drum ", {"[kettle]", "[drum]"}},
      {"\"two words\" three", {"[two words]p", "[three]"}},
      {"\"left open", {"[left open]p"}},
      {"\"\"", {"[]p"}},
      {"\"", {"[]p"}},
      {"kett*", {"[kett]*"}},
      {"kett***", {"[kett]*"}},
      {"*", {"[]*"}},
      {"a*b", {"[a*b]"}},
      {"*lead", {"[*lead]"}},
      {"\"two wor\"*", {"[two wor]p*"}},
      {"\"two wor\" *", {"[two wor]p", "[]*"}},
      // A quote ends the word before it and opens a phrase.
      {"say\"hello there\"now", {"[say]", "[hello there]p", "[now]"}},
      // FTS5's syntax is text.
      {"a AND b OR NOT c", {"[a]", "[AND]", "[b]", "[OR]", "[NOT]", "[c]"}},
      {"NEAR(a b)", {"[NEAR(a]", "[b)]"}},
      {"-x +y ^z col:word {title}:x ( )", {"[-x]", "[+y]", "[^z]", "[col:word]", "[{title}:x]", "[(]", "[)]"}},
      // Unicode's blanks separate words: the ideographic space of Japanese input, the no-break space.
      {"東京\xE3\x80\x80大阪", {"[東京]", "[大阪]"}},
      {"a\xC2\xA0" "b", {"[a]", "[b]"}},
      // A control byte is a blank, and inside a phrase a blank: none reaches FTS5.
      {std::string("a\0b", 3), {"[a]", "[b]"}},
      {std::string("\"a\0b\x1F" "c\"", 7), {"[a b c]p"}},
      // One CJK character is a prefix, quoted or not; two are not, nor one with something else.
      {"東", {"[東]*"}},
      {"\"東\"", {"[東]p*"}},
      {"東京", {"[東京]"}},
      {"東,", {"[東,]"}},
      {"한", {"[한]*"}},
      {"ｱ", {"[ｱ]*"}},
      {"я", {"[я]"}},
      // A cut-off ideographic space is no blank, and any bytes are read.
      {"a\xE3\x80" "b", {"[a\xE3\x80" "b]"}},
      {"\xFF\xFE", {"[\xFF\xFE]"}},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(ShownTerms(c.query), c.terms) << c.query;
}

TEST(Fts5Query, QuotesEveryTermAndDoublesItsQuotes) {
  struct Case {
    std::vector<QueryTerm> terms;
    std::string query;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"kettle", false, false}}, "\"kettle\""},
      {{{"two words", true, false}, {"kett", false, true}}, "\"two words\" \"kett\"*"},
      {{{"say \"hi\"", true, true}}, "\"say \"\"hi\"\"\"*"},
      {{{"NEAR(a", false, false}, {"b)", false, false}}, "\"NEAR(a\" \"b)\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Fts5Query(c.terms), c.query) << c.query;
}

}  // namespace
}  // namespace kembro
