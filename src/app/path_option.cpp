#include "app/path_option.h"

#include "paths/names.h"
#include "paths/paths.h"

namespace kembro {
namespace {

// A name between separators of a contained folder path.
bool IsPlainFolderName(const std::string& name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
  for (char c : name) {
    if (IsForbiddenInWindowsName(c) || c == '%') return false;
  }
  return !IsDeviceName(name);
}

}  // namespace

bool IsDeviceNamespacePath(const std::string& path) {
  size_t i = 0;
  while (i < path.size() && static_cast<unsigned char>(path[i]) <= 0x20) ++i;
  const std::string p = path.substr(i);
  auto separatorAt = [&p](size_t at) { return at < p.size() && IsSeparator(p[at]); };
  if (separatorAt(0) && separatorAt(1) && p.size() >= 3 && (p[2] == '?' || p[2] == '.')) {
    return p.size() == 3 || separatorAt(3);
  }
  return separatorAt(0) && p.size() >= 4 && p[1] == '?' && p[2] == '?' && separatorAt(3);
}

bool IsContainedFolderPath(const std::string& path) {
  if (path.empty() || path.find("..") != std::string::npos) return false;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (!IsPlainFolderName(path.substr(start, end - start))) return false;
    // One separator may close the path.
    if (end + 1 >= path.size()) return true;
    start = end + 1;
  }
}

}  // namespace kembro
