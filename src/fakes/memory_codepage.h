// A code page for native tests: Windows-1252 or Windows-1251 <-> UTF-8 done as Windows does
// it, and the URL unescaping of UnescapeUrlAsUtf8 over that code page.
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

 private:
  Table table_;
};

}  // namespace kembro
