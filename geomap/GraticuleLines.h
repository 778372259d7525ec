// Where graticule and UTM grid lines go: the spacing of a span and the values of the lines over
// it. Internal to the map unit.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// No direction of the graticule or grid draws more lines than this.
constexpr int32_t kMaxLinesPerDirection = 100000;

// The spacing factor f (a line every 1/f degrees) of a span: 1 / Distance when Distance > 0,
// otherwise the first power of ten at which |Span| reaches 1 (so never coarser than 1 degree).
// 0 when the span is 0 or not finite: nothing is drawn in that direction.
double GraticuleSpacingFactor(double Span, double Distance);

// The line values Trunc(Low * F) / F, then on in steps of Step, while below Limit. Empty when the
// first value or the step is not usable, the step is lost in rounding or the values would number
// more than kMaxLinesPerDirection.
std::vector<double> GridLineValues(double Low, double F, double Step, double Limit);

} // namespace orv
