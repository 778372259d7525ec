// Base kit: universal numeric constants.
#pragma once

#include <limits>

namespace orv {

// Largest finite double.
constexpr double uc_MaxDouble = std::numeric_limits<double>::max();
// Smallest positive normal double (2.2250738585072014e-308).
constexpr double uc_MinDouble = std::numeric_limits<double>::min();

} // namespace orv
