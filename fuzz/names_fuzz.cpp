// The name rules keep their promises on any text, well-formed UTF-8 or not: a sanitized name
// and a folder name from an address are made of whole characters of the text (no cut inside a
// character or a surrogate pair; well-formed UTF-8 where the text was), hold no forbidden
// character, keep within their limits in UTF-16 units, are never names that Windows takes for
// a device, and put together under a folder they name a file inside it. The trims and the
// path parts cut only between two characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "fuzz_text.h"

#include "paths/names.h"
#include "paths/paths.h"
#include "paths/utf8.h"

using kembro::fuzz::Check;

namespace kembro {
namespace {

// The first and the last character of a non-empty text.
char32_t FirstCharacter(const std::string& text) {
  size_t at = 0;
  return NextUtf8Character(text, at);
}

char32_t LastCharacter(const std::string& text) {
  char32_t last = 0;
  for (size_t at = 0; at < text.size();) last = NextUtf8Character(text, at);
  return last;
}

// The characters of a text: code points, and for a byte that starts no well-formed sequence
// a value of its own above U+10FFFF for each byte value.
std::u32string Characters(const std::string& text) {
  std::u32string out;
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const char32_t code = NextUtf8Character(text, at);
    out += code == kMalformedUtf8 ? 0x110000 + static_cast<unsigned char>(text[start]) : code;
  }
  return out;
}

// Every character of `part` is a character of `whole` or one of `added`: nothing was made by
// cutting a character apart (its head would be lone bytes that `whole` does not hold).
bool CharactersFrom(const std::string& part, const std::string& whole, std::u32string_view added) {
  const std::u32string known = Characters(whole) + std::u32string(added);
  for (char32_t c : Characters(part)) {
    if (known.find(c) == std::u32string::npos) return false;
  }
  return true;
}

void CheckSanitizedName(const std::string& text, const std::string& name) {
  if (IsValidUtf8(text)) Check(IsValidUtf8(name));
  Check(Utf16Length(name) <= kSanitizedNameLength);
  Check(name.find("__") == std::string::npos);
  for (char c : name) Check(!IsForbiddenNameChar(c));
  if (!name.empty()) {
    Check(!IsNameTrimChar(FirstCharacter(name)));
    Check(!IsNameTrimChar(LastCharacter(name)));
  }
  Check(!IsDeviceName(name));
  Check(SanitizeName(name) == name);
  Check(CharactersFrom(name, text, U"_-"));
}

void CheckTrims(const std::string& text) {
  const std::string right = TrimNameRight(text);
  const std::string left = TrimNameLeft(text);
  Check(text.compare(0, right.size(), right) == 0);
  Check(text.size() >= left.size() && text.compare(text.size() - left.size(), left.size(), left) == 0);
  if (!right.empty()) Check(!IsNameTrimChar(LastCharacter(right)));
  if (!left.empty()) Check(!IsNameTrimChar(FirstCharacter(left)));
  if (IsValidUtf8(text)) {
    Check(IsValidUtf8(right) && IsValidUtf8(left));
    Check(IsValidUtf8(FolderPart(text)) && IsValidUtf8(FileNamePart(text)));
    Check(IsValidUtf8(FileExtension(text)));
  }
}

void CheckNeedsRenaming(const std::string& text) {
  if (NeedsRenaming(text)) return;
  Check(Utf16Length(text) <= kRenameLengthLimit);
  for (char c : text) Check(!IsForbiddenNameChar(c));
}

// A folder name from the address and a sanitized name under a folder: a path that names a
// file in that folder, as written (no part that Windows would resolve away).
void CheckFolderName(const std::string& text, const std::string& name) {
  const std::string folder = FolderNameFromAddress(text);
  if (!folder.empty()) {
    Check(folder.back() == '\\');
    Check(folder.find_first_of(":\\/") == folder.size() - 1);
    // (Taking "www." out may join lone bytes of a malformed text into a character.)
    if (IsValidUtf8(text)) Check(IsValidUtf8(folder) && CharactersFrom(folder, text, U"_-\\"));
    const std::string stem = folder.substr(0, folder.size() - 1);
    // 31 or 32 units taken from the address, and a device mark at most.
    Check(Utf16Length(stem) <= kInternalAddressNameLength + 1);
    Check(SanitizeName(stem) == stem);
  }
  const std::string base = "C:\\Saved\\";
  const std::string below = (folder == "\\" ? "" : folder) + (name.empty() ? kUntitledName : name) + ".html";
  const std::optional<std::string> path = NormalisedAbsolutePath(base + below);
  Check(path.has_value() && *path == base + below);
}

}  // namespace
}  // namespace kembro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  FuzzedDataProvider provider(data, size);
  const std::string text = fuzz::ConsumeText(provider, 1024);

  const std::string name = SanitizeName(text);
  CheckSanitizedName(text, name);
  CheckTrims(text);
  CheckNeedsRenaming(text);
  CheckFolderName(text, name);
  return 0;
}
