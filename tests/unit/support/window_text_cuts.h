// What a read of a window's text into the system's buffer of 256 UTF-16 units leaves of a
// text (CutToWindowTextBuffer), in rows shared by the fake desktop's tests and the system's.
#pragma once

#include <string>
#include <vector>

#include "support/foreign_texts.h"

namespace kembro {

struct WindowTextCut {
  const char* name;
  std::string text;
  std::string read;  // what a read of at most 255 units gives
};

inline std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

inline std::vector<WindowTextCut> WindowTextCuts() {
  const std::string zhong = kChineseText.substr(0, 3);  // 中: one unit, three bytes
  const std::string ka = kCyrillicText.substr(0, 2);    // К: one unit, two bytes
  return {
      {"ASCII is cut at 255", std::string(300, 'x'), std::string(255, 'x')},
      {"255 letters of three bytes fit whole", Repeated(zhong, 255), Repeated(zhong, 255)},
      {"letters are counted, not bytes", Repeated(zhong, 300), Repeated(zhong, 255)},
      {"two-byte letters too", Repeated(ka, 256), Repeated(ka, 255)},
      {"a pair that ends at 255 stays", std::string(253, 'x') + kEmojiText + "y", std::string(253, 'x') + kEmojiText},
      {"a pair that the cut would split goes whole", std::string(254, 'x') + kEmojiText + "y", std::string(254, 'x')},
      {"short texts are whole", "Deals " + kEmojiText + " " + kGreekText, "Deals " + kEmojiText + " " + kGreekText},
  };
}

}  // namespace kembro
