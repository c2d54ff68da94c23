#include "platform/lock_names.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "paths/paths.h"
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

}  // namespace

std::string FolderLockName(const std::string& folder) {
  const std::optional<std::string> normalised = NormalisedAbsolutePath(folder);
  std::string path = FoldNameCase(StripTrailingSeparators(normalised.value_or(folder)));
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string head = std::string(kLockNamespace) + kFolderPrefix;
  if (head.size() + path.size() <= kMaxLockNameLength) return head + path;
  const std::string hashed = head + "#" + Hex(Fnv1a64(path), 16) + " ";
  return hashed + path.substr(path.size() - (kMaxLockNameLength - hashed.size()));
}

std::string DialogLockName(WindowId dialog) {
  return std::string(kLockNamespace) + kDialogPrefix + Hex(static_cast<uint32_t>(dialog), 8);
}

HeldLock LockFolder(Locks& locks, const std::string& folder, uint32_t waitMs) {
  return locks.Acquire(FolderLockName(folder), waitMs);
}

}  // namespace kembro
