#include "lib/record_files.h"

#include <algorithm>

#include "platform/record_names.h"

namespace kembro::e2e {
namespace {

// True when `path` is a history page: its last name is the history page's name, as the rows
// and the listings spell it.
bool IsHistoryPage(const std::string& path) {
  const std::string name = kHistoryFileName;
  if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) return false;
  return path.size() == name.size() || path[path.size() - name.size() - 1] == '\\';
}

}  // namespace

std::string IndexBeside(const std::string& historyPath) {
  return historyPath.substr(0, historyPath.size() - std::string(kHistoryFileName).size()) + kIndexFileName;
}

std::vector<std::string> WithIndexBesideHistory(std::vector<std::string> files) {
  const size_t given = files.size();
  for (size_t i = 0; i < given; ++i) {
    if (IsHistoryPage(files[i])) files.push_back(IndexBeside(files[i]));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kembro::e2e
