// The bytes of a saved file as UTF-8 text, by what the file says of them or what they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace kembro {

struct ByteOrderMark {
  unsigned codePage;  // kCodePageUtf8, kCodePageUtf16Le or kCodePageUtf16Be
  size_t length;      // its bytes
};

// The byte-order mark that `bytes` start with, if any.
std::optional<ByteOrderMark> FindByteOrderMark(std::string_view bytes);

// True when `bytes` are well-formed UTF-8; when `cutShort` (the caller read only the head of a
// longer file), a sequence that their end cuts short does not count against them.
bool IsUtf8(std::string_view bytes, bool cutShort);

// `bytes` of `codePage` as UTF-8, always well formed. UTF-8 and UTF-16 (either order) are read
// here: a sequence the end cuts short is left out, any other malformed one becomes U+FFFD.
// Every other code page is the system's: when it finds the bytes malformed as a whole, they
// are read a stretch at a time between bytes that stand inside no character of a code page the
// charset table names (ASCII blanks and punctuation such as "<" and ">"), and a stretch still
// malformed becomes U+FFFD, so that one bad byte costs a word, not the page. Nothing only when the system does
// not know the code page.
std::optional<std::string> DecodeInCodePage(std::string_view bytes, unsigned codePage, Codepage& codepage);

// Bytes that name no charset: by their byte-order mark, else UTF-8 when they are UTF-8 (see
// IsUtf8 for `cutShort`), else the system's ANSI code page. Always well-formed UTF-8.
std::string DecodeUndeclared(std::string_view bytes, bool cutShort, Codepage& codepage);

}  // namespace kembro
