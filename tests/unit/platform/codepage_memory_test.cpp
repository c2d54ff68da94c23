#include <gtest/gtest.h>

#include "platform/codepage_contract.h"
#include "fakes/memory_codepage.h"

namespace kembro {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Memory, CodepageContract,
    testing::Values(CodepageFactory{"windows1252",
                                    [] { return CodepageUnderTest{std::make_unique<MemoryCodepage>(), 1252}; }},
                    CodepageFactory{"windows1251", [] {
                                      return CodepageUnderTest{
                                          std::make_unique<MemoryCodepage>(MemoryCodepage::Table::Windows1251), 1251};
                                    }}));

TEST(MemoryCodepage, AMalformedSequenceBecomesTheDefaultCharacter) {
  MemoryCodepage codepage;
  struct Case {
    std::string utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"a\xC3", "a?"},             // cut short
      {"\xC0\xAF", "??"},          // overlong "/"
      {"\xED\xA0\x80", "???"},     // a surrogate
      {"\xF4\x90\x80\x80", "????"}, // above U+10FFFF
      {"\x80x", "?x"},             // a lone continuation byte
      {"\xF0\x9F\x98\x80", "?"},    // a character beyond the basic plane, well formed
  };
  for (const auto& c : cases) EXPECT_EQ(codepage.Utf8ToAnsi(c.utf8), c.ansi) << testing::PrintToString(c.utf8);
}

}  // namespace
}  // namespace kembro
