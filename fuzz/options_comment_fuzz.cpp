// The settings comment of a page file keeps its promises on any content: the request text is
// the base text and the comment body, and the new content is the old one less exactly the
// marker, the body and " -->", or there is none and the file keeps every byte. What the
// request takes from the comment never names a folder outside the one it is relative to, nor
// a format: the input is tried as the whole content and as the body of a comment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"

#include "app/folder_setting.h"
#include "app/options.h"
#include "app/path_option.h"
#include "app/request.h"
#include "paths/paths.h"
#include "paths/utf8.h"
#include "fakes/memory_environment.h"

using kembro::fuzz::Check;

namespace {

// The options of a page file's request, as the intake reads and limits them: a path that is
// left stays inside the folder it is taken in, by the program's expansion and by Windows'
// reading alike, and the format is the base text's alone.
void CheckWhatThePageChooses(const std::string& content, const std::string& tail) {
  using namespace kembro;
  const PageFileRequest page = ReadPageFileRequest(content, tail);
  const std::string base = !content.empty() && content[0] == '<' ? "/format=phf" : tail;
  Check(page.ownText == base);
  SaveRequest request;
  request.source = RequestSource::PageFile;
  ReadOptions(page.requestText, request);
  ApplyRouteLimits(request, page.ownText);
  Check(request.format == (base == tail ? OptionValue(tail, "format") : std::string("phf")));
  if (request.path.empty()) return;
  Check(IsContainedFolderPath(request.path));
  Check(!IsDeviceNamespacePath(request.path));
  const std::string folder = "C:\\Saved\\";
  MemoryEnvironment environment;
  environment.SetVariable("APPDATA", "C:\\Users\\Ann\\AppData\\Roaming");
  Check(ExpandPathOption(request.path, folder, environment) == folder + request.path);
  const auto joined = NormalisedAbsolutePath(folder + request.path);
  Check(joined && joined->size() > folder.size() && joined->compare(0, folder.size(), folder) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kembro;
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string tail = " C:\\page.tmp";
  const PageFileRequest page = ReadPageFileRequest(content, tail);
  CheckWhatThePageChooses(content, tail);
  CheckWhatThePageChooses("<p>" + std::string(kSettingsCommentMarker) + content + kSettingsCommentEnd, tail);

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
  // The body joins the request text as it is, but for the bytes that start no UTF-8 sequence.
  const std::string body = page.requestText.substr(base.size() + 1);
  const size_t bodyEnd = content.find(end, at + marker.size());
  const std::string rawBody =
      bodyEnd == std::string::npos ? std::string() : content.substr(at + marker.size(), bodyEnd - at - marker.size());
  Check(body == ValidUtf8(rawBody, kMalformedCommentByte));
  Check(body.find(end) == std::string::npos);
  if (page.newContent) {
    Check(*page.newContent != content);
    Check(page.newContent->substr(0, at) + marker + rawBody + end + page.newContent->substr(at) == content);
  } else {
    Check(body.empty());
    Check(content.find(end, at + marker.size()) == std::string::npos);
  }
  return 0;
}
