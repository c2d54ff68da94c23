// Safe file and folder names from outside texts (page titles, the text option, page
// addresses), and the classification of extensions. Plain functions over ANSI bytes that
// never touch the file system. Bytes 0x7F to 0xFF are letters here and pass through.
#pragma once

#include <cstddef>
#include <string>

namespace kembro {

inline constexpr size_t kRenameLengthLimit = 200;     // a longer name needs renaming
inline constexpr size_t kSanitizedNameLength = 128;   // SanitizeName cuts here, before trimming
inline constexpr size_t kInternalAddressNameLength = 32;  // "opera:" and "about:" addresses
inline constexpr size_t kHostNameLength = 31;
// The name that stands in for a file name or a history title of which nothing is left.
inline constexpr char kUntitledName[] = "untitled";

// 0x00-0x1F and " # * / : < > ? \ |
bool IsForbiddenNameChar(char c);
// 0x00-0x20, ".", "_" and the no-break space 0xA0.
bool IsNameTrimChar(char c);

// True when Windows takes `name` for a device: its part before the first dot, less trailing
// blanks, is CON, PRN, AUX or NUL, or COM or LPT followed by one digit 1 to 9 or one of the
// superscript digits 0xB9, 0xB2, 0xB3 ("COM\xB9"), letters in any ASCII case ("nul.txt",
// "Lpt3 .x").
bool IsDeviceName(const std::string& name);

std::string TrimNameRight(const std::string& text);
std::string TrimNameLeft(const std::string& text);

// The 0-based index at which the last occurrence of `needle` begins in `text`;
// std::string::npos when there is none or `needle` is empty.
size_t LastPosition(const std::string& needle, const std::string& text);

// True for a name longer than 200 bytes or holding a forbidden name character.
bool NeedsRenaming(const std::string& name);

// A name that holds no forbidden character, no "__", at most 128 bytes, and neither begins
// nor ends with a trim character; possibly empty (callers supply their own fallback). A name
// that Windows would take for a device (CON, nul.txt, LPT1 ...) gets "-" after its device
// part ("CON-", "nul-.txt"), so that it can be saved as a file. Applying it twice changes
// nothing more.
std::string SanitizeName(const std::string& text);

// Every "." turned into "_" and every run of "_" collapsed into one; nothing else changes.
std::string DotsToUnderscores(const std::string& text);

// The subfolder name for a page address: empty, or a sanitized name followed by "\".
std::string FolderNameFromAddress(const std::string& address);

// One of .htm .html .shtml .dhtml .mht .mhtml .txt .xml .php, in any ASCII case.
bool IsPageExtension(const std::string& ext);
// One of .jpg .jpeg .gif .png .bmp .svg .svgz .avi .wav .mid .midi .win .swf .torrent .js
// .css, in any ASCII case.
bool IsMediaExtension(const std::string& ext);

// True when the extension of `fileName` contradicts the requested format (compared as given):
// ".mht" for anything but "mht", ".htm" for anything but "htm"/"html", ".txt" for anything but
// "txt". Other extensions never do.
bool ExtensionMismatch(const std::string& fileName, const std::string& format);

}  // namespace kembro
