// The profile seam: the private-profile (INI file) reads and writes of one settings file,
// with the results Windows gives. Section and key names are matched without regard to case;
// names and values are UTF-8. The file itself is ANSI (read through the ANSI code page) or,
// once a value that code page cannot hold has been written, UTF-16LE with a byte-order mark;
// a file whose texts all fit the code page stays ANSI byte for byte. No function throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kembro {

// A text value comes through a buffer of 4096 UTF-16 units: at most this many units, the cut
// never splitting a character (a pair that would be split is left out whole). For the ANSI
// file of a single-byte code page that is 4095 of its characters, as it always was.
inline constexpr size_t kProfileTextLimit = 4095;

// The first bytes of a settings file kept as UTF-16LE.
inline constexpr char kUtf16LeByteOrderMark[] = "\xFF\xFE";

// True when `bytes`, a settings file's content, begins with kUtf16LeByteOrderMark.
inline bool IsUtf16LeProfile(const std::string& bytes) { return bytes.rfind(kUtf16LeByteOrderMark, 0) == 0; }

class Profile {
 public:
  virtual ~Profile() = default;

  // The value of `key` in `section`, with one pair of enclosing quotes (' or ") removed, cut to
  // kProfileTextLimit UTF-16 units. A key present with an empty value reads as "", not as the
  // fallback. A missing file, section or key (or a line without "=") gives `fallback`, less
  // its trailing blanks; a fallback that is no UTF-8 (a built-in text in a code page of its
  // own) comes back byte for byte so. Reading never creates the file.
  virtual std::string ReadText(const std::string& section, const std::string& key,
                               const std::string& fallback) = 0;

  // The value read as Windows reads a private-profile integer: a missing key, or one whose
  // text reads as empty, gives `fallback`. Otherwise bytes up to 0x20 are skipped, then one
  // "+" or "-", then a base prefix "0x" (hex), "0o" (octal) or "0b" (binary) in lower case,
  // then the digits of that base as far as they go, wrapping modulo 2^32; no digits give 0.
  // The 32 bits are returned as a signed number ("-1" gives -1).
  virtual int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) = 0;

  // Sets `key` in `section` to `value`, creating the file, section or key as needed. A text
  // the ANSI code page cannot hold turns an ANSI (or missing) file into UTF-16LE first, every
  // line kept; false, with the file as it was, when that fails.
  virtual bool WriteText(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// An integer read with default 0 or 1; any value but 0 is true ("true" reads as 0, so false).
bool ReadBoolean(Profile& profile, const std::string& section, const std::string& key, bool fallback);

// Booleans and integers are written as decimal text ("1" / "0").
bool WriteInteger(Profile& profile, const std::string& section, const std::string& key, int32_t value);
bool WriteBoolean(Profile& profile, const std::string& section, const std::string& key, bool value);

}  // namespace kembro
