// Safe file and folder names from outside texts (page titles, the text option, page
// addresses), and the classification of extensions. Plain functions over UTF-8 texts that
// never touch the file system. Every character the rules single out is ASCII, but for the
// no-break space U+00A0 and the superscript digits of device names; every other character
// from U+007F up is a letter here and passes through. Lengths and limits count UTF-16 units,
// as Windows counts a name, and a cut never splits a character or a surrogate pair.
//
// A byte that starts no well-formed UTF-8 sequence (the wide Windows edge never gives one; a
// text in an ANSI code page holds them) is a character of its own: one byte, one unit, kept as
// it is, and read by the byte rules of ANSI texts: a lone 0xA0 is the no-break space and
// trimmed, a lone 0xB9, 0xB2 or 0xB3 after COM or LPT a superscript digit, every other one a
// letter. A name is thus well-formed UTF-8 wherever its text was, a cut never makes a byte
// malformed that was not, and an ANSI text keeps the name the byte rules gave it. At the wide
// edge such bytes become U+FFFD: at most one unit for each, and never a forbidden character.
#pragma once

#include <cstddef>
#include <string>

namespace kembro {

// In UTF-16 units.
inline constexpr size_t kRenameLengthLimit = 200;     // a longer name needs renaming
inline constexpr size_t kSanitizedNameLength = 128;   // SanitizeName cuts here, before trimming
inline constexpr size_t kInternalAddressNameLength = 32;  // "opera:" and "about:" addresses
inline constexpr size_t kHostNameLength = 31;
// The name that stands in for a file name or a history title of which nothing is left.
inline constexpr char kUntitledName[] = "untitled";

// A byte of a UTF-8 text that is a forbidden name character: 0x00-0x1F and
// " # * / : < > ? \ |. All of them are ASCII and no byte of a multi-byte sequence is below
// 0x80, so a text is tested and mended byte by byte.
bool IsForbiddenNameChar(char c);
// The code points U+0000-U+0020, ".", "_" and the no-break space U+00A0 (kMalformedUtf8 is
// none: see above for a lone 0xA0). Takes a character, never a byte: a byte of a multi-byte
// sequence is no character.
bool IsNameTrimChar(char32_t code);
bool IsNameTrimChar(char c) = delete;

// True when Windows takes `name` for a device: its part before the first dot, less trailing
// blanks, is CON, PRN, AUX or NUL, or COM or LPT followed by one digit 1 to 9 or one of the
// superscript digits U+00B9, U+00B2, U+00B3 ("COM\xC2\xB9"; a lone byte 0xB9, 0xB2 or 0xB3 as
// well), letters in any ASCII case ("nul.txt", "Lpt3 .x").
bool IsDeviceName(const std::string& name);

// The text less every trailing (leading) character that is a name trim character; what is
// left begins and ends between two characters.
std::string TrimNameRight(const std::string& text);
std::string TrimNameLeft(const std::string& text);

// The 0-based index at which the last occurrence of `needle` begins in `text`;
// std::string::npos when there is none or `needle` is empty.
size_t LastPosition(const std::string& needle, const std::string& text);

// True for a name longer than 200 UTF-16 units or holding a forbidden name character.
bool NeedsRenaming(const std::string& name);

// A name that holds no forbidden character, no "__", at most 128 UTF-16 units, and neither
// begins nor ends with a trim character; possibly empty (callers supply their own fallback).
// It is well-formed UTF-8 wherever `text` is: the cut at 128 units falls between two
// characters, and every character comes whole from `text` or is "_" or "-". A name that
// Windows would take for a device (CON, nul.txt, LPT1 ...) gets "-" after its device part
// ("CON-", "nul-.txt"), so that it can be saved as a file. Applying it twice changes nothing
// more.
std::string SanitizeName(const std::string& text);

// Every "." turned into "_" and every run of "_" collapsed into one; nothing else changes.
std::string DotsToUnderscores(const std::string& text);

// The subfolder name for a page address: empty, or a sanitized name followed by "\". The name
// is taken from at most 32 UTF-16 units of an "opera:" or "about:" address, else from the
// host part (after "://", or from the third character of an address without one), cut to 31
// units when its "/" stands beyond unit 32.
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
