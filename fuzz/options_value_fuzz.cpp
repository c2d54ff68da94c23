// OptionValue and CommandLineTail keep their promises on any bytes. The first input byte
// chooses how many of the following bytes form the option name; the rest is the request text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/options.h"

#include "fuzz_check.h"

namespace {

using kembro::fuzz::Check;

bool HasBothTypographicRuns(const std::string& text) {
  return text.find(kembro::kOpenTypographic) != std::string::npos &&
         text.find(kembro::kCloseTypographic) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  if (size == 0) return 0;
  const size_t nameLength = data[0] % 16 < size - 1 ? data[0] % 16 : size - 1;
  const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
  const std::string text(reinterpret_cast<const char*>(data + 1 + nameLength), size - 1 - nameLength);

  const std::string value = OptionValue(text, name);
  if (name.empty()) Check(value.empty());
  Check(value.size() <= text.size());
  Check(value.empty() || text.find(value) != std::string::npos);
  if (!value.empty()) Check(text.find("/" + name + "=") != std::string::npos);

  // Without the quoted key the value is the plain form, which ends at the first blank; with it,
  // the value holds no terminator.
  const bool typographic = HasBothTypographicRuns(text);
  const std::string quotedKey = "/" + name + "=" + (typographic ? kOpenTypographic : "''");
  const std::string terminator = typographic ? kCloseTypographic : "''";
  if (text.find(quotedKey) == std::string::npos) {
    Check(value.find(' ') == std::string::npos);
  } else {
    Check(value.find(terminator) == std::string::npos);
  }

  // The tail is what is left of the command line after the program name.
  const std::string line = text.substr(0, text.find('\0'));
  const std::string tail = CommandLineTail(text);
  Check(tail.size() <= line.size());
  Check(line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
  if (!tail.empty()) Check(static_cast<unsigned char>(tail[0]) <= 0x20);
  return 0;
}
