#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <string>

#include "paths/utf8.h"

namespace kembro {
namespace {

std::string Times(const std::string& piece, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

// A window's text as a read into a buffer of 255 characters gives it: 255 UTF-16 units, never
// part of a character.
TEST(CutToWindowTextBuffer, Keeps255UnitsOfWholeCharacters) {
  const std::string zhong = "\xE4\xB8\xAD";
  const std::string fire = "\xF0\x9F\x94\xA5";
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"ASCII", std::string(300, 'a'), std::string(255, 'a')},
      {"255 CJK letters are 765 bytes", Times(zhong, 300), Times(zhong, 255)},
      {"a pair across unit 255 is left out", std::string(254, 'a') + fire, std::string(254, 'a')},
      {"a pair that ends at unit 255 stays", std::string(253, 'a') + fire + "b", std::string(253, 'a') + fire},
      {"a short text stays", "Deals " + fire + " today", "Deals " + fire + " today"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cut = CutToWindowTextBuffer(c.text);
    EXPECT_EQ(cut, c.expected);
    EXPECT_LE(Utf16Length(cut), kWindowTextBufferChars);
  }
}

}  // namespace
}  // namespace kembro
