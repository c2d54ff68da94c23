#include "paths/utf8.h"

namespace kembro {

char32_t NextUtf8Character(std::string_view text, size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int length;
  char32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3;
    code = lead & 0x07;
  } else {
    return kMalformedUtf8;
  }
  size_t next = at;
  for (int k = 0; k < length; ++k, ++next) {
    if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) return kMalformedUtf8;
    code = (code << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kMalformedUtf8;
  at = next;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (NextUtf8Character(text, at) == kMalformedUtf8) return false;
  }
  return true;
}

std::string ValidUtf8(std::string_view text, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    if (NextUtf8Character(text, at) == kMalformedUtf8) {
      out.append(replacement);
    } else {
      out.append(text.substr(start, at - start));
    }
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t at = 0; at < text.size();) {
    const char32_t code = NextUtf8Character(text, at);
    units += (code != kMalformedUtf8 && code > 0xFFFF) ? 2 : 1;
  }
  return units;
}

size_t Utf8HeadBytes(std::string_view text, size_t units) {
  size_t at = 0;
  size_t used = 0;
  while (at < text.size()) {
    size_t next = at;
    const char32_t code = NextUtf8Character(text, next);
    const size_t width = (code != kMalformedUtf8 && code > 0xFFFF) ? 2 : 1;
    if (used + width > units) break;
    used += width;
    at = next;
  }
  return at;
}

std::string CutToUtf16Units(const std::string& text, size_t units) {
  return text.substr(0, Utf8HeadBytes(text, units));
}

std::string Utf16Bytes(std::string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  };
  for (size_t at = 0; at < text.size();) {
    char32_t code = NextUtf8Character(text, at);
    if (code == kMalformedUtf8) code = 0xFFFD;
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

std::string Utf8FromUtf16LeBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  const auto unitAt = [&bytes](size_t at) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
  };
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t code = unitAt(at);
    if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size()) {
      const char32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    AppendUtf8(text, code >= 0xD800 && code <= 0xDFFF ? 0xFFFD : code);
  }
  return text;
}

}  // namespace kembro
