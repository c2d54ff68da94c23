// The named character references of HTML 4 (its Latin-1, symbol and special sets) and &apos;.
#pragma once

#include <optional>
#include <string_view>

namespace kembro {

// The character of the reference `name` (without "&" and ";", case as written: "Auml" and
// "auml" differ); nothing for a name HTML 4 does not have.
std::optional<char32_t> NamedReference(std::string_view name);

// True for the names a page may write without the closing ";" ("&copy 2024", "&amp"): those
// of the Latin-1 set and quot, amp, lt and gt, as browsers read them.
bool TakesNoSemicolon(std::string_view name);

// The longest name of the references, in bytes.
inline constexpr size_t kLongestReferenceName = 8;

}  // namespace kembro
