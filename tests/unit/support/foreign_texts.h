// Texts in scripts that a single-byte ANSI code page lacks, as UTF-8, for the rows that prove a
// seam keeps every letter: Chinese and an emoji fit no such code page, Greek fits neither 1252
// nor 1251, Cyrillic fits 1251 but not 1252.
#pragma once

#include <string>
#include <vector>

namespace kembro {

inline const std::string kChineseText = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
inline const std::string kGreekText = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";  // Ελληνικά
inline const std::string kCyrillicText =
    "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0";  // Кириллица
inline const std::string kEmojiText = "\xF0\x9F\x94\xA5";  // 🔥, two UTF-16 units

struct ForeignText {
  const char* name;
  std::string text;
  bool fits1251;  // whether the ANSI code page 1251 holds every letter (1252 holds none of these)
};

// One row for each script, and one that mixes them with ASCII.
inline std::vector<ForeignText> ForeignTexts() {
  return {
      {"Chinese", kChineseText, false},
      {"Greek", kGreekText, false},
      {"Cyrillic", kCyrillicText, true},
      {"emoji", kEmojiText, false},
      {"mixed", "Deals " + kEmojiText + " " + kCyrillicText + " " + kChineseText, false},
  };
}

}  // namespace kembro
