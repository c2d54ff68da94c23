// The charset a page names for itself in its markup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kembro {

// How far into a page its charset declaration is looked for. Browsers look at the first 1024
// bytes first but honour a declaration later in the head too, and a saved page may carry long
// scripts and styles before it.
inline constexpr size_t kCharsetScanBytes = 64 * 1024;

// The charset label of the first declaration among the first kCharsetScanBytes of `html` (its
// bytes as they are, read as ASCII): <meta charset=...>, <meta http-equiv="Content-Type"
// content="...; charset=...">, or the XML declaration's encoding="..."; comments are skipped.
// Nothing when there is none. The label is as written, unchecked.
std::optional<std::string> MetaCharset(std::string_view html);

// The charset parameter of a content type ("text/html; charset=koi8-r", any case, quoted or
// not), as browsers extract it from a meta element's content.
std::optional<std::string> CharsetOfContentType(std::string_view contentType);

}  // namespace kembro
