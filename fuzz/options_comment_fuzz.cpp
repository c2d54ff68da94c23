// The settings comment of a page file keeps its promises on any content: the request text is
// the base text and the comment body, and the new content is the old one less exactly the
// marker, the body and " -->", or there is none and the file keeps every byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"

#include "app/request.h"

using kembro::fuzz::Check;

namespace {

// Passes the body through unchanged, so that the promises are about bytes.
class SameBytes : public kembro::Codepage {
 public:
  std::string AnsiToUtf8(const std::string& text) override { return text; }
  std::string Utf8ToAnsi(const std::string& text) override { return text; }
  std::string UnescapeUrl(const std::string& text) override { return text; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string tail = " C:\\page.tmp";
  SameBytes sameBytes;
  const PageFileRequest page = ReadPageFileRequest(content, tail, sameBytes);

  const std::string base = !content.empty() && content[0] == '<' ? "/format=phf" : tail;
  const std::string marker = kSettingsCommentMarker;
  const std::string end = kSettingsCommentEnd;
  const size_t at = content.find(marker);
  if (at == std::string::npos) {
    Check(page.requestText == base);
    Check(!page.newContent);
    return 0;
  }

  Check(page.requestText.compare(0, base.size() + 1, base + " ") == 0);
  const std::string body = page.requestText.substr(base.size() + 1);
  Check(content.compare(at + marker.size(), body.size(), body) == 0);
  Check(body.find(end) == std::string::npos);
  if (page.newContent) {
    Check(*page.newContent != content);
    Check(page.newContent->substr(0, at) + marker + body + end + page.newContent->substr(at) == content);
  } else {
    Check(body.empty());
    Check(content.find(end, at + marker.size()) == std::string::npos);
  }
  return 0;
}
