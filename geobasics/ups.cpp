// Universal Polar Stereographic: the ellipsoidal polar stereographic projection about the nearer
// pole, scaled by 0.994 at the pole and offset by 2000000 m in both axes.
//
// The forward direction is closed. The inverse starts from the spherical colatitude and refines it
// by Newton steps on f(chi) = 2 tan(chi/2) w(chi) - t; they converge quadratically, so six steps
// are more than enough and the loop usually stops after three or four, when a step falls below
// 0.1 sqrt(uc_MinDouble).
#include "geobasics/GeoBasicsInternal.h"
#include "kits/core/Orv_univconst.h"

#include <cmath>

namespace orv {

using namespace geobasics_internal;

namespace {

constexpr int kMaxNewtonSteps = 6;
const double kNewtonTolerance = 0.1 * std::sqrt(uc_MinDouble);

// The eccentricity figures of the projection for one ellipsoid.
struct TUPSConstants {
    double A;        // semi-major axis a
    double E2;       // e^2 = 1 - q^2 with q = b/a
    double E;        // e = sqrt(|1 - q^2|)
    double C;        // exp(e artanh e)
    double SqrtOmE2; // sqrt(1 - e^2)
};

TUPSConstants MakeUPSConstants(const TGeoEllipsoidAxes& Axes) {
    const double q = Axes.MinorAxis / Axes.MajorAxis;
    TUPSConstants k{};
    k.A = Axes.MajorAxis;
    k.E2 = 1.0 - q * q;
    k.E = std::sqrt(std::fabs(1.0 - q * q));
    k.C = std::exp(k.E * std::atanh(k.E));
    k.SqrtOmE2 = std::sqrt(1.0 - k.E2);
    return k;
}

inline const TUPSConstants& UPSConstants(TGeoEllipsoid Ellipsoid) {
    return PerEllipsoid<TUPSConstants, MakeUPSConstants>(Ellipsoid);
}

// exp(e artanh(e cos chi)): the ellipsoid's correction to the spherical stereographic radius.
inline double Conformal(const TUPSConstants& K, double CosChi) {
    return std::exp(K.E * std::atanh(K.E * CosChi));
}

} // namespace

void LatLongToUPS(double Latitude, double Longitude, TGeoEllipsoid Ellipsoid, double& X,
                  double& Y) {
    const TUPSConstants& k = UPSConstants(Ellipsoid);
    const double chi = DegToRad(Latitude < 0 ? Latitude + 90 : 90 - Latitude);
    const double w = Conformal(k, std::cos(chi));
    const double rho = k.A * kUPSScaleFactor * (2.0 * std::tan(chi / 2.0) * w) / (k.SqrtOmE2 * k.C);
    if (Longitude >= 180)
        Longitude = Longitude - 360;
    else if (Longitude < -180)
        Longitude = Longitude + 360;
    const double lambda = DegToRad(Longitude);
    X = Longitude == -180 ? 0.0 : rho * std::sin(lambda);
    Y = std::fabs(Longitude) == 90 ? 0.0 : rho * std::cos(lambda);
    if (Latitude >= 0)
        Y = -Y;
    X = X + kUPSFalseOrigin;
    Y = Y + kUPSFalseOrigin;
}

void UPSToLatLong(double X, double Y, bool Southern, TGeoEllipsoid Ellipsoid, double& Latitude,
                  double& Longitude) {
    const TUPSConstants& k = UPSConstants(Ellipsoid);
    const double x = X - kUPSFalseOrigin, y = Y - kUPSFalseOrigin;
    const double rho = std::hypot(x, y);
    const double t = rho * k.SqrtOmE2 * k.C / (k.A * kUPSScaleFactor);
    double chi = 2.0 * std::atan(t / 2.0);
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double c = std::cos(chi);
        const double w = Conformal(k, c);
        const double f = 2.0 * std::tan(chi / 2.0) * w - t;
        const double cosHalf = std::cos(chi / 2.0);
        const double fPrime = (1.0 - k.E2) * w / ((1.0 - k.E2 * c * c) * (cosHalf * cosHalf));
        const double delta = -f / fPrime;
        chi = chi + delta;
        if (std::fabs(delta) < kNewtonTolerance)
            break;
    }
    Latitude = 90 - RadToDeg(chi);
    if (Southern)
        Latitude = -Latitude;
    // The negations are subtractions from +0, so that x = 0 gives longitude +0, never -0.
    const double lambda =
        Southern ? 0.0 - std::atan2(0.0 - x, y) : 0.0 - std::atan2(0.0 - x, 0.0 - y);
    Longitude = RadToDeg(lambda);
}

} // namespace orv
