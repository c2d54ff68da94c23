#include "platform/record_names.h"

#include <string_view>

#include "paths/paths.h"
#include "platform/file_helpers.h"
#include "platform/name_case.h"

namespace kembro {
namespace {

// Every record file's name, one a line.
constexpr std::string_view kRecordNames[] = {
    kHistoryFileName,
    kHistoryWorkCopyName,
    kHistoryBackupName,
    kHistoryOldName,
    kDescriptionListName,
    kIndexFileName,
    kIndexJournalName,
    kDamagedIndexName,
    kFindPageName,
    kFolderLockFileName,
};

constexpr std::string_view kTemporarySuffix = ".~tmp";

bool IsListedName(std::string_view folded) {
  for (std::string_view name : kRecordNames) {
    if (folded == FoldNameCase(std::string(name))) return true;
  }
  return false;
}

// `name` less the dots and blanks at its end, which Windows drops when it makes a file or
// folder of that name.
std::string_view AsStored(std::string_view name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return name;
}

}  // namespace

bool IsRecordName(const std::string& fileName) {
  const std::string folded = FoldNameCase(std::string(AsStored(fileName)));
  std::string_view name = folded;
  if (IsListedName(name)) return true;
  if (!name.ends_with(kTemporarySuffix)) return false;
  name.remove_suffix(kTemporarySuffix.size());
  if (IsListedName(name)) return true;
  const std::string released = FoldNameCase(std::string(kFolderLockFileName) + ".");
  if (name.size() > released.size() && name.starts_with(released)) return true;
  // The numbered temporaries: "." and the number before ".~tmp".
  size_t digits = 0;
  while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9') {
    ++digits;
  }
  if (digits == 0 || digits == name.size() || name[name.size() - 1 - digits] != '.') return false;
  return IsListedName(name.substr(0, name.size() - 1 - digits));
}

std::string NameBesideRecords(const std::string& name) {
  std::string candidate = name;
  for (unsigned long long n = 1; IsRecordName(FileNamePart(candidate)); ++n) candidate = NumberedFileName(name, n);
  return candidate;
}

std::string FolderBesideRecords(const std::string& folder, const std::string& base) {
  const size_t kept = !base.empty() && folder.starts_with(base) ? base.size() : RootLength(folder);
  std::string out = folder.substr(0, kept);
  size_t at = kept;
  while (at < folder.size()) {
    size_t end = at;
    while (end < folder.size() && !IsSeparator(folder[end])) ++end;
    out += NameBesideRecords(folder.substr(at, end - at));
    if (end < folder.size()) out += folder[end++];
    at = end;
  }
  return out;
}

}  // namespace kembro
