// The option syntax of a request text: /name=''value'', /name=‘‘value’’ and /name=value. Plain
// functions over UTF-8 texts; comparisons are exact and case-sensitive.
#pragma once

#include <string>

namespace kembro {

struct SaveRequest;

// The typographic runs: two left single quotes (U+2018) and two right ones (U+2019), in UTF-8.
// They are the characters that the bytes 0x91 0x91 and 0x92 0x92 are in the ANSI code pages
// 1250 to 1258, which is how a command line or page typed in those code pages holds them.
inline constexpr char kOpenTypographic[] = "\xE2\x80\x98\xE2\x80\x98";
inline constexpr char kCloseTypographic[] = "\xE2\x80\x99\xE2\x80\x99";

// The value of option `name` in `text`, or empty when it is absent or `name` is empty.
// When `text` holds both runs kOpenTypographic and kCloseTypographic anywhere, the quoted key
// is "/name=" + kOpenTypographic and the terminator kCloseTypographic; otherwise the key is "/name=''" and the
// terminator "''". Without an occurrence of the quoted key, the plain key "/name=" is looked up
// instead and the value ends at the first blank. The first occurrence of the key wins, also
// inside another option's value; the value runs to the first terminator after the key, or to
// the end of the text. A value of at least two bytes that begins and ends with a double quote
// loses those two quotes, unless `keepQuotes` (the words of a find, where a quoted value is a
// phrase). The result is always a piece of `text`.
std::string OptionValue(const std::string& text, const std::string& name, bool keepQuotes = false);

// Fills `format`, `method`, `url`, `path` and `text` of `request` from the request text.
void ReadOptions(const std::string& requestText, SaveRequest& request);

}  // namespace kembro
