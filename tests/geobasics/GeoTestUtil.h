// Helpers shared by the geodesy tests: the message of a raised error and distances on the ground.
#pragma once

#include "geobasics/Orv_geobasics.h"

#include <cmath>
#include <numbers>
#include <string>

namespace orvtest {

// The message of the EORVGeoBasicsError that F raises, or "(nothing raised)".
template <typename F> std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const orv::EORVGeoBasicsError& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

// Metres on the WGS 84 equator per degree.
constexpr double kMetresPerDegree = 6378137.0 * std::numbers::pi / 180.0;

// Ground distance in metres (flat approximation, fine at these small separations) between two
// positions in degrees.
inline double GroundDistance(double Lat1, double Lon1, double Lat2, double Lon2) {
    const double dNorth = (Lat1 - Lat2) * kMetresPerDegree;
    const double dEast = (Lon1 - Lon2) * kMetresPerDegree * std::cos(Lat1 * std::numbers::pi / 180);
    return std::hypot(dNorth, dEast);
}

} // namespace orvtest
