// Geocentric cartesian coordinates: the direct conversion and a closed-form inverse.
//
// The inverse is the non-iterative formula through the parametric latitude mu; for points near the
// earth's surface it agrees with iterative solutions to well below a millimetre. Two cases that
// the formula leaves undefined are settled here: a sphere (reciprocal flattening 0) is taken as
// flattening 0, and a point on the polar axis (X = Y = 0, where the formula divides by p = 0) is
// given latitude +90 or -90 by the sign of Z, longitude 0 and its height above the pole.
#include "geobasics/GeoBasicsInternal.h"

#include <cmath>

namespace orv {

using namespace geobasics_internal;

void GeoToCartesian(double Latitude, double Longitude, double Height, TGeoEllipsoid Ellipsoid,
                    double& X, double& Y, double& Z) {
    const double a = EllipsoidAxes(Ellipsoid).MajorAxis;
    const double e2 = GeoEllEccSquared(Ellipsoid);
    const double phi = DegToRad(Latitude), lambda = DegToRad(Longitude);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double N = a / std::sqrt(1.0 - e2 * (sinPhi * sinPhi));
    X = (N + Height) * cosPhi * std::cos(lambda);
    Y = (N + Height) * cosPhi * std::sin(lambda);
    Z = (N * (1.0 - e2) + Height) * sinPhi;
}

void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid Ellipsoid, double& Latitude,
                    double& Longitude, double& Height) {
    const double a = EllipsoidAxes(Ellipsoid).MajorAxis;
    const double e2 = GeoEllEccSquared(Ellipsoid);
    const double rf = RecipFlattening(Ellipsoid);
    const double f = rf == 0 ? 0.0 : 1.0 / rf;
    const double p = std::sqrt(X * X + Y * Y);
    if (p == 0) {
        Latitude = Z < 0 ? -90.0 : 90.0;
        Longitude = 0;
        Height = std::fabs(Z) - a * std::sqrt(1.0 - e2);
        return;
    }
    const double r = std::sqrt(p * p + Z * Z);
    const double mu = std::atan(Z / p * ((1.0 - f) + e2 * a / r));
    const double lambda = std::atan2(Y, X);
    const double sinMu = std::sin(mu), cosMu = std::cos(mu);
    const double phi = std::atan((Z * (1.0 - f) + e2 * a * (sinMu * sinMu * sinMu)) /
                                 ((1.0 - f) * (p - e2 * a * (cosMu * cosMu * cosMu))));
    const double sinPhi = std::sin(phi);
    Height = p * std::cos(phi) + Z * sinPhi - a * std::sqrt(1.0 - e2 * (sinPhi * sinPhi));
    Latitude = RadToDeg(phi);
    Longitude = RadToDeg(lambda);
}

} // namespace orv
