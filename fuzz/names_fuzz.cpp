// SanitizeName and FolderNameFromAddress keep their promises on any bytes: a sanitized name
// is never a name that Windows takes for a device.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"

#include "paths/names.h"

using kembro::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string name = SanitizeName(text);
  Check(name.size() <= kSanitizedNameLength);
  Check(name.find("__") == std::string::npos);
  for (char c : name) Check(!IsForbiddenNameChar(c));
  if (!name.empty()) {
    Check(!IsNameTrimChar(name.front()));
    Check(!IsNameTrimChar(name.back()));
  }
  Check(!IsDeviceName(name));
  Check(SanitizeName(name) == name);

  const std::string folder = FolderNameFromAddress(text);
  if (!folder.empty()) {
    Check(folder.back() == '\\');
    Check(folder.find_first_of(":\\/") == folder.size() - 1);
  }
  return 0;
}
