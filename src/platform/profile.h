// The profile seam: the private-profile (INI file) reads and writes of one settings file,
// with the results Windows gives. Section and key names are matched without regard to case;
// values are ANSI bytes. No function throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kembro {

// A text value comes through a 4096-byte buffer: at most this many bytes.
inline constexpr size_t kProfileTextLimit = 4095;

class Profile {
 public:
  virtual ~Profile() = default;

  // The value of `key` in `section`, with one pair of enclosing quotes (' or ") removed, cut to
  // kProfileTextLimit bytes. A key present with an empty value reads as "", not as the
  // fallback. A missing file, section or key (or a line without "=") gives `fallback`, less
  // its trailing blanks. Reading never creates the file.
  virtual std::string ReadText(const std::string& section, const std::string& key,
                               const std::string& fallback) = 0;

  // The value read as Windows reads a private-profile integer: a missing key, or one whose
  // text reads as empty, gives `fallback`. Otherwise bytes up to 0x20 are skipped, then one
  // "+" or "-", then a base prefix "0x" (hex), "0o" (octal) or "0b" (binary) in lower case,
  // then the digits of that base as far as they go, wrapping modulo 2^32; no digits give 0.
  // The 32 bits are returned as a signed number ("-1" gives -1).
  virtual int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) = 0;

  // Sets `key` in `section` to `value`, creating the file, section or key as needed.
  virtual bool WriteText(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// An integer read with default 0 or 1; any value but 0 is true ("true" reads as 0, so false).
bool ReadBoolean(Profile& profile, const std::string& section, const std::string& key, bool fallback);

// Booleans and integers are written as decimal text ("1" / "0").
bool WriteInteger(Profile& profile, const std::string& section, const std::string& key, int32_t value);
bool WriteBoolean(Profile& profile, const std::string& section, const std::string& key, bool value);

}  // namespace kembro
