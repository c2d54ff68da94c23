// The name rules keep their promises on any text, well-formed UTF-8 or not: a sanitized name
// and a folder name from an address are well-formed UTF-8 (no cut inside a character or a
// surrogate pair), hold no forbidden character, keep within their limits in UTF-16 units,
// are never names that Windows takes for a device, and put together under a folder they name
// a file inside it. The trims and the path parts cut only between two characters.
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

constexpr char kReplacement[] = "\xEF\xBF\xBD";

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

// Every character of `part` is a character of `whole` or one of `added`: nothing was made by
// cutting a character apart.
bool CharactersFrom(const std::string& part, const std::string& whole, std::u32string_view added) {
  std::u32string known(added);
  for (size_t at = 0; at < whole.size();) known += NextUtf8Character(whole, at);
  for (size_t at = 0; at < part.size();) {
    if (known.find(NextUtf8Character(part, at)) == std::u32string::npos) return false;
  }
  return true;
}

void CheckSanitizedName(const std::string& text, const std::string& name) {
  Check(IsValidUtf8(name));
  Check(Utf16Length(name) <= kSanitizedNameLength);
  Check(name.find("__") == std::string::npos);
  for (char c : name) Check(!IsForbiddenNameChar(c));
  if (!name.empty()) {
    Check(!IsNameTrimChar(FirstCharacter(name)));
    Check(!IsNameTrimChar(LastCharacter(name)));
  }
  Check(!IsDeviceName(name));
  Check(SanitizeName(name) == name);
  // What was well-formed keeps its characters; U+FFFD stands only for bytes that were not.
  Check(CharactersFrom(name, ValidUtf8(text), U"_-"));
  if (IsValidUtf8(text) && text.find(kReplacement) == std::string::npos) {
    Check(name.find(kReplacement) == std::string::npos);
  }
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
    Check(IsValidUtf8(folder));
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
