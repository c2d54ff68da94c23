// The option syntax of a request text: /name=''value'', /name=<0x91 0x91>value<0x92 0x92> and
// /name=value. Plain functions over ANSI bytes; comparisons are exact and case-sensitive.
#pragma once

#include <string>

namespace kembro {

struct SaveRequest;

// The value of option `name` in `text`, or empty when it is absent or `name` is empty.
// When `text` holds both runs 0x91 0x91 and 0x92 0x92 anywhere, the quoted key is
// "/name=" + 0x91 0x91 and the terminator 0x92 0x92; otherwise the key is "/name=''" and the
// terminator "''". Without an occurrence of the quoted key, the plain key "/name=" is looked up
// instead and the value ends at the first blank. The first occurrence of the key wins, also
// inside another option's value; the value runs to the first terminator after the key, or to
// the end of the text. A value of at least two bytes that begins and ends with a double quote
// loses those two quotes. The result is always a piece of `text`.
std::string OptionValue(const std::string& text, const std::string& name);

// Fills `format`, `method`, `url`, `path` and `text` of `request` from the request text.
void ReadOptions(const std::string& requestText, SaveRequest& request);

}  // namespace kembro
