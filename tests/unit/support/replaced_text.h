// Test support: a text with one piece replaced everywhere, for expectations written with
// placeholders ("{dir}") and for pages edited as a tool would edit them.
#pragma once

#include <string>

namespace kembro {

// `text` with every `from` (not empty) replaced by `to`, from left to right; what a
// replacement puts in is not looked at again.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace kembro
