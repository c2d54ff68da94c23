#ifndef _WIN32

#include "support/disk_file_system.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace kembro {
namespace fs = std::filesystem;

DiskFileSystem::DiskFileSystem() {
  std::string pattern = (fs::temp_directory_path() / "kembro-disk-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  root_ = pattern;
  fs::create_directories(root_ + "/C");
}

DiskFileSystem::~DiskFileSystem() {
  std::error_code ignored;
  // Read-only files and folders go too.
  for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

std::string DiskFileSystem::NativePath(const std::string& path) const {
  std::string native = root_ + "/";
  size_t from = 0;
  if (path.size() >= 2 && path[1] == ':') {
    native += path.substr(0, 1);
    from = 2;
  }
  for (size_t i = from; i < path.size(); ++i) native += path[i] == '\\' ? '/' : path[i];
  while (native.size() > root_.size() + 2 && native.back() == '/') native.pop_back();
  return native;
}

bool DiskFileSystem::Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(NativePath(path), error);
}

bool DiskFileSystem::IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(NativePath(path), error);
}

bool DiskFileSystem::IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(NativePath(path), error);
}

bool DiskFileSystem::CreateFolder(const std::string& path) {
  std::error_code error;
  return fs::create_directory(NativePath(path), error);
}

std::optional<std::string> DiskFileSystem::ReadWhole(const std::string& path) {
  if (!IsFile(path)) return std::nullopt;
  FILE* file = std::fopen(NativePath(path).c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (size < 0 || got != bytes.size()) return std::nullopt;
  return bytes;
}

bool DiskFileSystem::WriteWhole(const std::string& path, const std::string& bytes) {
  if (IsFolder(path)) return false;
  FILE* file = std::fopen(NativePath(path).c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

namespace {

// A file of CreateFresh, written through its stdio stream.
class DiskWritableFile : public WritableFile {
 public:
  DiskWritableFile(FileSystem& fs, std::string path, FILE* file) : fs_(fs), path_(std::move(path)), file_(file) {}
  ~DiskWritableFile() override { Discard(); }
  bool Write(const void* data, size_t size) override { return file_ && std::fwrite(data, 1, size, file_) == size; }
  bool CommitReplacing(const std::string& target) override {
    if (!file_) return false;
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (closed && fs_.MoveReplacing(path_, target)) return true;
    fs_.Delete(path_);
    return false;
  }
  void Discard() override {
    if (!file_) return;
    std::fclose(std::exchange(file_, nullptr));
    fs_.Delete(path_);
  }

 private:
  FileSystem& fs_;
  std::string path_;
  FILE* file_;
};

}  // namespace

std::unique_ptr<WritableFile> DiskFileSystem::CreateFresh(const std::string& path) {
  FILE* file = std::fopen(NativePath(path).c_str(), "wbx");  // "x": only where nothing is
  if (file == nullptr) return nullptr;
  return std::make_unique<DiskWritableFile>(*this, path, file);
}

bool DiskFileSystem::MoveReplacing(const std::string& from, const std::string& to) {
  if (Attributes(to).value_or(0) & attr::ReadOnly) return false;
  std::error_code error;
  fs::rename(NativePath(from), NativePath(to), error);
  return !error;
}

bool DiskFileSystem::Copy(const std::string& from, const std::string& to, bool replace) {
  std::error_code error;
  fs::copy_file(NativePath(from), NativePath(to),
                replace ? fs::copy_options::overwrite_existing : fs::copy_options::none, error);
  return !error;
}

bool DiskFileSystem::Delete(const std::string& path) {
  if (!IsFile(path) || (Attributes(path).value_or(0) & attr::ReadOnly)) return false;
  std::error_code error;
  return fs::remove(NativePath(path), error);
}

bool DiskFileSystem::RemoveFolder(const std::string& path) {
  if (!IsFolder(path)) return false;
  std::error_code error;
  return fs::remove(NativePath(path), error);
}

std::optional<uint64_t> DiskFileSystem::Size(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(NativePath(path), error);
  if (error) return std::nullopt;
  return size;
}

std::optional<int64_t> DiskFileSystem::ModifiedTime(const std::string& path) {
  if (!IsFile(path)) return std::nullopt;
  std::error_code error;
  const auto time = fs::last_write_time(NativePath(path), error);
  if (error) return std::nullopt;
  // The host's clock in Windows' units; only the order of two times matters to its callers.
  return static_cast<int64_t>(time.time_since_epoch().count() / 100);
}

std::optional<std::vector<FolderEntry>> DiskFileSystem::List(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(NativePath(folder), error);
  if (error) return std::nullopt;
  std::vector<FolderEntry> entries;
  for (const auto& entry : it) {
    entries.push_back({entry.path().filename().string(), entry.is_directory()});
  }
  return entries;
}

std::optional<uint32_t> DiskFileSystem::Attributes(const std::string& path) {
  struct stat info {};
  if (stat(NativePath(path).c_str(), &info) != 0) return std::nullopt;
  uint32_t bits = S_ISDIR(info.st_mode) ? attr::Directory : attr::Archive;
  if ((info.st_mode & S_IWUSR) == 0) bits |= attr::ReadOnly;
  return bits;
}

bool DiskFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  std::error_code error;
  fs::permissions(NativePath(path), fs::perms::owner_write,
                  (attributes & attr::ReadOnly) ? fs::perm_options::remove : fs::perm_options::add, error);
  return !error;
}

std::optional<uint64_t> DiskFileSystem::FreeBytes(const std::string& root) {
  std::error_code error;
  const auto space = fs::space(NativePath(root), error);
  if (error) return std::nullopt;
  return space.available;
}

}  // namespace kembro

#endif
