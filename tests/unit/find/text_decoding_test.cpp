/*
 * Checks how page bytes become UTF-8 text, once with a code page given and once with only the
 * bytes to go by. Both tests walk a table of cases, handing the decoder a new in-memory code page
 * each time in place of the system's conversion.
 */
#include "find/text_decoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fakes/memory_codepage.h"

namespace kembro {
namespace {

// Keeps the zero bytes inside UTF-16 literals, where a plain const char* would stop at the first.
// N counts the closing zero, which is dropped: "\0a" has N = 3 and gives two bytes.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

TEST(DecodeInCodePage, ReadsUnicodeHereAndTheRestThroughTheSystem) {
  struct Case {
    const char* name;
    std::string bytes;
    unsigned codePage;
    std::optional<std::string> text;
  };
  // In the UTF-16LE case 3D D8 00 DE is the pair D83D DE00, one character of four UTF-8 bytes; the
  // last 3D D8 has no second half and is dropped.
  const Case cases[] = {
      {"UTF-8, a cut end left out", "a\xD0\x96\xE4\xB8", 65001, std::string("a\xD0\x96")},
      {"UTF-8, a bad byte inside", "a\xFF" "b", 65001, std::string("a\xEF\xBF\xBD" "b")},
      {"UTF-16LE, a pair and a cut half", Bytes("a\0\x3D\xD8\x00\xDE\x3D\xD8"), 1200,
       std::string("a\xF0\x9F\x98\x80")},
      {"UTF-16BE, an odd byte", Bytes("\0a\x04\x16\0"), 1201, std::string("a\xD0\x96")},
      {"Shift_JIS", "\x93\xFA\x96\x7B", 932, std::string("\xE6\x97\xA5\xE6\x9C\xAC")},
      {"a malformed Shift_JIS word costs that word", "\x93\xFA <b>\x81 \x96\x7B", 932,
       std::string("\xE6\x97\xA5 <b>\xEF\xBF\xBD \xE6\x9C\xAC")},
      {"a cut end costs the last word", "\x93\xFA \x93", 932, std::string("\xE6\x97\xA5 \xEF\xBF\xBD")},
      {"a code page the system does not know", "abc", 12345, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCodepage codepage;
    EXPECT_EQ(DecodeInCodePage(c.bytes, c.codePage, codepage), c.text);
  }
}

TEST(DecodeUndeclared, TakesTheMarkThenUtf8ThenAnsi) {
  struct Case {
    const char* name;
    std::string bytes;
    bool cutShort;
    std::string text;
  };
  // cutShort decides what an unfinished end means: E9 opens a three-byte UTF-8 character, so it is
  // dropped from a cut head, but makes a whole file ANSI.
  const Case cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9", false, "caf\xC3\xA9"},
      {"UTF-16LE mark", Bytes("\xFF\xFEh\0i\0"), false, "hi"},
      {"UTF-16BE mark", Bytes("\xFE\xFF\0h\0i"), false, "hi"},
      {"UTF-8", "caf\xC3\xA9", false, "caf\xC3\xA9"},
      {"a whole file ending in a lead byte is ANSI", "caf\xE9", false, "caf\xD0\xB9"},  // й in 1251
      {"a head cut inside a character is UTF-8", "caf\xC3\xA9 \xE9", true, "caf\xC3\xA9 "},
      {"ANSI", "\xCF\xF0\xE8", false, "\xD0\x9F\xD1\x80\xD0\xB8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCodepage codepage(MemoryCodepage::Table::Windows1251);
    EXPECT_EQ(DecodeUndeclared(c.bytes, c.cutShort, codepage), c.text);
  }
}

}  // namespace
}  // namespace kembro
