// A Codepage for tests: code page 1252 for the bytes the tests use (ASCII as it is,
// 0xA0-0xFF as Latin-1), and the system's URL unescaping: %XX become bytes up to the first
// "?" or "#", and the result ends at its first NUL.
#pragma once

#include <cctype>
#include <string>

#include "platform/codepage.h"

namespace kembro::testing_support {

class FakeCodepage : public Codepage {
 public:
  std::string AnsiToUtf8(const std::string& text) override {
    std::string out;
    for (unsigned char c : text) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }
  std::string Utf8ToAnsi(const std::string& text) override {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
        out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
      } else {
        out += text[i];
      }
    }
    return out;
  }
  std::string UnescapeUrl(const std::string& text) override {
    std::string out;
    size_t i = 0;
    for (; i < text.size() && text[i] != '?' && text[i] != '#'; ++i) {
      if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    out += text.substr(i);
    return out.substr(0, out.find('\0'));
  }

 private:
  static bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
};

}  // namespace kembro::testing_support
