#include "platform/lock_names.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "paths/paths.h"
#include "paths/utf8.h"
#include "platform/name_case.h"

namespace kembro {
namespace {

constexpr char kFolderPrefix[] = "Kembro folder ";
constexpr char kDialogPrefix[] = "Kembro dialog ";

std::string Hex(uint64_t value, int digits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

uint64_t Fnv1a64(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Where the longest tail of `text` that holds at most `units` UTF-16 units begins: at the
// start of a character, never inside one or inside a surrogate pair.
size_t TailStart(std::string_view text, size_t units) {
  size_t left = Utf16Length(text);
  size_t at = 0;
  while (left > units) {
    const size_t start = at;
    NextUtf8Character(text, at);
    left -= Utf16Length(text.substr(start, at - start));
  }
  return at;
}

// A folder's two locks, released in the reverse order of their taking: the file lock while
// the named lock still keeps this session's other runs waiting.
class FolderLock : public NamedLock {
 public:
  FolderLock(HeldLock named, HeldLock file) : named_(std::move(named)), file_(std::move(file)) {}

 private:
  HeldLock named_;
  HeldLock file_;  // destroyed first
};

}  // namespace

std::string FolderLockName(const std::string& folder) {
  const std::optional<std::string> normalised = NormalisedAbsolutePath(folder);
  std::string path = FoldNameCase(StripTrailingSeparators(normalised.value_or(folder)));
  std::replace(path.begin(), path.end(), '\\', '/');
  // The head and the hash are ASCII: one unit to a byte.
  const std::string head = std::string(kLockNamespace) + kFolderPrefix;
  if (head.size() + Utf16Length(path) <= kMaxLockNameLength) return head + path;
  const std::string hashed = head + "#" + Hex(Fnv1a64(path), 16) + " ";
  return hashed + path.substr(TailStart(path, kMaxLockNameLength - hashed.size()));
}

std::string DialogLockName(WindowId dialog) {
  return std::string(kLockNamespace) + kDialogPrefix + Hex(static_cast<uint32_t>(dialog), 8);
}

std::string FolderLockFilePath(const std::string& folder) {
  return WithTrailingBackslash(StripTrailingSeparators(NormalisedAbsolutePath(folder).value_or(folder))) +
         kFolderLockFileName;
}

HeldLock LockFolder(Locks& locks, const std::string& folder, uint32_t waitMs) {
  const uint32_t start = locks.TickCount();
  HeldLock named = locks.Acquire(FolderLockName(folder), waitMs);
  if (!named) return nullptr;
  const uint32_t spent = locks.TickCount() - start;
  HeldLock file = locks.AcquireFileLock(FolderLockFilePath(folder), spent < waitMs ? waitMs - spent : 0);
  if (!file) return nullptr;
  return std::make_unique<FolderLock>(std::move(named), std::move(file));
}

}  // namespace kembro
