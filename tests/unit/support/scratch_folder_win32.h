// Test support: a folder of one test's own on the Windows side, for the suites that work on
// real files.
#pragma once

#include <string>

namespace kembro {

// A fresh, empty folder "<temporary folder>\kembro-<tag>-<process id>-<n>\" (n counts the
// scratch folders of this process), made when constructed and removed with everything in it,
// read-only files included, when destroyed. A leftover of an earlier process of the same id
// is removed first, so the folder starts empty.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // UTF-8, ending in "\".
  const std::string& path() const { return path_; }
  // Whether the folder could be made; a test that needs it asserts this.
  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
};

}  // namespace kembro
