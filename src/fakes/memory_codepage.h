// A code page for native tests: Windows-1252 or Windows-1251 <-> UTF-8 done as Windows does
// it, and the URL unescaping of UnescapeUrlAsUtf8 over that code page.
//
// Other code pages are read from the two tables (1252 and 1251, whatever the ANSI one), UTF-8
// by its rules, and natively the rest of the Windows code pages that pages are written in
// (932, 936, 949, 950, 20866, 28592, 54936, ...) by glibc's iconv; built for Windows, where
// there is no iconv, the fake knows only the tables and UTF-8.
//
// UTF-8 to ANSI has no "best fit": a character that the code page lacks becomes "?", its
// default character, never a look-alike (a full-width "<" or apostrophe stays no "<" or
// apostrophe); a malformed UTF-8 sequence becomes "?" too. The bytes that the code page leaves
// undefined stand for the C1 controls of their own value, as on Windows, so every byte goes to
// UTF-8 and back unchanged.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace kembro {

class MemoryCodepage : public Codepage {
 public:
  enum class Table { Windows1252, Windows1251 };

  explicit MemoryCodepage(Table table = Table::Windows1252) : table_(table) {}

  std::string AnsiToUtf8(const std::string& text) override;
  std::string Utf8ToAnsi(const std::string& text) override;
  std::optional<std::string> Utf8ToAnsiExactly(const std::string& text) override;
  std::string UnescapeUrl(const std::string& text) override;
  std::optional<std::string> CodePageToUtf8(unsigned codePage, std::string_view bytes) override;

 private:
  Table table_;
};

}  // namespace kembro
