// A FileSystem on the native disk for the tests of code that shares its files with a library
// that opens them itself (SQLite): Windows-form paths ("C:\Saved\x.html") are files below a
// fresh scratch folder of the host ("<scratch>/C/Saved/x.html"), which goes with everything in
// it when the object goes. Names compare as the host's file system compares them (exactly, on
// Linux), and attributes know only the read-only bit (the owner's write permission), which is
// as much as those tests need. Native builds only.
#pragma once

#ifndef _WIN32

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace kembro {

class DiskFileSystem : public FileSystem {
 public:
  DiskFileSystem();  // makes the scratch folder and the folder of drive C:
  ~DiskFileSystem() override;
  DiskFileSystem(const DiskFileSystem&) = delete;
  DiskFileSystem& operator=(const DiskFileSystem&) = delete;

  // The host's path of a Windows-form path: what another library is given to open it.
  std::string NativePath(const std::string& path) const;

  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsFile(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  std::optional<std::string> ReadWhole(const std::string& path) override;
  bool WriteWhole(const std::string& path, const std::string& bytes) override;
  std::unique_ptr<WritableFile> CreateFresh(const std::string& path) override;
  bool MoveReplacing(const std::string& from, const std::string& to) override;
  bool Copy(const std::string& from, const std::string& to, bool replace) override;
  bool Delete(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  std::optional<uint64_t> Size(const std::string& path) override;
  std::optional<int64_t> ModifiedTime(const std::string& path) override;
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  std::optional<uint64_t> FreeBytes(const std::string& root) override;

 private:
  std::string root_;
};

}  // namespace kembro

#endif
