#include "platform/win32/file_system_win32.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "paths/paths.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

// The UTF-16 form of a path for the wide functions.
std::wstring Wide(const std::string& path) { return Utf8ToWide(path); }

// Folder paths with a trailing backslash are accepted by the seam; most Win32 calls are not.
std::wstring Bare(const std::string& path) { return Wide(StripTrailingSeparators(path)); }

// Writes all `size` bytes at the file pointer, in pieces that a DWORD counts.
bool WriteAll(HANDLE file, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD piece = size < 0x40000000 ? static_cast<DWORD>(size) : 0x40000000;
    DWORD wrote = 0;
    if (!WriteFile(file, at, piece, &wrote, nullptr) || wrote == 0) return false;
    at += wrote;
    size -= wrote;
  }
  return true;
}

// The one replace of the file system: `from` renamed over `to` in one step, written through to
// the disk before it returns. Windows refuses to replace a read-only file; Wine renames over
// it. Refuse on both, so the user's protection of a file holds everywhere.
bool MoveOver(const std::string& from, const std::string& to) {
  const std::wstring wideTo = Wide(to);
  const DWORD target = GetFileAttributesW(wideTo.c_str());
  if (target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_READONLY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return MoveFileExW(Wide(from).c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A file made by CreateFresh, open for writing through its handle until it is committed or
// discarded.
class Win32WritableFile : public WritableFile {
 public:
  Win32WritableFile(std::string path, ScopedFileHandle file) : path_(std::move(path)), file_(std::move(file)) {}
  ~Win32WritableFile() override { Discard(); }
  Win32WritableFile(const Win32WritableFile&) = delete;
  Win32WritableFile& operator=(const Win32WritableFile&) = delete;

  bool Write(const void* data, size_t size) override { return file_ && WriteAll(file_.get(), data, size); }

  bool CommitReplacing(const std::string& target) override {
    if (!file_) return false;
    const bool flushed = FlushFileBuffers(file_.get()) != 0;
    file_.Reset();  // a file open for writing cannot be moved
    if (!flushed || !MoveOver(path_, target)) {
      DeleteFileW(Wide(path_).c_str());
      return false;
    }
    return true;
  }

  void Discard() override {
    if (!file_) return;
    file_.Reset();
    DeleteFileW(Wide(path_).c_str());
  }

 private:
  std::string path_;
  ScopedFileHandle file_;  // empty once committed or discarded
};

}  // namespace

bool Win32FileSystem::Exists(const std::string& path) {
  return GetFileAttributesW(Bare(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32FileSystem::IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesW(Bare(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::IsFile(const std::string& path) {
  const DWORD a = GetFileAttributesW(Bare(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::CreateFolder(const std::string& path) {
  return CreateDirectoryW(Bare(path).c_str(), nullptr) != 0;
}

std::optional<std::string> Win32FileSystem::ReadWhole(const std::string& path) {
  ScopedFileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      return std::nullopt;
    }
    if (got == 0) break;  // the file shrank while being read
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

bool Win32FileSystem::WriteWhole(const std::string& path, const std::string& bytes) {
  ScopedFileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  return WriteAll(file.get(), bytes.data(), bytes.size()) && FlushFileBuffers(file.get()) != 0;
}

std::unique_ptr<WritableFile> Win32FileSystem::CreateFresh(const std::string& path) {
  ScopedFileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  return std::make_unique<Win32WritableFile>(path, std::move(file));
}

bool Win32FileSystem::MoveReplacing(const std::string& from, const std::string& to) { return MoveOver(from, to); }

bool Win32FileSystem::Copy(const std::string& from, const std::string& to, bool replace) {
  return CopyFileW(Wide(from).c_str(), Wide(to).c_str(), replace ? FALSE : TRUE) != 0;
}

bool Win32FileSystem::Delete(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

bool Win32FileSystem::RemoveFolder(const std::string& path) {
  return RemoveDirectoryW(Bare(path).c_str()) != 0;
}

std::optional<uint64_t> Win32FileSystem::Size(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::optional<int64_t> Win32FileSystem::ModifiedTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                              data.ftLastWriteTime.dwLowDateTime);
}

std::optional<std::vector<FolderEntry>> Win32FileSystem::List(const std::string& folder) {
  std::wstring pattern = Bare(folder);
  if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  ScopedFind find(FindFirstFileW(pattern.c_str(), &data));
  if (!find) {
    // An empty drive root lists nothing and reports "file not found".
    if (GetLastError() == ERROR_FILE_NOT_FOUND && IsFolder(folder)) return std::vector<FolderEntry>{};
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  do {
    const std::string name = WideToUtf8(data.cFileName);
    if (name == "." || name == "..") continue;
    entries.push_back(FolderEntry{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(find.get(), &data));
  return entries;
}

std::optional<uint32_t> Win32FileSystem::Attributes(const std::string& path) {
  const DWORD a = GetFileAttributesW(Bare(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return a;
}

bool Win32FileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  return SetFileAttributesW(Bare(path).c_str(), attributes) != 0;
}

std::optional<uint64_t> Win32FileSystem::FreeBytes(const std::string& root) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExW(Wide(root).c_str(), &available, &total, &free)) return std::nullopt;
  return free.QuadPart;
}

}  // namespace kembro
