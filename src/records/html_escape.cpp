#include "records/html_escape.h"

namespace kembro {
namespace {

void AppendPercentEscape(std::string& out, unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(digits[c >> 4]);
  out.push_back(digits[c & 15]);
}

}  // namespace

std::string EscapeHtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string EscapeUrlPathInHtml(const std::string& path) {
  std::string out;
  out.reserve(path.size() + 16);
  for (char c : path) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '%' || c == '#' || c == '"' || c == '<' || c == '>' || c == ':') {
      AppendPercentEscape(out, byte);
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string EscapeHtmlCommentText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '<') {
      out += "%3C";
    } else if (c == '>') {
      out += "%3E";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace kembro
