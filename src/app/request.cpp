#include "app/request.h"

#include "app/options.h"
#include "app/path_option.h"
#include "paths/utf8.h"

namespace kembro {

bool IsDataAddress(const std::string& argument) { return argument.rfind(kDataAddressPrefix, 0) == 0; }

bool HasDrivePathShape(const std::string& argument) { return argument.find(":\\") == 1; }

PageFileRequest ReadPageFileRequest(const std::string& content, const std::string& commandLineTail) {
  PageFileRequest result;
  result.ownText = !content.empty() && content[0] == '<' ? std::string("/format=phf") : commandLineTail;
  result.requestText = result.ownText;

  const size_t marker = content.find(kSettingsCommentMarker);
  if (marker == std::string::npos) return result;

  const size_t bodyStart = marker + sizeof(kSettingsCommentMarker) - 1;
  const size_t end = content.find(kSettingsCommentEnd, bodyStart);
  const std::string body = end == std::string::npos ? std::string() : content.substr(bodyStart, end - bodyStart);
  result.requestText += ' ';
  result.requestText += ValidUtf8(body, kMalformedCommentByte);

  // Without a closing " -->" the exact text marker + body + " -->" does not occur, so nothing
  // is taken out and the file stays as it is.
  if (end != std::string::npos) {
    const size_t length = end + sizeof(kSettingsCommentEnd) - 1 - marker;
    result.newContent = content.substr(0, marker) + content.substr(marker + length);
  }
  return result;
}

void ApplyRouteLimits(SaveRequest& request, const std::string& ownText) {
  const bool fromPage = request.source != RequestSource::CommandLine;
  if (request.source == RequestSource::PageFile) request.format = OptionValue(ownText, "format");
  if (IsDeviceNamespacePath(request.path) || (fromPage && !IsContainedFolderPath(request.path))) {
    request.path.clear();
  }
}

std::string ConverterFor(const std::string& format) {
  if (format == "chm") return "hhc.exe";
  if (format == "pdb") return "isiloxc.exe";
  return std::string();
}

bool ChooseConverter(SaveRequest& request) {
  request.converter = ConverterFor(request.format);
  if (request.converter.empty()) return false;
  request.format = "html";
  return true;
}

std::string ConverterMissingMessage(const std::string& converterPath) {
  return "Converter \"" + converterPath + "\" not found!";
}

void ApplyDefaultMethod(SaveRequest& request) {
  if (request.method.empty()) request.method = request.converter.empty() ? "simple" : "quick";
}

bool NeedsSingleInstanceGuard(const SaveRequest& request) { return request.method == "all"; }

}  // namespace kembro
