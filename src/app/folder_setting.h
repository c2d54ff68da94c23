// Expansion of a folder setting (QuickSaveDir, QuickSaveImgDir) or of a request's path option.
#pragma once

#include <string>

#include "platform/environment.h"

namespace kembro {

inline constexpr char kDesktopPlaceholder[] = "%DesktopDir%";
inline constexpr char kDocumentsPlaceholder[] = "%MyDocuments%";

// In this order: environment variables expanded; the first "%DesktopDir%" replaced by the
// "Desktop" shell folder less one trailing backslash, then the first "%MyDocuments%" by the
// "Personal" one in the same way (an empty value replaces with ""); a result that is blank
// (only bytes 0x00-0x20) becomes `base`; a result without ":\" anywhere is relative and becomes
// `base` (with a trailing backslash added when it has none) followed by the result. The value
// itself is never trimmed; a later occurrence of a placeholder stays. The result need not end
// in a backslash.
std::string ExpandFolderSetting(const std::string& value, const std::string& base, Environment& environment);

}  // namespace kembro
