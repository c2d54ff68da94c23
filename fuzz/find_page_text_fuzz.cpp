// ExtractPageText over any bytes of any kind of saved page: it always returns, its text is
// well-formed UTF-8 of at most kMaxPageTextBytes with no space at either end and never two in
// a row, it has text exactly when it says so, and it fails only for html and mht.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fakes/memory_codepage.h"
#include "fuzz_check.h"
#include "find/page_text.h"
#include "find/text_sink.h"
#include "paths/utf8.h"

namespace {

using namespace kembro;

constexpr const char* kExtensions[] = {"html", "mht", "txt", "png"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* extension = kExtensions[data[0] & 3];
  MemoryCodepage codepage((data[0] & 4) ? MemoryCodepage::Table::Windows1251 : MemoryCodepage::Table::Windows1252);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const PageText page = ExtractPageText(extension, bytes, codepage);

  fuzz::Check(IsValidUtf8(page.text));
  fuzz::Check(page.text.size() <= kMaxPageTextBytes);
  fuzz::Check(page.text.find("  ") == std::string::npos);
  fuzz::Check(page.text.empty() || (page.text.front() != ' ' && page.text.back() != ' '));
  fuzz::Check((page.outcome == PageTextOutcome::Text) == !page.text.empty());
  if (page.outcome == PageTextOutcome::Failed) {
    fuzz::Check(std::string(extension) == "html" || std::string(extension) == "mht");
  }
  if (std::string(extension) == "png") fuzz::Check(page.outcome == PageTextOutcome::NoText);
  return 0;
}
