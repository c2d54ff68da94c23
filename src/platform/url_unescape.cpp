#include "platform/url_unescape.h"

#include "paths/utf8.h"

namespace kembro {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UnescapeUrlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  for (; i < text.size() && text[i] != '?' && text[i] != '#'; ++i) {
    const int hi = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
    if (lo >= 0) {
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  out.append(text, i, std::string::npos);
  return out.substr(0, out.find('\0'));
}

std::string UnescapeUrlAsUtf8(const std::string& text,
                              const std::function<std::string(const std::string&)>& ansiToUtf8) {
  std::string out;
  out.reserve(text.size());
  std::string run;
  const auto endRun = [&] {
    if (run.empty()) return;
    out += IsValidUtf8(run) ? run : ansiToUtf8(run);
    run.clear();
  };
  size_t i = 0;
  for (; i < text.size() && text[i] != '?' && text[i] != '#'; ++i) {
    const int hi = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
    if (lo >= 0) {
      run.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      endRun();
      out.push_back(text[i]);
    }
  }
  endRun();
  out.append(text, i, std::string::npos);
  return out.substr(0, out.find('\0'));
}

}  // namespace kembro
