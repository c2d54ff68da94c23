#include "app/options.h"

#include "app/request.h"

namespace kembro {

std::string OptionValue(const std::string& text, const std::string& name, bool keepQuotes) {
  if (name.empty()) return std::string();

  std::string key = "/" + name + "=";
  std::string terminator;
  if (text.find(kOpenTypographic) != std::string::npos && text.find(kCloseTypographic) != std::string::npos) {
    terminator = kCloseTypographic;
    key += kOpenTypographic;
  } else {
    terminator = "''";
    key += "''";
  }

  size_t at = text.find(key);
  if (at == std::string::npos) {
    key = "/" + name + "=";
    terminator = " ";
    at = text.find(key);
    if (at == std::string::npos) return std::string();
  }

  const size_t start = at + key.size();
  const size_t end = text.find(terminator, start);
  std::string value = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (!keepQuotes && value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

void ReadOptions(const std::string& requestText, SaveRequest& request) {
  request.format = OptionValue(requestText, "format");
  request.method = OptionValue(requestText, "method");
  request.url = OptionValue(requestText, "url");
  request.path = OptionValue(requestText, "path");
  request.text = OptionValue(requestText, "text");
}

}  // namespace kembro
