// Base kit: string list helpers.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orv {

// The 1-based position of the first entry of List[0..HighestIndex] equal to Text (exact
// comparison), 0 when there is none. Entries beyond the list's end are not read.
int StringIx(std::string_view Text, std::span<const std::string> List, int HighestIndex);
int StringIx(std::string_view Text, std::span<const std::string_view> List, int HighestIndex);

// A text usable as a file name on any system: ASCII letters, digits, ".", "_" and "-" are kept,
// every other character (each UTF-8 character counts once) becomes "_".
std::string ReduceStringToFN83CompliantChars(std::string_view Text);

} // namespace orv
