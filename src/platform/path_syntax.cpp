#include "platform/path_syntax.h"

namespace kembro {

size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // \\host\share\ : the root ends after the share's name and its separator.
    size_t i = 2;
    int parts = 0;
    while (i < path.size() && parts < 2) {
      if (IsSeparator(path[i])) ++parts;
      ++i;
    }
    return i;
  }
  return 0;
}

std::string StripTrailingSeparators(const std::string& path) {
  const size_t root = RootLength(path);
  size_t end = path.size();
  while (end > root && IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

}  // namespace kembro
