// The text of a saved page for the full-text index: what a reader of the page sees of it, as
// UTF-8, from the saved file's bytes alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace kembro {

// The most of a saved file the caller reads and passes; a longer input is read only that far.
inline constexpr size_t kMaxPageBytesRead = 4 * 1024 * 1024;

enum class PageTextOutcome {
  Text,    // `text` holds the page's words
  NoText,  // a kind of file with no text of its own (images, chm, pdb, ...), or no words in it
  Failed,  // the page names a charset that neither the charset table nor the system can read
};

struct PageText {
  PageTextOutcome outcome = PageTextOutcome::NoText;
  std::string text;  // well-formed UTF-8, one space between words, at most kMaxPageTextBytes
};

// The text of a saved file of the kind `extension` ("html", "htm", "mht", "mhtml", "txt", any
// case, with or without its dot) made of `bytes`; any other extension has no text, since the
// page's title and address are indexed from the history. html: its own file only, charset by
// byte-order mark, else its meta declaration, else UTF-8 when the bytes are UTF-8, else the
// ANSI code page. mht: its first text/html part, charset by byte-order mark, else the part's
// Content-Type, else as for html. txt: byte-order mark (UTF-8, UTF-16LE, UTF-16BE), else UTF-8
// when the bytes are UTF-8, else ANSI. Bytes of kMaxPageBytesRead are taken for the head of a
// longer file, which may end inside a character. Any bytes are safe; the text is cut at
// kMaxPageTextBytes between two characters. `codepage` reads the code pages it names.
PageText ExtractPageText(std::string_view extension, std::string_view bytes, Codepage& codepage);

}  // namespace kembro
