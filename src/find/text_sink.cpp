#include "find/text_sink.h"

#include "paths/utf8.h"

namespace kembro {
namespace {

bool IsSpace(char32_t code) {
  if (code <= 0x20 || code == 0x7F) return true;
  switch (code) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return code >= 0x2000 && code <= 0x200A;
  }
}

// One byte of a character of its own that is no word break.
bool IsPrintableAscii(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F;
}

}  // namespace

void TextSink::AppendAscii(std::string_view run) {
  // A run that fits whole goes in at once; one that does not, character by character up to
  // the one that does not fit.
  if (text_.size() + (pendingSpace_ ? 1 : 0) + run.size() <= maxBytes_) {
    if (pendingSpace_) text_.push_back(' ');
    pendingSpace_ = false;
    text_.append(run);
    return;
  }
  for (size_t at = 0; at < run.size() && !full_; ++at) AppendEncoded(run.substr(at, 1));
}

void TextSink::Append(std::string_view text) {
  for (size_t at = 0; at < text.size() && !full_;) {
    if (IsPrintableAscii(text[at])) {
      size_t end = at + 1;
      while (end < text.size() && IsPrintableAscii(text[end])) ++end;
      AppendAscii(text.substr(at, end - at));
      at = end;
      continue;
    }
    const size_t start = at;
    const char32_t code = NextUtf8Character(text, at);
    if (code == kMalformedUtf8) {
      Append(char32_t{0xFFFD});
    } else if (IsSpace(code)) {
      Break();
    } else {
      AppendEncoded(text.substr(start, at - start));
    }
  }
}

void TextSink::Append(char32_t code) {
  if (full_) return;
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (IsSpace(code)) {
    Break();
    return;
  }
  std::string encoded;
  AppendUtf8(encoded, code);
  AppendEncoded(encoded);
}

void TextSink::AppendEncoded(std::string_view character) {
  const size_t space = pendingSpace_ ? 1 : 0;
  if (text_.size() + space + character.size() > maxBytes_) {
    full_ = true;
    return;
  }
  if (space) text_.push_back(' ');
  pendingSpace_ = false;
  text_.append(character);
}

std::string TextSink::Take() {
  pendingSpace_ = false;
  std::string text = std::move(text_);
  text_.clear();
  return text;
}

}  // namespace kembro
