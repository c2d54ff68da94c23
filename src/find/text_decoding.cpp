#include "find/text_decoding.h"

#include <algorithm>
#include <utility>

#include "find/charset.h"
#include "paths/utf8.h"

namespace kembro {
namespace {

// Bytes that no code page of the charset table puts inside a character of more than one byte:
// the ASCII controls, blanks and punctuation below "0", and ":" to "?" (markup's "<", "=" and
// ">" among them). The second bytes of the double-byte code pages start at 0x40, GB18030's
// four-byte forms use only the digits, and the stateful ISO-2022 forms take no flags, so the
// system never finds them malformed. A malformed text is cut after these bytes.
bool IsSeparatorByte(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x30 || (byte >= 0x3A && byte <= 0x3F);
}

// The length of the head of `bytes` before a UTF-8 sequence that their end cuts short.
size_t WithoutCutUtf8End(std::string_view bytes) {
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const unsigned char byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string units(bytes.substr(0, bytes.size() & ~size_t{1}));
  if (bigEndian) {
    for (size_t k = 0; k + 1 < units.size(); k += 2) std::swap(units[k], units[k + 1]);
  }
  // A first half of a surrogate pair that the end cuts off.
  if (units.size() >= 2 && (static_cast<unsigned char>(units.back()) & 0xFC) == 0xD8) units.resize(units.size() - 2);
  return Utf8FromUtf16LeBytes(units);
}

// A stretch the system finds malformed, piece by piece between separator bytes.
void DecodeByPieces(std::string_view stretch, unsigned codePage, Codepage& codepage, std::string& out) {
  size_t at = 0;
  while (at < stretch.size()) {
    size_t end = at;
    while (end < stretch.size() && !IsSeparatorByte(stretch[end])) ++end;
    if (end < stretch.size()) ++end;  // the blank goes with the piece before it
    const std::string_view piece = stretch.substr(at, end - at);
    if (std::optional<std::string> text = codepage.CodePageToUtf8(codePage, piece)) {
      out += *text;
    } else {
      out += "\xEF\xBF\xBD";
      if (IsSeparatorByte(piece.back())) out.push_back(piece.back());
    }
    at = end;
  }
}

// The stretches the system is asked for at a time once the whole was malformed: long enough to
// keep the calls few, ending after a separator byte.
constexpr size_t kStretchBytes = 16 * 1024;

std::string DecodeByStretches(std::string_view bytes, unsigned codePage, Codepage& codepage) {
  std::string out;
  out.reserve(bytes.size());
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = std::min(bytes.size(), at + kStretchBytes);
    while (end < bytes.size() && !IsSeparatorByte(bytes[end - 1])) ++end;
    const std::string_view stretch = bytes.substr(at, end - at);
    if (std::optional<std::string> text = codepage.CodePageToUtf8(codePage, stretch)) {
      out += *text;
    } else {
      DecodeByPieces(stretch, codePage, codepage, out);
    }
    at = end;
  }
  return out;
}

// `text` with each malformed byte as U+FFFD (ValidUtf8); text that is well-formed, as nearly
// every page is, is taken whole instead of character by character.
std::string WellFormed(std::string_view text) {
  return IsValidUtf8(text) ? std::string(text) : ValidUtf8(text);
}

}  // namespace

std::optional<ByteOrderMark> FindByteOrderMark(std::string_view bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return ByteOrderMark{kCodePageUtf8, 3};
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) return ByteOrderMark{kCodePageUtf16Le, 2};
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return ByteOrderMark{kCodePageUtf16Be, 2};
  return std::nullopt;
}

bool IsUtf8(std::string_view bytes, bool cutShort) {
  return IsValidUtf8(cutShort ? bytes.substr(0, WithoutCutUtf8End(bytes)) : bytes);
}

std::optional<std::string> DecodeInCodePage(std::string_view bytes, unsigned codePage, Codepage& codepage) {
  switch (codePage) {
    case kCodePageUtf8: return WellFormed(bytes.substr(0, WithoutCutUtf8End(bytes)));
    case kCodePageUtf16Le: return Utf16ToUtf8(bytes, false);
    case kCodePageUtf16Be: return Utf16ToUtf8(bytes, true);
    default: break;
  }
  if (std::optional<std::string> text = codepage.CodePageToUtf8(codePage, bytes)) return ValidUtf8(*text);
  if (!codepage.CodePageToUtf8(codePage, std::string_view())) return std::nullopt;
  return ValidUtf8(DecodeByStretches(bytes, codePage, codepage));
}

std::string DecodeUndeclared(std::string_view bytes, bool cutShort, Codepage& codepage) {
  if (const std::optional<ByteOrderMark> mark = FindByteOrderMark(bytes)) {
    return *DecodeInCodePage(bytes.substr(mark->length), mark->codePage, codepage);
  }
  if (IsUtf8(bytes, cutShort)) return *DecodeInCodePage(bytes, kCodePageUtf8, codepage);
  return ValidUtf8(codepage.AnsiToUtf8(std::string(bytes)));
}

}  // namespace kembro
