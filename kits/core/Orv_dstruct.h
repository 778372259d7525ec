// Base kit: TBitFld, a set of bits numbered 1..N.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// After SetSize(N) bits 1..N are addressable and all clear. Reading a bit outside 1..N gives
// false and setting one does nothing, so a wrong index never touches memory outside the set.
class TBitFld {
public:
    TBitFld() = default;
    // Resizes to N bits (N < 0 counts as 0) and clears them all.
    void SetSize(int32_t N);
    int32_t Size() const { return FSize; }
    // Clears every bit.
    void Clear();
    void SetBit(int32_t i, bool Value);
    bool GetBit(int32_t i) const;
    // Number of set bits.
    int32_t CountSet() const;

private:
    std::vector<uint64_t> FWords;
    int32_t FSize = 0;
};

} // namespace orv
