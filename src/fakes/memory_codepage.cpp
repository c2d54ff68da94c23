#include "fakes/memory_codepage.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

// glibc's iconv reads the code pages that have no table here; mingw-w64 has no iconv, and the
// Windows builds of the fakes only need them to link, so there they know 1252, 1251 and UTF-8.
#if !defined(_WIN32)
#include <iconv.h>
#define KEMBRO_FAKE_ICONV 1
#endif

#include "paths/utf8.h"
#include "platform/url_unescape.h"

namespace kembro {
namespace {

// The characters of the bytes 0x80 to 0xFF.
constexpr char16_t kWindows1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr char16_t kWindows1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The byte of `code` in `high` (the characters of 0x80 to 0xFF), or nothing.
std::optional<char> AnsiByte(const char16_t* high, char32_t code) {
  if (code < 0x80) return static_cast<char>(code);
  for (int k = 0; k < 128; ++k) {
    if (high[k] == code) return static_cast<char>(0x80 + k);
  }
  return std::nullopt;
}

std::string TableToUtf8(const char16_t* high, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte < 0x80 ? byte : high[byte - 0x80]);
  }
  return out;
}

#ifdef KEMBRO_FAKE_ICONV
// iconv's name of each Windows code page it stands in for.
struct IconvName {
  unsigned codePage;
  const char* name;
};
constexpr IconvName kIconvNames[] = {
    {866, "CP866"},          {874, "CP874"},          {932, "CP932"},          {936, "CP936"},
    {949, "CP949"},          {950, "CP950"},          {1250, "CP1250"},        {1253, "CP1253"},
    {1254, "CP1254"},        {1255, "CP1255"},        {1256, "CP1256"},        {1257, "CP1257"},
    {1258, "CP1258"},        {10000, "MACINTOSH"},    {10007, "MACCYRILLIC"},  {20866, "KOI8-R"},
    {20932, "EUC-JP"},       {21866, "KOI8-U"},       {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},   {28594, "ISO-8859-4"},   {28595, "ISO-8859-5"},   {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},   {28598, "ISO-8859-8"},   {28599, "ISO-8859-9"},   {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},  {38598, "ISO-8859-8"},   {50220, "ISO-2022-JP"},  {51949, "EUC-KR"},
    {54936, "GB18030"},
};

// Nothing for a code page iconv does not stand in for or bytes it finds malformed or cut.
std::optional<std::string> IconvToUtf8(unsigned codePage, std::string_view bytes) {
  const char* name = nullptr;
  for (const IconvName& entry : kIconvNames) {
    if (entry.codePage == codePage) name = entry.name;
  }
  if (name == nullptr) return std::nullopt;
  iconv_t converter = iconv_open("UTF-8", name);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::vector<char> buffer(4096);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  bool ok = true;
  // The last round, with no input, ends a stateful code page's shift state.
  for (bool flushing = false;;) {
    char* outAt = buffer.data();
    size_t outLeft = buffer.size();
    const size_t done = flushing ? iconv(converter, nullptr, nullptr, &outAt, &outLeft)
                                 : iconv(converter, &in, &inLeft, &outAt, &outLeft);
    out.append(buffer.data(), static_cast<size_t>(outAt - buffer.data()));
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
    if (done == static_cast<size_t>(-1)) continue;
    if (flushing) break;
    flushing = true;
  }
  iconv_close(converter);
  if (!ok) return std::nullopt;
  return out;
}
#endif

}  // namespace

std::string MemoryCodepage::AnsiToUtf8(const std::string& text) {
  return TableToUtf8(table_ == Table::Windows1251 ? kWindows1251 : kWindows1252, text);
}

std::string MemoryCodepage::Utf8ToAnsi(const std::string& text) {
  const char16_t* high = table_ == Table::Windows1251 ? kWindows1251 : kWindows1252;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t code = NextUtf8Character(text, i);
    out.push_back(code == kMalformedUtf8 ? '?' : AnsiByte(high, code).value_or('?'));
  }
  return out;
}

std::optional<std::string> MemoryCodepage::Utf8ToAnsiExactly(const std::string& text) {
  const char16_t* high = table_ == Table::Windows1251 ? kWindows1251 : kWindows1252;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t code = NextUtf8Character(text, i);
    const std::optional<char> byte = code == kMalformedUtf8 ? std::nullopt : AnsiByte(high, code);
    if (!byte) return std::nullopt;
    out.push_back(*byte);
  }
  return out;
}

std::optional<std::string> MemoryCodepage::CodePageToUtf8(unsigned codePage, std::string_view bytes) {
  switch (codePage) {
    case 1252: return TableToUtf8(kWindows1252, bytes);
    case 1251: return TableToUtf8(kWindows1251, bytes);
    case 65001:
      if (!IsValidUtf8(bytes)) return std::nullopt;
      return std::string(bytes);
    default:
#ifdef KEMBRO_FAKE_ICONV
      return IconvToUtf8(codePage, bytes);
#else
      return std::nullopt;
#endif
  }
}

std::string MemoryCodepage::UnescapeUrl(const std::string& text) {
  return UnescapeUrlAsUtf8(text, [this](const std::string& bytes) { return AnsiToUtf8(bytes); });
}

}  // namespace kembro
