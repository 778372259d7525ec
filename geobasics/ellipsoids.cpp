// Derived parameters of reference ellipsoids, transcribed from their defining formulas.
#include "geobasics/GeoBasicsInternal.h"

#include <cmath>
#include <string>

namespace orv {

namespace geobasics_internal {
void RaiseInvalidEllipsoid(TGeoEllipsoid Ellipsoid) {
    throw EORVGeoBasicsError("invalid ellipsoid " + std::to_string(static_cast<int>(Ellipsoid)));
}
} // namespace geobasics_internal

using geobasics_internal::EllipsoidAxes;

double GeoEllEccSquared(TGeoEllipsoid Ellipsoid) {
    const auto& e = EllipsoidAxes(Ellipsoid);
    return 1.0 - (e.MinorAxis * e.MinorAxis) / (e.MajorAxis * e.MajorAxis);
}

// Accepts the axes in either order: the larger is taken as the major axis, so swapping the
// arguments gives the same result; for example 5 and 4 give 1 - 16/25 = 0.36.
double GeoEllEccSquared(double FirstAxis, double SecondAxis) {
    if (FirstAxis >= SecondAxis)
        return 1.0 - (SecondAxis * SecondAxis) / (FirstAxis * FirstAxis);
    return 1.0 - (FirstAxis * FirstAxis) / (SecondAxis * SecondAxis);
}

// 2f - f^2 equals 1 - (1 - f)^2. A reciprocal flattening of 0 stands for a sphere and gives 0
// instead of dividing by zero; for example 2 gives f = 0.5 and 1 - 0.25 = 0.75.
double GeoEllEccSquared(double RecipFlat) {
    if (RecipFlat == 0)
        return 0;
    const double f = 1.0 / RecipFlat;
    return 2.0 * f - f * f;
}

double RecipFlattening(TGeoEllipsoid Ellipsoid) {
    const auto& e = EllipsoidAxes(Ellipsoid);
    return RecipFlattening(e.MajorAxis, e.MinorAxis);
}

// Equal axes (a sphere) give 0 by the same convention. For example axes 4 and 2 give 1/(1 - 0.5) =
// 2.
double RecipFlattening(double MajorAxis, double MinorAxis) {
    if (MinorAxis == MajorAxis)
        return 0;
    return 1.0 / (1.0 - MinorAxis / MajorAxis);
}

// The negated range test also rejects NaN. 1 - sqrt(1 - e^2) is the flattening, so 0.75 gives 1/(1
// - 0.5) = 2.
double RecipFlattening(double EccSquared) {
    if (!(EccSquared >= 0 && EccSquared <= 1))
        throw EORVGeoBasicsError("invalid eccentricity");
    if (EccSquared == 0)
        return 0;
    return 1.0 / (1.0 - std::sqrt(1.0 - EccSquared));
}

// b = a(1 - f), with 0 meaning a sphere whose minor axis equals the major one.
double EllipsoidMinAxFlat(double MajorAxis, double RecipFlat) {
    if (RecipFlat < 0)
        throw EORVGeoBasicsError("invalid reciprocal flattening");
    if (RecipFlat == 0)
        return MajorAxis;
    return MajorAxis * (1.0 - 1.0 / RecipFlat);
}

// An eccentricity of 1 gives a minor axis of 0.
double EllipsoidMinAxEcc(double MajorAxis, double EccSquared) {
    if (!(EccSquared >= 0 && EccSquared <= 1))
        throw EORVGeoBasicsError("invalid eccentricity");
    return MajorAxis * std::sqrt(1.0 - EccSquared);
}

} // namespace orv
