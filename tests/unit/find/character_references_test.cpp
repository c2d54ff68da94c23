#include "find/character_references.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kembro {
namespace {

TEST(DecodeCharacterReference, ReadsReferencesAsBrowsersDo) {
  struct Case {
    std::string text;  // a reference at 0
    std::optional<char32_t> code;
    size_t next;  // where reading goes on
  };
  const Case cases[] = {
      {"&amp;x", U'&', 5},       {"&lt;", U'<', 4},          {"&nbsp;", 0xA0, 6},
      {"&copy;", 0xA9, 6},       {"&Auml;", 0xC4, 6},        {"&auml;", 0xE4, 6},
      {"&yuml;", 0xFF, 6},       {"&Yuml;", 0x178, 6},       {"&Omega;", 0x3A9, 7},
      {"&thetasym;", 0x3D1, 10}, {"&hearts;", 0x2665, 8},    {"&euro;", 0x20AC, 6},
      {"&apos;", U'\'', 6},      {"&mdash;", 0x2014, 7},
      {"&#65;", U'A', 5},        {"&#x4E2D;", 0x4E2D, 8},    {"&#X4e2d", 0x4E2D, 7},
      {"&#128512;", 0x1F600, 9}, {"&#0;", 0xFFFD, 4},        {"&#xD800;", 0xFFFD, 8},
      {"&#x110000;", 0xFFFD, 10}, {"&#99999999999999999999;", 0xFFFD, 23},
      {"&#150;", 0x2013, 6},     // a windows-1252 byte
      {"&#x81;", 0x81, 6},       // one 1252 leaves undefined
      {"&copy 2024", 0xA9, 5},   // Latin-1 names go without ";"
      {"&amp", U'&', 4},
      {"&notit;", 0xAC, 4},      // the longest head that is a name
      {"&hellip", std::nullopt, 0},  // other names need their ";"
      {"&Amp;", std::nullopt, 0},    // names have their case
      {"&bogus;", std::nullopt, 0},  {"&#;", std::nullopt, 0},  {"&#x;", std::nullopt, 0},
      {"& b", std::nullopt, 0},      {"&", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    size_t at = 0;
    EXPECT_EQ(DecodeCharacterReference(c.text, at), c.code);
    EXPECT_EQ(at, c.next);
  }
}

}  // namespace
}  // namespace kembro
