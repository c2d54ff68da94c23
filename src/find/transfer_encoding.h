// The transfer encodings of a MIME part undone: bytes in, bytes out, any input safe.
#pragma once

#include <string>
#include <string_view>

namespace kembro {

// Quoted-printable: "=XX" (either case) is the byte 0xXX, "=" at a line's end (after any
// blanks) joins it to the next line; an "=" that starts neither stays as it is.
std::string DecodeQuotedPrintable(std::string_view text);

// Base64: characters outside the alphabet (line breaks among them) are skipped; the first "="
// ends the data, and bits of a last incomplete group are left out.
std::string DecodeBase64(std::string_view text);

}  // namespace kembro
