// Integer results of view arithmetic that saturate instead of overflowing: TopLeft may lie
// anywhere in the int32 range, so sums and scaled coordinates of the view can leave it.
#pragma once

#include "platform/sysutils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orv {

constexpr int32_t SaturateToInt32(int64_t Value) {
    return static_cast<int32_t>(std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Round (halves to even) into the int32 range; values beyond it give its ends, NaN gives 0.
inline int32_t RoundSaturated(double Value) {
    if (std::isnan(Value))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return Round(std::clamp(Value, lo, hi));
}

} // namespace orv
