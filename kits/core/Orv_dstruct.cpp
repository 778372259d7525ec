// TBitFld.
#include "kits/core/Orv_dstruct.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace orv {

void TBitFld::SetSize(int32_t N) {
    FSize = N < 0 ? 0 : N;
    // (N + 63) / 64 words hold N bits: N = 64 needs 1 word, N = 65 needs 2.
    FWords.assign((static_cast<std::size_t>(FSize) + 63) / 64, 0);
}

void TBitFld::Clear() { std::fill(FWords.begin(), FWords.end(), 0); }

void TBitFld::SetBit(int32_t i, bool Value) {
    if (i < 1 || i > FSize)
        return;
    // Bit i is at position (i - 1) % 64 of word (i - 1) / 64; i = 65 is bit 0 of word 1.
    const auto bit = static_cast<std::size_t>(i - 1);
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if (Value)
        FWords[bit / 64] |= mask;
    else
        FWords[bit / 64] &= ~mask;
}

bool TBitFld::GetBit(int32_t i) const {
    if (i < 1 || i > FSize)
        return false;
    const auto bit = static_cast<std::size_t>(i - 1);
    return (FWords[bit / 64] >> (bit % 64)) & 1U;
}

int32_t TBitFld::CountSet() const {
    int32_t n = 0;
    // Bits past FSize are never set because SetBit rejects their indices, so the total counts only
    // bits 1..N.
    for (uint64_t w : FWords)
        n += std::popcount(w);
    return n;
}

} // namespace orv
