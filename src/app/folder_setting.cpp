#include "app/folder_setting.h"

#include "app/path_option.h"
#include "paths/paths.h"

namespace kembro {
namespace {

std::string WithoutOneTrailingBackslash(const std::string& folder) {
  return !folder.empty() && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
}

void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& replacement) {
  const size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), replacement);
}

bool IsBlank(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) > 0x20) return false;
  }
  return true;
}

// The environment variables, then the shell-folder placeholders.
std::string ExpandNames(const std::string& value, Environment& environment) {
  std::string result = environment.ExpandVariables(value);
  const ShellFolders folders = environment.ReadShellFolders();
  ReplaceFirst(result, kDesktopPlaceholder, WithoutOneTrailingBackslash(folders.desktop));
  ReplaceFirst(result, kDocumentsPlaceholder, WithoutOneTrailingBackslash(folders.personal));
  return result;
}

// A blank or relative expansion is taken in the base.
std::string InBase(const std::string& result, const std::string& base) {
  // The base is a folder already (the program folder, or the job's target folder), so a blank
  // setting means the base itself; a network path (\\host\share) is as absolute as one with
  // a drive. Without these two, a program run from a network folder would save into its own
  // path written twice. A drive path written with forward slashes ("Z:/data") is a drive path
  // too, as Windows reads it, not a folder "Z:" inside the base.
  if (IsBlank(result)) return base;
  const bool isNetworkPath = result.rfind("\\\\", 0) == 0;
  const bool isSlashedDrivePath = result.size() >= 3 && result[1] == ':' && result[2] == '/';
  if (result.find(":\\") == std::string::npos && !isNetworkPath && !isSlashedDrivePath) {
    return WithTrailingBackslash(base) + result;
  }
  return result;
}

}  // namespace

std::string ExpandFolderSetting(const std::string& value, const std::string& base, Environment& environment) {
  return InBase(ExpandNames(value, environment), base);
}

// The namespace is looked for before the base is put in front: "//?/x" holds no ":\\" and
// would otherwise be taken as a name inside the base.
std::string ExpandFolderSettingOr(const std::string& value, const std::string& defaultValue, const std::string& base,
                                  Environment& environment) {
  const std::string expanded = ExpandNames(value, environment);
  if (IsDeviceNamespacePath(expanded)) return ExpandFolderSetting(defaultValue, base, environment);
  return InBase(expanded, base);
}

std::optional<std::string> ExpandPathOption(const std::string& path, const std::string& base,
                                            Environment& environment) {
  const std::string expanded = ExpandNames(path, environment);
  if (IsDeviceNamespacePath(expanded)) return std::nullopt;
  return InBase(expanded, base);
}

}  // namespace kembro
