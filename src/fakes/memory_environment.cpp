/*
 * Keeps variables in a map under upper-cased names, so "%path%" and "%PATH%" meet the same entry,
 * and expands text in one pass from left to right. A value put into the result is not scanned
 * again, so a "%" inside it stays as it is. Shell folders come back as they were set, and each
 * read is counted.
 */
#include "fakes/memory_environment.h"

namespace kembro {
namespace {

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

void MemoryEnvironment::SetVariable(const std::string& name, const std::string& value) {
  variables_[UpperAscii(name)] = value;
}

std::string MemoryEnvironment::ExpandVariables(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('%', at);
    const size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
    if (close == std::string::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    const auto found = variables_.find(UpperAscii(text.substr(open + 1, close - open - 1)));
    // The second test keeps "%%" as two signs even when a variable with an empty name was set.
    if (found != variables_.end() && close > open + 1) {
      out += found->second;
    } else {
      out += text.substr(open, close - open + 1);
    }
    at = close + 1;
  }
  return out;
}

ShellFolders MemoryEnvironment::ReadShellFolders() {
  ++shellFolderReads_;
  return folders_;
}

}  // namespace kembro
