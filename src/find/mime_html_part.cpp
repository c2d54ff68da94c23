/*
 * Finds the first text/html part of a MIME message and undoes its transfer encoding. FindIn reads
 * an entity's headers and goes by their media type: it either decodes the body, or splits it at
 * the boundary and calls itself on the parts in turn until one yields a page. Bodies and parts are
 * passed around as views into the caller's message, so that must outlive the call; the returned
 * part owns its bytes.
 */
#include "find/mime_html_part.h"

#include <string>
#include <vector>

#include "find/html_tag.h"
#include "find/transfer_encoding.h"

namespace kembro {
namespace {

// How deep multipart parts may nest before the rest is ignored.
constexpr int kMaxDepth = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// The two header values the search needs, unfolded; each stays empty when its header is absent.
struct Headers {
  std::string contentType;
  std::string transferEncoding;
};

// The headers from the start of `entity` up to its first empty line, and in `body` what follows
// it (nothing when no empty line ends them).
Headers ReadHeaders(std::string_view entity, std::string_view& body) {
  Headers headers;
  // The field that a folded line would continue; null after a header that is not kept, so that its
  // folded lines are dropped with it.
  std::string* current = nullptr;
  size_t at = 0;
  body = std::string_view();
  while (at < entity.size()) {
    size_t lineEnd = entity.find('\n', at);
    const size_t next = lineEnd == std::string_view::npos ? entity.size() : lineEnd + 1;
    if (lineEnd == std::string_view::npos) lineEnd = entity.size();
    std::string_view line = entity.substr(at, lineEnd - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = next;
    if (line.empty()) {
      body = entity.substr(at);
      break;
    }
    if (IsBlank(line.front())) {
      // "multipart/related;" followed by a line of a tab and "boundary=x" becomes
      // "multipart/related; boundary=x".
      if (current) *current += " " + std::string(Trim(line));
      continue;
    }
    current = nullptr;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsIgnoringAsciiCase(name, "content-type")) {
      current = &headers.contentType;
    } else if (EqualsIgnoringAsciiCase(name, "content-transfer-encoding")) {
      current = &headers.transferEncoding;
    } else {
      continue;
    }
    *current = std::string(value);
  }
  return headers;
}

// Changes A to Z only, whatever the locale; other bytes stay as they are.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The media type of a Content-Type value, lower case ("multipart/related").
std::string MediaType(std::string_view contentType) {
  // Without a ";" find gives npos, and substr then takes the whole value.
  return Lower(Trim(contentType.substr(0, contentType.find(';'))));
}

// The parameter `lowerName` of a Content-Type value: name=value or name="value" (with "\"
// escapes), after a ";".
std::optional<std::string> Parameter(std::string_view contentType, std::string_view lowerName) {
  size_t at = contentType.find(';');
  while (at != std::string_view::npos) {
    ++at;
    while (at < contentType.size() && IsBlank(contentType[at])) ++at;
    const size_t equals = contentType.find('=', at);
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = Trim(contentType.substr(at, equals - at));
    size_t next = equals + 1;
    while (next < contentType.size() && IsBlank(contentType[next])) ++next;
    std::string value;
    if (next < contentType.size() && contentType[next] == '"') {
      for (++next; next < contentType.size() && contentType[next] != '"'; ++next) {
        if (contentType[next] == '\\' && next + 1 < contentType.size()) ++next;
        value.push_back(contentType[next]);
      }
      // Searching from the closing quote keeps a ";" inside the quoted value from ending the
      // parameter.
      at = contentType.find(';', next);
    } else {
      at = contentType.find(';', next);
      // In "text/html; charset=utf-8; x=1" next is 19 and at is 24, so 5 characters are taken;
      // npos as the count takes the rest.
      value = std::string(Trim(contentType.substr(next, at == std::string_view::npos ? at : at - next)));
    }
    if (EqualsIgnoringAsciiCase(name, lowerName)) return value;
  }
  return std::nullopt;
}

// The parts between the delimiter lines "--boundary" of a multipart body; the last runs to
// the closing delimiter or to the end.
std::vector<std::string_view> SplitParts(std::string_view body, const std::string& boundary) {
  const std::string delimiter = "--" + boundary;
  std::vector<std::string_view> parts;
  // npos until the first delimiter line, so that text before it never becomes a part.
  size_t partStart = std::string_view::npos;
  size_t at = 0;
  while (at <= body.size()) {
    const bool atLineStart = at == 0 || body[at - 1] == '\n';
    if (atLineStart && body.compare(at, delimiter.size(), delimiter) == 0) {
      if (partStart != std::string_view::npos) {
        // The line break before the delimiter belongs to it.
        size_t partEnd = at;
        // The checks against partStart leave an empty part when two delimiter lines follow each
        // other. Just one line break goes; earlier blank lines stay in the part.
        if (partEnd > partStart && body[partEnd - 1] == '\n') --partEnd;
        if (partEnd > partStart && body[partEnd - 1] == '\r') --partEnd;
        parts.push_back(body.substr(partStart, partEnd - partStart));
      }
      // Tested after the push above, since the closing delimiter also ends the last part.
      if (body.compare(at + delimiter.size(), 2, "--") == 0) return parts;
      const size_t lineEnd = body.find('\n', at);
      if (lineEnd == std::string_view::npos) return parts;
      partStart = lineEnd + 1;
      at = partStart;
      continue;
    }
    const size_t lineEnd = body.find('\n', at);
    if (lineEnd == std::string_view::npos) break;
    at = lineEnd + 1;
  }
  if (partStart != std::string_view::npos) parts.push_back(body.substr(partStart));
  return parts;
}

// Depth first, so nested parts are searched before the later siblings of their multipart.
std::optional<MimeHtmlPart> FindIn(std::string_view entity, int depth) {
  std::string_view body;
  const Headers headers = ReadHeaders(entity, body);
  const std::string type = MediaType(headers.contentType);
  if (type == "text/html") {
    const std::string encoding = Lower(Trim(headers.transferEncoding));
    MimeHtmlPart part;
    if (encoding == "quoted-printable") {
      part.body = DecodeQuotedPrintable(body);
    } else if (encoding == "base64") {
      part.body = DecodeBase64(body);
    } else {
      // Any other encoding, or none, leaves the bytes as they stand.
      part.body = std::string(body);
    }
    part.charset = Parameter(headers.contentType, "charset");
    return part;
  }
  // The html test comes first, so a text/html part at depth 8 is still found, while a multipart
  // there is not split.
  if (type.rfind("multipart/", 0) != 0 || depth >= kMaxDepth) return std::nullopt;
  const std::optional<std::string> boundary = Parameter(headers.contentType, "boundary");
  // An empty boundary would make every line that starts with "--" a delimiter.
  if (!boundary || boundary->empty()) return std::nullopt;
  for (std::string_view part : SplitParts(body, *boundary)) {
    if (std::optional<MimeHtmlPart> found = FindIn(part, depth + 1)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MimeHtmlPart> FirstHtmlPart(std::string_view message) { return FindIn(message, 0); }

}  // namespace kembro
