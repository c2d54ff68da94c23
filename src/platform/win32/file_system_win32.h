// The FileSystem seam over the wide Win32 file functions: paths go to UTF-16 at the call and
// names listed come back as UTF-8.
#pragma once

#include "platform/file_system.h"

namespace kembro {

class Win32FileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsFile(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  std::optional<std::string> ReadWhole(const std::string& path) override;
  bool WriteWhole(const std::string& path, const std::string& bytes) override;
  // CREATE_NEW, write access only, shared for reading only, normal attributes.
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
};

}  // namespace kembro
