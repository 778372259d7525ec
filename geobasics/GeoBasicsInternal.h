// Helpers shared by the geodesy sources of Orv_geobasics: checked access to the ellipsoid catalogue
// and the angle conversions. Not installed.
#pragma once

#include "geobasics/Orv_geobasics.h"

#include <array>
#include <cstddef>
#include <numbers>

namespace orv::geobasics_internal {

// Raises EORVGeoBasicsError "invalid ellipsoid N" for a value outside the enumeration.
[[noreturn]] void RaiseInvalidEllipsoid(TGeoEllipsoid Ellipsoid);

// The ordinal of Ellipsoid as an index into the catalogue, checked.
inline std::size_t EllipsoidIndex(TGeoEllipsoid Ellipsoid) {
    if (static_cast<unsigned>(Ellipsoid) >= static_cast<unsigned>(kGeoEllipsoidCount))
        RaiseInvalidEllipsoid(Ellipsoid);
    return Ellipsoid;
}

// The catalogue axes of Ellipsoid; never reads outside the catalogue.
inline const TGeoEllipsoidAxes& EllipsoidAxes(TGeoEllipsoid Ellipsoid) {
    return GeoEllipsoidData[EllipsoidIndex(Ellipsoid)];
}

// Figures that depend on an ellipsoid's axes alone, made by Make for the whole catalogue once, on
// first use, and shared by all later calls.
template <typename T, T (*Make)(const TGeoEllipsoidAxes&)>
[[gnu::always_inline]] inline const T& PerEllipsoid(TGeoEllipsoid Ellipsoid) {
    static const std::array<T, kGeoEllipsoidCount> table = [] {
        std::array<T, kGeoEllipsoidCount> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = Make(GeoEllipsoidData[i]);
        return t;
    }();
    return table[EllipsoidIndex(Ellipsoid)];
}

// Every conversion between degrees and radians goes through these two, so that a longitude and a
// central meridian given by the same number of degrees become the same radians (the difference of
// the two is then exactly 0).
inline double DegToRad(double Degrees) {
    return Degrees / 180.0 * std::numbers::pi;
}
inline double RadToDeg(double Radians) {
    return Radians * 180.0 / std::numbers::pi;
}

} // namespace orv::geobasics_internal
