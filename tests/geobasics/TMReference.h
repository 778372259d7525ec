// A plain transcription of the Transverse Mercator series, term by term in the written order with
// one sine per multiple angle and no constant computed ahead: the reference that the library's
// faster evaluation is held to in the tests and measured against in the benchmarks.
#pragma once

#include "geobasics/Orv_geobasics.h"

#include <cmath>
#include <numbers>

namespace orvtest::tmref {

// x to the integer power K by repeated multiplication.
inline double Pow(double X, int K) {
    // Multiplies X by itself K-1 times, so Pow(x, 3) = x*x*x; the calls here use K from 2 to 8.
    double r = X;
    for (int i = 1; i < K; ++i)
        r *= X;
    return r;
}

// Holds the semi-axes of ellipsoid E; n, Alpha and e'^2 are recomputed from them on every call.
struct TAxes {
    double a, b;
    explicit TAxes(orv::TGeoEllipsoid E)
        : a(orv::GeoEllipsoidData[E].MajorAxis), b(orv::GeoEllipsoidData[E].MinorAxis) {}
    // Third flattening n = (a-b)/(a+b), the small parameter of every series below; it is 0 on a
    // sphere.
    double n() const { return (a - b) / (a + b); }
    // Mean semi-axis (a+b)/2 scaled by 1 + n^2/4 + n^4/64, the factor that turns the series in Phi
    // into metres.
    double Alpha() const { return (a + b) / 2 * (1 + Pow(n(), 2) / 4 + Pow(n(), 4) / 64); }
    // Second eccentricity squared, (a^2-b^2)/b^2.
    double EpSquared() const { return (a * a - b * b) / (b * b); }
};

// Meridian arc length from the equator to latitude Phi in radians, in the ellipsoid's length unit.
// Phi = 0 gives 0 because every sine term vanishes.
inline double ArcLengthOfMeridian(double Phi, orv::TGeoEllipsoid E) {
    const TAxes el(E);
    const double n = el.n();
    const double beta = -3 * n / 2 + 9 * Pow(n, 3) / 16 - 3 * Pow(n, 5) / 32;
    const double gamma = 15 * Pow(n, 2) / 16 - 15 * Pow(n, 4) / 32;
    const double delta = -35 * Pow(n, 3) / 48 + 105 * Pow(n, 5) / 256;
    const double epsilon = 315 * Pow(n, 4) / 512;
    return el.Alpha() * (Phi + beta * std::sin(2 * Phi) + gamma * std::sin(4 * Phi) +
                         delta * std::sin(6 * Phi) + epsilon * std::sin(8 * Phi));
}

// Inverse series of ArcLengthOfMeridian: from a northing Y it gives the latitude whose meridian
// arc is about Y, the footpoint that TMToLatLong expands around.
inline double FootpointLatitude(double Y, orv::TGeoEllipsoid E) {
    const TAxes el(E);
    const double n = el.n();
    const double y = Y / el.Alpha();
    const double beta = 3 * n / 2 - 27 * Pow(n, 3) / 32 + 269 * Pow(n, 5) / 512;
    const double gamma = 21 * Pow(n, 2) / 16 - 55 * Pow(n, 4) / 32;
    const double delta = 151 * Pow(n, 3) / 96 - 417 * Pow(n, 5) / 128;
    const double epsilon = 1097 * Pow(n, 4) / 512;
    return y + beta * std::sin(2 * y) + gamma * std::sin(4 * y) + delta * std::sin(6 * y) +
           epsilon * std::sin(8 * y);
}

inline void LatLongToTM(double Phi, double Lambda, double Lambda0, orv::TGeoEllipsoid E, double& X,
                        double& Y) {
    const TAxes el(E);
    // eta^2 = e'^2 cos^2 Phi, and N = a^2 / (b sqrt(1 + eta^2)) is the prime-vertical radius of
    // curvature.
    const double eta2 = el.EpSquared() * Pow(std::cos(Phi), 2);
    const double N = el.a * el.a / (el.b * std::sqrt(1 + eta2));
    // l is the longitude from the central meridian in radians. X takes odd powers of l and Y even
    // ones, so on the central meridian X = 0 and Y is the meridian arc.
    const double t = std::tan(Phi), l = Lambda - Lambda0, c = std::cos(Phi);
    const double t2 = Pow(t, 2), t4 = Pow(t, 4), t6 = Pow(t, 6);
    X = N * c * l + N / 6 * Pow(c, 3) * (1 - t2 + eta2) * Pow(l, 3) +
        N / 120 * Pow(c, 5) * (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2) * Pow(l, 5) +
        N / 5040 * Pow(c, 7) * (61 - 479 * t2 + 179 * t4 - t6) * Pow(l, 7);
    Y = tmref::ArcLengthOfMeridian(Phi, E) + t / 2 * N * Pow(c, 2) * Pow(l, 2) +
        t / 24 * N * Pow(c, 4) * (5 - t2 + 9 * eta2 + 4 * Pow(eta2, 2)) * Pow(l, 4) +
        t / 720 * N * Pow(c, 6) * (61 - 58 * t2 + t4 + 270 * eta2 - 330 * t2 * eta2) * Pow(l, 6) +
        t / 40320 * N * Pow(c, 8) * (1385 - 3111 * t2 + 543 * t4 - t6) * Pow(l, 8);
}

inline void TMToLatLong(double X, double Y, double Lambda0, orv::TGeoEllipsoid E, double& Phi,
                        double& Lambda) {
    const TAxes el(E);
    // The footpoint latitude is where X = 0; the Phi and Lambda series then correct it in powers
    // of X.
    const double phif = tmref::FootpointLatitude(Y, E);
    const double cf = std::cos(phif);
    const double eta2 = el.EpSquared() * Pow(cf, 2);
    const double Nf = el.a * el.a / (el.b * std::sqrt(1 + eta2));
    const double tf = std::tan(phif);
    const double t2 = Pow(tf, 2), t4 = Pow(tf, 4), t6 = Pow(tf, 6), eta4 = Pow(eta2, 2);
    Phi = phif + tf / (2 * Pow(Nf, 2)) * (-1 - eta2) * Pow(X, 2) +
          tf / (24 * Pow(Nf, 4)) *
              (5 + 3 * t2 + 6 * eta2 - 6 * t2 * eta2 - 3 * eta4 - 9 * t2 * eta4) * Pow(X, 4) +
          tf / (720 * Pow(Nf, 6)) * (-61 - 90 * t2 - 45 * t4 - 107 * eta2 + 162 * t2 * eta2) *
              Pow(X, 6) +
          tf / (40320 * Pow(Nf, 8)) * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) * Pow(X, 8);
    // Lambda starts at Lambda0, so X = 0 returns the central meridian exactly.
    Lambda =
        Lambda0 + X / (Nf * cf) + (-1 - 2 * t2 - eta2) * Pow(X, 3) / (6 * Pow(Nf, 3) * cf) +
        (5 + 28 * t2 + 24 * t4 + 6 * eta2 + 8 * t2 * eta2) * Pow(X, 5) / (120 * Pow(Nf, 5) * cf) +
        (-61 - 662 * t2 - 1320 * t4 - 720 * t6) * Pow(X, 7) / (5040 * Pow(Nf, 7) * cf);
}

inline double Radians(double Degrees) {
    return Degrees / 180 * std::numbers::pi;
}
inline double Degrees(double Radians) {
    return Radians * 180 / std::numbers::pi;
}

// UTM on top of the transcription, with the zone taken from the library.
inline void LatLongToUTM(double Lat, double Lon, orv::TGeoEllipsoid E, int32_t& Zone,
                         double& Easting, double& Northing) {
    char band = ' ';
    orv::GeoToUTMZone(Lat, Lon, Zone, band);
    // Central meridian of the zone: zone 31 gives 6*31 - 183 = 3 degrees. A zone outside 1..60
    // falls back to meridian 0.
    const double lambda0 = Zone >= 1 && Zone <= 60 ? Radians(6.0 * Zone - 183.0) : 0.0;
    double x = 0, y = 0;
    tmref::LatLongToTM(Radians(Lat), Radians(Lon), lambda0, E, x, y);
    // Scale factor 0.9996 on the central meridian and a false easting of 500000 m.
    Easting = 0.9996 * x + 500000;
    Northing = 0.9996 * y;
    // A negative northing, south of the equator, gets the 10000000 m false northing.
    if (Northing < 0)
        Northing = Northing + 10000000;
}

inline void UTMToLatLong(double Easting, double Northing, int32_t Zone, bool Southern,
                         orv::TGeoEllipsoid E, double& Lat, double& Lon) {
    const double x = (Easting - 500000) / 0.9996;
    // The caller's Southern flag decides whether the false northing is removed, since the northing
    // alone cannot show the hemisphere.
    const double y = Southern ? (Northing - 10000000) / 0.9996 : Northing / 0.9996;
    const double lambda0 = Zone >= 1 && Zone <= 60 ? Radians(6.0 * Zone - 183.0) : 0.0;
    double phi = 0, lambda = 0;
    tmref::TMToLatLong(x, y, lambda0, E, phi, lambda);
    Lat = Degrees(phi);
    Lon = Degrees(lambda);
}

} // namespace orvtest::tmref
