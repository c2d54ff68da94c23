// Test support: the Codepage of a Russian Windows (ANSI code page 1251) for the Cyrillic
// letters, which is all the converter tests need of it. The other conversions fail the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace kembro {

class Cp1251Codepage : public Codepage {
 public:
  // А-я (0xC0-0xFF), Ё (0xA8) and ё (0xB8) to UTF-8; other bytes above 0x7F are not expected.
  std::string AnsiToUtf8(const std::string& text) override {
    ++conversions;
    std::string out;
    for (const char c : text) {
      const unsigned char b = static_cast<unsigned char>(c);
      unsigned point = b;
      if (b >= 0xC0) {
        point = 0x410 + (b - 0xC0);
      } else if (b == 0xA8) {
        point = 0x401;
      } else if (b == 0xB8) {
        point = 0x451;
      } else if (b >= 0x80) {
        ADD_FAILURE() << "byte " << unsigned(b) << " has no mapping in this fake";
      }
      if (point < 0x80) {
        out += static_cast<char>(point);
      } else {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
      }
    }
    return out;
  }
  std::string Utf8ToAnsi(const std::string& text) override {
    ADD_FAILURE() << "Utf8ToAnsi not expected";
    return text;
  }
  std::string UnescapeUrl(const std::string& text) override {
    ADD_FAILURE() << "UnescapeUrl not expected";
    return text;
  }
  int conversions = 0;
};

}  // namespace kembro
