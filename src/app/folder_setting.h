// Expansion of a folder setting (QuickSaveDir, QuickSaveImgDir) or of a request's path option.
#pragma once

#include <optional>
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

// The folder a folder setting names: ExpandFolderSetting(value, base), or, when the value with
// its variables and placeholders expanded lies in a device namespace (IsDeviceNamespacePath;
// looked at before a relative value is put in the base, since "//?/x" holds no ":\" and would
// pass for a relative one), ExpandFolderSetting(defaultValue, base), as if the key were not
// there.
std::string ExpandFolderSettingOr(const std::string& value, const std::string& defaultValue, const std::string& base,
                                  Environment& environment);

// The folder a request's path option names inside `base` (the folder chosen so far):
// ExpandFolderSetting(path, base); nothing when the path with its variables and placeholders
// expanded lies in a device namespace, as for ExpandFolderSettingOr: the option never names
// one, and a variable may lead there.
std::optional<std::string> ExpandPathOption(const std::string& path, const std::string& base,
                                            Environment& environment);

}  // namespace kembro
