// Which folders a request's path option and the folder settings may name. Plain functions
// over UTF-8 texts that never touch the file system.
#pragma once

#include <string>

namespace kembro {

// True when `path`, after any leading bytes 0x00-0x20, opens in a namespace that passes by
// the Win32 path rules: "\\?\" and "\\.\" (each separator "\" or "/", so also "//?/" and
// "//./"; "\\?" and "\\." alone too), and the object-manager prefix "\??\" (also "/??/").
bool IsDeviceNamespacePath(const std::string& path);

// True when `path` can name nothing but a folder inside the one it is taken relative to, as
// Windows reads it: names parted by single "\" or "/", with at most one more at the end; no
// root (no leading "\" or "/", so no share and no namespace; no drive, as the ":" below);
// no ":" anywhere (drives "C:" and "C:x", streams "x:y"); no "%" (nothing for the expansion
// of environment variables and shell folders); no ".." anywhere; and no name that holds a
// byte no Windows name may hold (IsForbiddenInWindowsName: "*", "?", control bytes ...),
// begins with a blank, ends in a blank or a dot (which Windows trims off: "x.", "...",
// "x "), or is a device (IsDeviceName: "nul", "con.txt", "COM1"). False for "".
bool IsContainedFolderPath(const std::string& path);

}  // namespace kembro
