#include "lib/expected_lines.h"

#include <algorithm>

#include "lib/system_texts.h"

namespace kembro::e2e {

bool Matches(const std::string& expected, const std::string& actual) {
  static const std::string stamp = "{stamp}", any = "{any}";
  const size_t atStamp = expected.find(stamp), atAny = expected.find(any);
  if (atStamp == std::string::npos && atAny == std::string::npos) return expected == actual;
  const size_t at = atAny < atStamp ? atAny : atStamp;
  if (actual.size() < at || actual.compare(0, at, expected, 0, at) != 0) return false;
  if (at == atAny) {
    const std::string rest = expected.substr(at + any.size());
    for (size_t from = at; from <= actual.size(); ++from) {
      if (Matches(rest, actual.substr(from))) return true;
    }
    return false;
  }
  if (actual.size() < at + 14) return false;
  for (size_t i = at; i < at + 14; ++i) {
    if (actual[i] < '0' || actual[i] > '9') return false;
  }
  return Matches(expected.substr(at + stamp.size()), actual.substr(at + 14));
}

bool LinesMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  if (expected.size() != actual.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!Matches(expected[i], actual[i])) return false;
  }
  return true;
}

std::vector<std::string> HistoryEntries(const std::string& page) {
  static const std::string open = "<td><a href=\"", middle = "\" target=\"_blank\"><b>", close = "</b><br>";
  std::vector<std::string> entries;
  for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const size_t linkEnd = page.find(middle, at);
    const size_t titleEnd = page.find(close, linkEnd);
    if (linkEnd == std::string::npos || titleEnd == std::string::npos) break;
    const size_t titleStart = linkEnd + middle.size();
    entries.push_back(page.substr(titleStart, titleEnd - titleStart) + "|" +
                      page.substr(at + open.size(), linkEnd - at - open.size()));
  }
  return entries;
}

bool SameSet(const std::vector<std::string>& expected, std::vector<std::string> actual) {
  for (const std::string& want : expected) {
    const auto found = std::find_if(actual.begin(), actual.end(), [&](const std::string& a) { return Matches(want, a); });
    if (found == actual.end()) return false;
    actual.erase(found);
  }
  return actual.empty();
}

std::vector<std::string> Selecting(int index) {
  return {"select 0", "notify selchange", "notify selendok", "select " + std::to_string(index), "notify selchange",
          "notify selendok"};
}

Log Start(const std::string& first) { return Log{} + first; }

std::vector<std::string> Saving(const std::string& path) { return Saving(path, PressSaveLine()); }

std::vector<std::string> Saving(const std::string& path, const std::string& pressLine) {
  return {"name \"" + path + "\"", pressLine, "saved " + path};
}

}  // namespace kembro::e2e
