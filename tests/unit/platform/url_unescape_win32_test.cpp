// UnescapeUrlText against the system's own UrlUnescapeA (URL_UNESCAPE_INPLACE |
// URL_DONT_UNESCAPE_EXTRA_INFO, its result read as a C string), loaded at run time so that
// nothing but this test links the shell's utility DLL: a table of the hard cases, then
// some thousands of texts built from the pieces that make escapes, stops and ends.
//
// Left out: a "%" with a byte above 0x7F in either of the two places after it. Wine's
// UrlUnescapeA hands such a byte, as a negative char, to isxdigit, which reads outside its
// table there and calls most of those bytes hexadecimal digits ("%2\xC3" gives "\x02"); that
// answer is an accident of Wine's, not a rule, and url_unescape_test.cpp holds the rule's.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/url_unescape.h"
#include "platform/win32/system_library_win32.h"

namespace kembro {
namespace {

class UnescapeUrlTextAgainstSystem : public testing::Test {
 protected:
  void SetUp() override {
    unescape_ = SystemFunction<decltype(&UrlUnescapeA)>("shlwapi.dll", "UrlUnescapeA");
    ASSERT_NE(unescape_, nullptr) << "the system has no UrlUnescapeA";
  }

  // The system's result for `text`, read up to its first NUL as the system's caller reads it;
  // nothing when the system reports a failure.
  std::optional<std::string> SystemResult(const std::string& text) const {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    if (FAILED(unescape_(buffer.data(), nullptr, nullptr, URL_UNESCAPE_INPLACE | URL_DONT_UNESCAPE_EXTRA_INFO))) {
      return std::nullopt;
    }
    return std::string(buffer.data());
  }

  // Whether the system's answer for `text` follows a rule: no "%" has a byte above 0x7F in
  // either of the two places after it.
  static bool SystemAnswerHolds(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%') continue;
      for (size_t k = i + 1; k <= i + 2 && k < text.size(); ++k) {
        if (static_cast<unsigned char>(text[k]) > 0x7F) return false;
      }
    }
    return true;
  }

  void ExpectSameAsSystem(const std::string& text) const {
    ASSERT_TRUE(SystemAnswerHolds(text)) << "no case for the system: " << testing::PrintToString(text);
    const std::optional<std::string> system = SystemResult(text);
    ASSERT_TRUE(system.has_value()) << testing::PrintToString(text);
    EXPECT_EQ(UnescapeUrlText(text), *system) << "for " << testing::PrintToString(text);
  }

 private:
  decltype(&UrlUnescapeA) unescape_ = nullptr;
};

TEST_F(UnescapeUrlTextAgainstSystem, HardCases) {
  const std::string cases[] = {
      "",
      "plain",
      "%41%42%43",
      "%4a%4A%6f%6F",          // both cases of hex digits
      "%",                     // broken escapes at the end
      "a%",
      "a%4",
      "%%41",                  // a "%" that starts no escape, then one that does
      "%4%41",
      "%%%",
      "100%",
      "%g1%1g%zz%-1%+1% 1",    // not hex
      "%2525",                 // one pass only: "%25" stays
      "%3F%20",                // an escaped "?" does not stop it
      "%23%20",                // nor an escaped "#"
      "a?b%20",
      "a#b%20",
      "?%41",
      "#%41",
      "a%20b?c%20d#e%20",
      "a%20b#c%20d?e%20",
      "%41?",
      "?",
      "#",
      "%00",                   // an escaped NUL ends the result
      "a%00b%41",
      "a%00?b",
      std::string("a\0%41", 5),  // a NUL in the text ends it for the system
      std::string("%\0" "41", 4),
      std::string("%4\0" "1", 4),
      std::string("?\0%41", 5),
      "%C3%A9%D0%9F",          // UTF-8 bytes stay bytes
      "%80%ff%FF%7f%01%1F",
      "%0A%0D%09",
      "\xE9%41\xFF",          // bytes above 0x7F away from a "%"
      "%2f%5c%2F%5C",
      "/url=''http://h/p%20q?a=%20b''%20",
      "data:text/kembro;charset=UTF-8,/format=mht%20/method=quick",
      std::string(5000, 'x') + "%20" + std::string(5000, '%') + "?%20",
  };
  for (const std::string& text : cases) ExpectSameAsSystem(text);
}

TEST_F(UnescapeUrlTextAgainstSystem, GeneratedTexts) {
  // Pieces that make escapes, broken escapes, stops, NULs and high bytes meet each other.
  const std::string pieces[] = {"%",  "%",    "%",    "0",    "7",    "9",    "a",    "f",   "A",
                                "F",  "g",    "G",    "z",    " ",    "/",    "?",    "#",   "\xC3",
                                "\xE9", "\xFF", "\x80", std::string(1, '\0'), "%2", "%25", "%00", "%3F",
                                "%23", "%3f", "%e9", "%C3"};
  const size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
  uint32_t state = 20240601u;  // a fixed sequence, so a failure is met again on the next run
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  int compared = 0;
  for (int made = 0; made < 40000 && compared < 4000; ++made) {
    std::string text;
    const uint32_t length = next() % 24;
    for (uint32_t k = 0; k < length; ++k) text += pieces[next() % pieceCount];
    if (!SystemAnswerHolds(text)) continue;
    ExpectSameAsSystem(text);
    if (HasFatalFailure()) return;
    ++compared;
  }
  EXPECT_EQ(compared, 4000);
}

}  // namespace
}  // namespace kembro
