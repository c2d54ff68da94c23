#include "paths/names.h"

#include <gtest/gtest.h>

#include "paths/utf8.h"
#include "platform/file_helpers.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(SanitizeName, MakesASafeName) {
  const TextCase cases[] = {
      {"Title: a/b?", "Title_ a_b"},
      {"a<>b", "a_b"},
      {"  ..Report__2024.. ", "Report_2024"},
      {"...", ""},
      {" ._ _. ", ""},
      {"", ""},
      {"a\tb\x01" "c", "a_b_c"},
      {"x\"#*|y", "x_y"},
      {"C:\\dir\\file", "C_dir_file"},
      {"50% off - news", "50% off - news"},
      {"\xC2\xA0Name\xC2\xA0Name\xC2\xA0", "Name\xC2\xA0Name"},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Cyrillic
      {"a___b", "a_b"},
      {"_a_", "a"},
      {"a.b.c", "a.b.c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SanitizeName(c.input), c.expected);
  }
}

TEST(SanitizeName, CutsAt128BytesBeforeTrimming) {
  EXPECT_EQ(SanitizeName(std::string(300, 'a')), std::string(128, 'a'));
  // The cut exposes a blank at byte 128, which the trimming then takes away.
  EXPECT_EQ(SanitizeName(std::string(127, 'a') + " tail"), std::string(127, 'a'));
  // Collapsing comes first: 200 underscores between letters count as one.
  EXPECT_EQ(SanitizeName("a" + std::string(200, '_') + "b"), "a_b");
}

TEST(SanitizeName, KeepsNamesThatWindowsTakesForDevices) {
  const TextCase cases[] = {
      {"CON", "CON-"},
      {"con", "con-"},
      {"nul.txt", "nul-.txt"},
      {"Aux.tar.gz", "Aux-.tar.gz"},
      {"COM1", "COM1-"},
      {"lpt9.html", "lpt9-.html"},
      {"PRN .txt", "PRN- .txt"},
      {" CON ", "CON-"},
      {"Console", "Console"},
      {"COM0", "COM0"},
      {"LPT10", "LPT10"},
      {"CONX.txt", "CONX.txt"},
      {"my con", "my con"},
      // Superscript one, two and three are device digits too.
      {"COM\xC2\xB9", "COM\xC2\xB9-"},
      {"COM\xC2\xB2.html", "COM\xC2\xB2-.html"},
      {"com\xC2\xB3 .txt", "com\xC2\xB3- .txt"},
      {"LPT\xC2\xB9.html", "LPT\xC2\xB9-.html"},
      {"lpt\xC2\xB2", "lpt\xC2\xB2-"},
      {"LPT\xC2\xB3.tar.gz", "LPT\xC2\xB3-.tar.gz"},
      {"COM\xC2\xB9\xC2\xB9", "COM\xC2\xB9\xC2\xB9"},
      {"COM1\xC2\xB9", "COM1\xC2\xB9"},
      {"COM\xC2\xBC", "COM\xC2\xBC"},  // one quarter is no digit
      {"CON\xC2\xB9", "CON\xC2\xB9"},
      {"PRN\xC2\xB2", "PRN\xC2\xB2"},
      {"\xC2\xB9" "COM", "\xC2\xB9" "COM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SanitizeName(c.input), c.expected);
    EXPECT_EQ(SanitizeName(SanitizeName(c.input)), c.expected);
  }
  // The mark never pushes a name past 128 bytes.
  const std::string longDevice = "con." + std::string(200, 'x');
  EXPECT_EQ(SanitizeName(longDevice), "con-." + std::string(123, 'x'));
}

TEST(IsDeviceName, ThePartBeforeTheFirstDotLessTrailingBlanks) {
  const struct {
    std::string name;
    bool expected;
  } cases[] = {
      {"CON", true},       {"nul.txt", true},   {"Aux .x.y", true},  {"com9", true},     {"LPT1.", true},
      {"COM\xC2\xB9", true},   {"lpt\xC2\xB3.log", true}, {"COM\xC2\xB2 ", true}, {"COM0", false},    {"LPT10", false},
      {"CONX", false},     {"CON_", false},     {"COM\xC2\xB4", false}, {"", false},
      {"COM", false},      {"LPT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDeviceName(c.name), c.expected);
  }
}

TEST(NeedsRenaming, LongOrForbidden) {
  const struct {
    std::string name;
    bool expected;
  } cases[] = {
      {"page.html", false},
      {std::string(200, 'a'), false},
      {std::string(201, 'a'), true},
      {"a#b", true},
      {"a\tb", true},
      {"  a__b.. ", false},
      {"\xC3\xBF\x7F", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NeedsRenaming(c.name), c.expected);
  }
}

TEST(DotsToUnderscores, TurnsDotsAndCollapses) {
  const TextCase cases[] = {
      {"news.site.html", "news_site_html"},
      {"a._b", "a_b"},
      {"..", "_"},
      {"a:b?", "a:b?"},  // forbidden characters are left alone
      {" x. ", " x_ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(DotsToUnderscores(c.input), c.expected);
  }
}

TEST(TrimName, TakesTrimCharactersFromOneEnd) {
  EXPECT_EQ(TrimNameRight(" _a. _\xC2\xA0"), " _a");
  EXPECT_EQ(TrimNameLeft(" _\xC2\xA0.a. "), "a. ");
  EXPECT_EQ(TrimNameRight(std::string("a\0", 2)), "a");
  EXPECT_EQ(TrimNameLeft("..."), "");
}

TEST(LastPosition, FindsTheLastOccurrence) {
  // 0-based: the title before the browser's suffix is the first 14 bytes.
  EXPECT_EQ(LastPosition(" - Opera", "A - Opera news - Opera"), 14u);
  EXPECT_EQ(LastPosition(" - Opera", "no suffix"), std::string::npos);
  EXPECT_EQ(LastPosition("", "text"), std::string::npos);
  EXPECT_EQ(LastPosition("aa", "aaa"), 1u);
  EXPECT_EQ(LastPosition("</table>", "</table>x</table>"), 9u);
}

// Titles in scripts beyond any one code page, as UTF-8: every character is kept whole, and the
// cut at 128 counts UTF-16 units, so a character that would reach past it is left out whole.
TEST(SanitizeName, KeepsEveryScriptWholeAndCutsAt128Units) {
  const std::string fire = "\xF0\x9F\x94\xA5";  // U+1F525: two units, four bytes
  const std::string zhong = "\xE4\xB8\xAD";     // U+4E2D: one unit, three bytes
  const std::string acute = "\xCC\x81";         // U+0301, combining
  std::string fires64, zhongs128;
  for (int i = 0; i < 64; ++i) fires64 += fire;
  for (int i = 0; i < 128; ++i) zhongs128 += zhong;
  const struct {
    const char* what;
    std::string title;
    std::string expected;
  } cases[] = {
      {"Chinese with forbidden characters",
       "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\xB0\xE9\x97\xBB: \xE5\x8C\x97\xE4\xBA\xAC/\xE4\xB8\x8A\xE6\xB5\xB7?",
       "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\xB0\xE9\x97\xBB_ \xE5\x8C\x97\xE4\xBA\xAC_\xE4\xB8\x8A\xE6\xB5\xB7"},
      {"Japanese, nothing outside the script", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"Greek, blanks and no-break spaces trimmed",
       " \xC2\xA0\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\xC2\xA0.",
       "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1"},
      {"an emoji in the middle", "Deals \xF0\x9F\x94\xA5 today", "Deals \xF0\x9F\x94\xA5 today"},
      {"a pair that the cut would split is left out", std::string(127, 'a') + fire + "b", std::string(127, 'a')},
      {"a pair that ends at unit 128 stays", std::string(126, 'a') + fire + "b", std::string(126, 'a') + fire},
      {"64 emoji are 128 units", fires64 + fire, fires64},
      {"128 CJK letters are 128 units, 384 bytes", zhongs128 + zhong + zhong, zhongs128},
      {"combining marks stay with their letters", "Cafe" + acute + " Ame" + acute + "lie:", "Cafe" + acute + " Ame" + acute + "lie"},
      // A combining mark is a character of its own: the cut may fall between it and its letter.
      {"a mark beyond the cut goes alone", std::string(127, 'x') + "e" + acute, std::string(127, 'x') + "e"},
      {"Hebrew, right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D: \xD7\x97\xD7\x93\xD7\xA9\xD7\x95\xD7\xAA",
       "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D_ \xD7\x97\xD7\x93\xD7\xA9\xD7\x95\xD7\xAA"},
      {"Arabic with a right-to-left mark, which is no trim character", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7?\xE2\x80\x8F",
       "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7_\xE2\x80\x8F"},
      // 0xA0 ends the no-break space (C2 A0) and letters alike (C3 A0, D0 A0): only the space goes.
      {"a letter ending in byte 0xA0 stays at the end", "Voil\xC3\xA0", "Voil\xC3\xA0"},
      {"Cyrillic Er ends in byte 0xA0", "\xD0\x9F\xD0\x90\xD0\xA0\xC2\xA0", "\xD0\x9F\xD0\x90\xD0\xA0"},
      {"and at the start", "\xD0\xA0\xD0\xB0\xD0\xB7", "\xD0\xA0\xD0\xB0\xD0\xB7"},
      {"nothing but no-break spaces", "\xC2\xA0\xC2\xA0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = SanitizeName(c.title);
    EXPECT_EQ(name, c.expected);
    EXPECT_TRUE(IsValidUtf8(name));
    EXPECT_LE(Utf16Length(name), kSanitizedNameLength);
    EXPECT_EQ(SanitizeName(name), name);
  }
}

// Bytes that start no well-formed sequence never come from the wide Windows edge; an ANSI
// text is made of them. Each is one character of one unit, kept, and read as the byte rules
// read it.
TEST(SanitizeName, KeepsMalformedBytesAndReadsThemByTheByteRules) {
  const TextCase cases[] = {
      {"Caf\xE9", "Caf\xE9"},
      {"a\xFF" "b", "a\xFF" "b"},
      {"\xE4\xB8 cut-off", "\xE4\xB8 cut-off"},
      {"\xC0\xAF", "\xC0\xAF"},            // an overlong "/" is no "/"
      {"\xED\xA0\x80", "\xED\xA0\x80"},    // an encoded surrogate
      {"\xA0Voil\xE0\xA0", "Voil\xE0"},    // a lone 0xA0 is the no-break space
      {"COM\xB9", "COM\xB9-"},              // and a lone 0xB9 superscript one
      {"lpt\xB3.txt", "lpt\xB3-.txt"},
      {std::string(127, 'a') + "\xFF\xFF", std::string(127, 'a') + "\xFF"},
      // The well-formed character beyond the cut goes whole; the lone byte before it stays.
      {std::string(127, 'a') + "\xE9\xE4\xB8\xAD", std::string(127, 'a') + "\xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SanitizeName(c.input), c.expected);
    EXPECT_EQ(SanitizeName(c.expected), c.expected);
  }
  // Every byte of an ANSI text given as it is, at the cut and at both ends: the byte rules'
  // names, byte for byte.
  for (int value = 0x80; value < 256; ++value) {
    const char b = static_cast<char>(value);
    SCOPED_TRACE(value);
    const bool dropped = value == 0xA0;
    EXPECT_EQ(SanitizeName(std::string(127, 'a') + b + "z"), std::string(127, 'a') + (dropped ? "" : std::string(1, b)));
    EXPECT_EQ(SanitizeName(std::string(1, b) + "x" + b), dropped ? "x" : std::string(1, b) + "x" + b);
  }
}

// Today's names from a single-byte code page: the same title, as UTF-8, gives the same name,
// as UTF-8. Every character of such a code page is one UTF-16 unit, as it was one byte.
struct CodePageCase {
  MemoryCodepage::Table table;
  std::string ansiTitle;
  std::string ansiName;  // what the byte rules gave for the title in that code page
};

TEST(SanitizeName, GivesTodaysNamesForTitlesOfSingleByteCodePages) {
  using Table = MemoryCodepage::Table;
  const CodePageCase cases[] = {
      {Table::Windows1252, "Caf\xE9 \xAB Le Monde \xBB", "Caf\xE9 \xAB Le Monde \xBB"},
      {Table::Windows1252, std::string(127, '\xE9') + " tail", std::string(127, '\xE9')},
      {Table::Windows1252, std::string(130, '\xE0'), std::string(128, '\xE0')},
      {Table::Windows1252, "\xA0\xA0Voil\xE0\xA0", "Voil\xE0"},
      {Table::Windows1252, std::string(127, 'a') + "\xA0x", std::string(127, 'a')},
      {Table::Windows1252, "Na\xEFve r\xE9sum\xE9: \x93quotes\x94 \x80 100", "Na\xEFve r\xE9sum\xE9_ \x93quotes\x94 \x80 100"},
      {Table::Windows1252, "COM\xB9.html", "COM\xB9-.html"},
      {Table::Windows1252, "\xBF\xA1Hola!?", "\xBF\xA1Hola!"},
      {Table::Windows1251, "\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF \x97 \xEE\xE1\xE7\xEE\xF0",
       "\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF \x97 \xEE\xE1\xE7\xEE\xF0"},
      {Table::Windows1251, std::string(130, '\xD0'), std::string(128, '\xD0')},
      {Table::Windows1251, "\xCF\xC0\xD0\xA0", "\xCF\xC0\xD0"},
      {Table::Windows1251, std::string(127, '\xE0') + " \xE1", std::string(127, '\xE0')},
      {Table::Windows1251, "\xAB\xD1\xEF\xEE\xF0\xF2\xBB: \xF1\xF7\xB8\xF2 2:1 \x85",
       "\xAB\xD1\xEF\xEE\xF0\xF2\xBB_ \xF1\xF7\xB8\xF2 2_1 \x85"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ansiTitle);
    MemoryCodepage codepage(c.table);
    const std::string name = SanitizeName(codepage.AnsiToUtf8(c.ansiTitle));
    EXPECT_EQ(name, codepage.AnsiToUtf8(c.ansiName));
    EXPECT_EQ(Utf16Length(name), c.ansiName.size());
  }
}

// Every character of both code pages where the rules act: at the cut, and at both ends.
TEST(SanitizeName, TreatsEveryCharacterOfBothCodePagesAsItsByteWas) {
  // The byte rules: a byte dropped at an end of a name, as a trim byte, or as a forbidden one
  // that became "_".
  const auto droppedAtAnEnd = [](unsigned char b) {
    return b <= 0x20 || b == 0xA0 || std::string_view(".\"#*/:<>?\\|_").find(static_cast<char>(b)) != std::string_view::npos;
  };
  for (const MemoryCodepage::Table table : {MemoryCodepage::Table::Windows1252, MemoryCodepage::Table::Windows1251}) {
    MemoryCodepage codepage(table);
    for (int value = 0; value < 256; ++value) {
      const char b = static_cast<char>(value);
      SCOPED_TRACE(value);
      const bool dropped = droppedAtAnEnd(static_cast<unsigned char>(value));
      const std::string atCut = std::string(127, 'a') + b + "z";
      EXPECT_EQ(SanitizeName(codepage.AnsiToUtf8(atCut)),
                codepage.AnsiToUtf8(std::string(127, 'a') + (dropped ? "" : std::string(1, b))));
      const std::string atEnds = std::string(1, b) + "x" + b;
      EXPECT_EQ(SanitizeName(codepage.AnsiToUtf8(atEnds)), codepage.AnsiToUtf8(dropped ? "x" : atEnds));
    }
  }
}

// In code page 1251 the bytes of the superscripts are the letters "№", "І" and "і": as
// characters they are no device digits, and such a name gets no mark.
TEST(SanitizeName, OnlyTheSuperscriptsAreDeviceDigits) {
  const TextCase cases[] = {
      {"COM\xE2\x84\x96", "COM\xE2\x84\x96"},            // COM and the numero sign
      {"COM\xD0\x86.html", "COM\xD0\x86.html"},          // Cyrillic capital I
      {"lpt\xD1\x96 .txt", "lpt\xD1\x96 .txt"},          // Cyrillic small i
      {"COM\xC2\xB9\xCC\x81", "COM\xC2\xB9\xCC\x81"},    // a superscript with a mark is no digit alone
      {"LPT\xC2\xB3\xC2\xA0.x", "LPT\xC2\xB3\xC2\xA0.x"},  // Windows ignores blanks only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SanitizeName(c.input), c.expected);
    EXPECT_FALSE(IsDeviceName(c.input));
  }
}

TEST(NeedsRenaming, CountsUtf16Units) {
  const std::string zhong = "\xE4\xB8\xAD";
  const std::string fire = "\xF0\x9F\x94\xA5";
  std::string zhongs200, fires100;
  for (int i = 0; i < 200; ++i) zhongs200 += zhong;
  for (int i = 0; i < 100; ++i) fires100 += fire;
  const struct {
    const char* what;
    std::string name;
    bool expected;
  } cases[] = {
      {"200 CJK letters, 600 bytes", zhongs200, false},
      {"201 CJK letters", zhongs200 + zhong, true},
      {"100 emoji are 200 units", fires100, false},
      {"and one letter more", fires100 + "a", true},
      {"199 letters and an emoji", std::string(199, 'a') + fire, true},
      {"200 Cyrillic letters", [] {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "\xD0\x96";
         return text;
       }(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NeedsRenaming(c.name), c.expected);
  }
}

TEST(TrimName, TakesWholeCharactersOnly) {
  EXPECT_EQ(TrimNameRight("\xD0\x9F\xD0\xA0"), "\xD0\x9F\xD0\xA0");  // "ПР": 0xA0 ends the Er
  EXPECT_EQ(TrimNameRight("a\xC2\xA0\xC2\xA0"), "a");
  EXPECT_EQ(TrimNameLeft("\xC2\xA0_\xE4\xB8\xAD "), "\xE4\xB8\xAD ");
  EXPECT_EQ(TrimNameRight("Voil\xC3\xA0"), "Voil\xC3\xA0");
  // A lone 0xA0 is the no-break space of an ANSI text; the bytes before it stay as they are.
  EXPECT_EQ(TrimNameRight("\xC3\xA0\xA0"), "\xC3\xA0");
  EXPECT_EQ(TrimNameRight("\xE4\xB8\xA0"), "\xE4\xB8\xA0");  // a whole character, no lone byte
  EXPECT_EQ(TrimNameRight("\xE4\xA0"), "\xE4");  // a cut-off sequence: two lone bytes
  EXPECT_EQ(TrimNameLeft("\xA0" "a"), "a");
}

TEST(FolderNameFromAddress, CountsTheHostInUtf16Units) {
  const std::string zhong = "\xE4\xB8\xAD";
  const std::string fire = "\xF0\x9F\x94\xA5";
  const auto times = [](const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
  };
  const TextCase cases[] = {
      {"http://www.\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84/\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8",
       "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84\\"},
      // A "/" at unit 32 keeps the whole 31-unit host (93 bytes); at unit 33 it is cut to 31.
      {"http://" + times(zhong, 31) + "/", times(zhong, 31) + "\\"},
      {"http://" + times(zhong, 32) + "/", times(zhong, 31) + "\\"},
      // 16 emoji are 32 units: cut to 31 units, the pair at 31 and 32 is left out.
      {"http://" + times(fire, 16) + "/", times(fire, 15) + "\\"},
      {"http://" + times(fire, 15) + "a/", times(fire, 15) + "a\\"},
      {"opera:" + times(zhong, 30), "opera_" + times(zhong, 26) + "\\"},
      {"about:" + times(fire, 14), "about_" + times(fire, 13) + "\\"},
      // Without "://" the host begins at the third character, not inside the first letter.
      {"\xE0\xBF\xBF/.", ""},
      {"\xD0\x96\xD0\x96host/x", "host\\"},
      {fire + "ab/x", "b\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(FolderNameFromAddress(c.input), c.expected);
  }
  // Today's host folders of single-byte code pages, through UTF-8.
  MemoryCodepage cp1252(MemoryCodepage::Table::Windows1252), cp1251(MemoryCodepage::Table::Windows1251);
  EXPECT_EQ(FolderNameFromAddress(cp1252.AnsiToUtf8("http://" + std::string(40, '\xE9') + "/x")),
            cp1252.AnsiToUtf8(std::string(31, '\xE9') + "\\"));
  EXPECT_EQ(FolderNameFromAddress(cp1252.AnsiToUtf8("opera:" + std::string(40, '\xE9'))),
            cp1252.AnsiToUtf8("opera_" + std::string(26, '\xE9') + "\\"));
  EXPECT_EQ(FolderNameFromAddress(cp1251.AnsiToUtf8("http://www.\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/news")),
            cp1251.AnsiToUtf8("\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4\\"));
}

TEST(FolderNameFromAddress, NamesTheHostFolder) {
  const TextCase cases[] = {
      {"http://www.example.com/news/today.html", "example.com\\"},
      {"https://news.example.org/", "news.example.org\\"},
      {"opera:config", "opera_config\\"},
      {"about:blank", "about_blank\\"},
      {"opera:" + std::string(40, 'x'), "opera_" + std::string(26, 'x') + "\\"},
      {"http://localhost:8080/page", "localhost_8080\\"},
      {"http://example.com", ""},
      {"", ""},
      {"http://.../", "\\"},
      {"http:///path", ""},
      {"ftp://user@host.net/file", "user@host.net\\"},
      {"mail.www.host.com/x", "il.host.com\\"},  // no "://": from the third byte on
      {"http://sub.www.example.com/", "sub.example.com\\"},
      {"http://a\\b:c/", "a_b_c\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(FolderNameFromAddress(c.input), c.expected);
  }
}

TEST(FolderNameFromAddress, CutsLongHostsBeforeRemovingWww) {
  const std::string host40 = "www." + std::string(36, 'h');
  EXPECT_EQ(FolderNameFromAddress("http://" + host40 + "/x"), std::string(27, 'h') + "\\");
  // A "/" at byte 32 keeps the whole 31-byte host; at byte 33 the host is cut to 31 bytes.
  EXPECT_EQ(FolderNameFromAddress("http://" + std::string(31, 'h') + "/"), std::string(31, 'h') + "\\");
  EXPECT_EQ(FolderNameFromAddress("http://" + std::string(32, 'h') + "/"), std::string(31, 'h') + "\\");
}

TEST(FolderNameFromAddress, NeverYieldsADelimiterBeforeItsBackslash) {
  for (const std::string address : {"http://a:b/c", "opera:a/b\\c:d", "x://:\\/", "zz/\\:"}) {
    const std::string name = FolderNameFromAddress(address);
    SCOPED_TRACE(address);
    if (name.empty()) continue;
    EXPECT_EQ(name.back(), '\\');
    EXPECT_EQ(name.find_first_of(":\\/"), name.size() - 1);
  }
}

TEST(UniqueFileName, CountsUpFromThePathGiven) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\q\\a.html", "");
  fs.AddFile("C:\\q\\a_1.html", "");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\a.html"), "C:\\q\\a_2.html");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\A.HTML"), "C:\\q\\A_2.HTML");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\b.html"), "C:\\q\\b.html");

  fs.AddFolder("C:\\q\\d.html");  // a folder does not take the name
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\d.html"), "C:\\q\\d.html");

  fs.AddFile("C:\\q\\a_1_1.html", "");  // never name_1_2
  fs.AddFile("C:\\q\\a_2.html", "");
  EXPECT_EQ(UniqueFileName(fs, "C:\\q\\a.html"), "C:\\q\\a_3.html");
}

TEST(UniqueFileName, ADotInTheFolderIsNoExtension) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\v1.2\\notes", "");
  EXPECT_EQ(UniqueFileName(fs, "C:\\v1.2\\notes"), "C:\\v1.2\\notes_1");
}

TEST(Extensions, ClassifyInAnyCase) {
  const struct {
    std::string ext;
    bool page;
    bool media;
  } cases[] = {
      {".HTML", true, false}, {".htm", true, false},  {".mhtml", true, false}, {".PhP", true, false},
      {".xml", true, false},  {".txt", true, false},  {".jpe", false, false},  {".jpg", false, true},
      {".SVGZ", false, true}, {".torrent", false, true}, {".css", false, true}, {"", false, false},
      {"html", false, false}, {".htmlx", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    EXPECT_EQ(IsPageExtension(c.ext), c.page);
    EXPECT_EQ(IsMediaExtension(c.ext), c.media);
  }
}

TEST(ExtensionMismatch, ContradictsTheFormat) {
  const struct {
    std::string name;
    std::string format;
    bool expected;
  } cases[] = {
      {"page.htm", "html", false}, {"page.htm", "htm", false}, {"page.htm", "mht", true},
      {"Page.MHT", "htm", true},   {"page.mht", "mht", false}, {"page.mht", "MHT", true},
      {"page.html", "mht", false}, {"page.txt", "txt", false}, {"page.TXT", "html", true},
      {"page", "mht", false},      {"page.jpg", "txt", false}, {"page.htm", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.format);
    EXPECT_EQ(ExtensionMismatch(c.name, c.format), c.expected);
  }
}

}  // namespace
}  // namespace kembro
