#include "platform/url_unescape.h"

#include "paths/hex_digit.h"
#include "paths/utf8.h"

namespace kembro {

std::string UnescapeUrlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  for (; i < text.size() && text[i] != '?' && text[i] != '#'; ++i) {
    const int hi = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    const int lo = hi >= 0 ? HexDigitValue(text[i + 2]) : -1;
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
    const int hi = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    const int lo = hi >= 0 ? HexDigitValue(text[i + 2]) : -1;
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
