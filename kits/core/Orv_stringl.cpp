// String list helpers of the base kit.
#include "kits/core/Orv_stringl.h"

#include <algorithm>
#include <cstdint>

namespace orv {

// Returns i + 1 so that 0 can mean no match; last is cut to the list's final entry, and a negative
// HighestIndex finds nothing.
int StringIx(std::string_view Text, std::span<const std::string_view> List, int HighestIndex) {
    const int last = std::min(HighestIndex, static_cast<int>(List.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (List[static_cast<size_t>(i)] == Text)
            return i + 1;
    return 0;
}

int StringIx(std::string_view Text, std::span<const std::string> List, int HighestIndex) {
    const int last = std::min(HighestIndex, static_cast<int>(List.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (List[static_cast<size_t>(i)] == Text)
            return i + 1;
    return 0;
}

std::string ReduceStringToFN83CompliantChars(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size();) {
        // Bytes are taken unsigned, so UTF-8 bytes above 0x7F never fall into the ASCII ranges.
        const auto c = static_cast<uint8_t>(Text[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += '_';
        // A multi-byte UTF-8 character becomes one "_": skip its continuation bytes.
        ++i;
        // Only a lead byte (0xC0 and above) swallows following continuation bytes: 'é' as C3 A9
        // gives one '_', while a stray continuation byte gives its own '_'.
        if (c >= 0xC0)
            while (i < Text.size() && (static_cast<uint8_t>(Text[i]) & 0xC0) == 0x80)
                ++i;
    }
    return out;
}

} // namespace orv
