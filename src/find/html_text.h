// The text a reader sees of an HTML page, for the index.
#pragma once

#include <string_view>

#include "find/text_sink.h"

namespace kembro {

// Adds the text of `html` (already UTF-8) to `sink`: tags, comments, doctypes and the contents
// of script, style and iframe elements left out; the text of <title> kept, since it is text of
// the page like any other; character references decoded; the start and end tags of block-level
// elements, and <br>, <img> and form controls, break words, while inline tags ("<b>W</b>ord")
// do not. Any bytes are safe: a tag, comment or script that runs off the end takes the rest
// with it, as in a browser, and text found before it stays; a "<script .../>" is read as empty
// rather than hiding the rest of the page. Stops as soon as the sink is full.
void AppendHtmlText(std::string_view html, TextSink& sink);

}  // namespace kembro
