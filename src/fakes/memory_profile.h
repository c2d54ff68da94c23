// An in-memory Profile over the bytes of one INI file, read the way the Windows private-profile
// functions read it: an ANSI file through the code page of a MemoryCodepage (every byte reads
// as a character and writes back as the same byte), a file that begins with the UTF-16LE
// byte-order mark as UTF-16LE. Then:
// - lines end at CR, LF or CR LF; blanks (0x09-0x0D, 0x20) and 0x1A around a line are ignored;
// - "[name]" opens a section (the name runs to the line's last "]", blanks around it dropped);
//   "name=value" is a key, its name and value trimmed around the "="; a line without "=" is no
//   key; lines before the first section belong to none;
// - only the first section of a name is searched, and in it the first key of a name; names
//   compare without regard to ASCII case (Windows folds other letters too; names here are
//   ASCII).
// Writes edit the text in place and leave every other line as it was. Without a file, reads
// give the fallbacks and the first write creates the file, in ANSI. A write of a text that the
// code page cannot hold first turns an ANSI or missing file into UTF-16LE, as the Win32
// profile does.
#pragma once

#include <optional>
#include <string>

#include "fakes/memory_codepage.h"
#include "platform/profile.h"

namespace kembro {

class MemoryProfile : public Profile {
 public:
  // No settings file, on a system of the code page `table`.
  explicit MemoryProfile(MemoryCodepage::Table table = MemoryCodepage::Table::Windows1252) : codepage_(table) {}
  // A settings file holding the bytes `text`.
  explicit MemoryProfile(std::string text, MemoryCodepage::Table table = MemoryCodepage::Table::Windows1252)
      : text_(std::move(text)), codepage_(table) {}

  // The file's bytes; nothing when there is no file.
  const std::optional<std::string>& Text() const { return text_; }
  // Every later write fails and changes nothing, as on a read-only file.
  void FailWrites() { failWrites_ = true; }

  // Profile
  std::string ReadText(const std::string& section, const std::string& key, const std::string& fallback) override;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) override;
  bool WriteText(const std::string& section, const std::string& key, const std::string& value) override;

 private:
  // The file's lines as UTF-8, whichever form it has.
  std::optional<std::string> Decoded();

  std::optional<std::string> text_;
  MemoryCodepage codepage_;
  bool failWrites_ = false;
};

// The integer that Windows reads from a private-profile value text (see Profile::ReadInteger),
// for a text that is not empty. The whole text is read; Wine reads only its first 29
// characters, which matters only for values padded beyond that.
int32_t ProfileInteger(const std::string& text);

}  // namespace kembro
