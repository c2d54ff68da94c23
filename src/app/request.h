// What a run is asked to do: the request record and the rules that make it from the command
// line, a data: address or a page file. Plain functions over UTF-8 texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kembro {

enum class RequestSource { CommandLine, DataAddress, PageFile };

struct SaveRequest {
  std::string format;     // "html" once a converter was chosen; may be empty
  std::string method;     // as given, or the default "quick" / "simple"
  std::string url;
  std::string path;
  std::string text;
  RequestSource source = RequestSource::CommandLine;
  std::string argument;   // the one command-line argument; for PageFile the page file's path
  std::string converter;  // "hhc.exe", "isiloxc.exe" or empty
};

inline constexpr char kDataAddressPrefix[] = "data:text/kembro;charset=UTF-8,";
// The settings comment of a page file opens with this marker (its last byte is a blank) and
// closes with kSettingsCommentEnd.
inline constexpr char kSettingsCommentMarker[] = "<!-- Kembro settings ";
inline constexpr char kSettingsCommentEnd[] = " -->";

// True when the argument begins, at its first byte, with kDataAddressPrefix (exact case).
bool IsDataAddress(const std::string& argument);

// True when the first ":\" of the argument starts at its second byte (0-based index 1), as in
// a path that begins with a drive letter, a colon and a backslash.
bool HasDrivePathShape(const std::string& argument);

// What a page file's content makes of the request.
struct PageFileRequest {
  // "/format=phf" when the content begins with "<", else the command-line tail: the part of
  // the request text that is not the page's own.
  std::string ownText;
  // ownText, followed by a blank and the converted comment body when the content holds the
  // settings marker.
  std::string requestText;
  // The content less its first settings comment (marker, body and " -->"), when there was one
  // to take out. Nothing when the content is to stay as it is: no marker, or a marker that no
  // " -->" follows (nothing is taken out then, so the file keeps every byte).
  std::optional<std::string> newContent;
};

// What a byte of a settings comment that starts no well-formed UTF-8 sequence becomes: the
// question mark, the default character of the ANSI code pages, so that such a byte gives the
// same name on every system and is never option syntax.
inline constexpr char kMalformedCommentByte[] = "?";

// Reads the settings comment of a page file. The comment body is the text after the first
// marker up to the first " -->" after it, or empty when none follows; it is UTF-8, as the
// browser writes the page, and joins the request text as it is, but for each byte that starts
// no well-formed sequence, which becomes kMalformedCommentByte. A full-width look-alike stays
// the character it is, never the option syntax it looks like. Never fails: empty content (a
// file that could not be read) leaves the tail as the request text and nothing to write.
PageFileRequest ReadPageFileRequest(const std::string& content, const std::string& commandLineTail);

// Takes back what the request's route does not let its text choose. A page file's settings
// comment is the web page's own text, and a web page can make a data: address: from either
// route `path` stays only when IsContainedFolderPath holds (so the save stays inside the
// folder it is relative to), and a page file's `format` is the one `ownText` gives
// (PageFileRequest::ownText; the comment's is never read). From every route, a `path` in a
// device namespace (IsDeviceNamespacePath) is dropped. Everything else stays as read; a
// dropped option is empty, as if it had not been given.
void ApplyRouteLimits(SaveRequest& request, const std::string& ownText);

// "hhc.exe" for format "chm", "isiloxc.exe" for format "pdb" (exact case), else empty.
std::string ConverterFor(const std::string& format);

// Sets `converter` from `format`; when one is chosen, `format` becomes "html". True when a
// converter was chosen.
bool ChooseConverter(SaveRequest& request);

// The text of the box shown when the chosen converter is not in the program folder:
// Converter "<full path>" not found!
std::string ConverterMissingMessage(const std::string& converterPath);

// An empty method becomes "quick" when a converter was chosen, else "simple".
void ApplyDefaultMethod(SaveRequest& request);

// Only method "all" (exactly) takes the single-instance guard.
bool NeedsSingleInstanceGuard(const SaveRequest& request);

}  // namespace kembro
