// The page of a saved MHT file: its first text/html part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kembro {

struct MimeHtmlPart {
  std::string body;                    // the part's bytes, its transfer encoding undone
  std::optional<std::string> charset;  // its Content-Type's charset parameter, as written
};

// The first text/html part of the MIME message `message`, in the order the parts stand,
// looking into nested multipart parts too; a message that is itself text/html is its own
// part. Header names are compared without regard to case, folded header lines are joined,
// lines may end in CR LF or LF alone; quoted-printable and base64 are undone. A part that the
// end of the message cuts off runs to that end. Nothing when no text/html part is there.
std::optional<MimeHtmlPart> FirstHtmlPart(std::string_view message);

}  // namespace kembro
