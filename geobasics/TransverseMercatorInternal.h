// The Transverse Mercator series as inline functions over per-ellipsoid constants, shared by the
// Transverse Mercator and UTM sources so that a UTM conversion runs without calls between them.
// Not installed; see transverse_mercator.cpp for how the evaluation relates to the written series.
#pragma once

#include "geobasics/GeoBasicsInternal.h"

#include <cmath>

namespace orv::geobasics_internal {

// The constants of the series for one ellipsoid.
struct TTMSeries {
    double A2;        // a^2
    double B;         // b
    double EpSquared; // second eccentricity squared e'^2 = (a^2 - b^2)/b^2
    double Alpha;     // (a + b)/2 (1 + n^2/4 + n^4/64)
    // Meridian arc: coefficients of sin 2p, sin 4p, sin 6p, sin 8p.
    double Beta, Gamma, Delta, Epsilon;
    // Footpoint latitude: coefficients of sin 2y', sin 4y', sin 6y', sin 8y'.
    double BetaF, GammaF, DeltaF, EpsilonF;
};

TTMSeries MakeTMSeries(const TGeoEllipsoidAxes& Axes);

[[gnu::always_inline]] inline const TTMSeries& TMSeries(TGeoEllipsoid Ellipsoid) {
    return PerEllipsoid<TTMSeries, MakeTMSeries>(Ellipsoid);
}

// sin 2p, sin 4p, sin 6p and sin 8p from S = sin p and C = cos p by the double- and sum-angle
// identities.
struct TMultipleAngleSines {
    double S2, S4, S6, S8;
};

inline TMultipleAngleSines MultipleAngleSines(double S, double C) {
    const double s2 = 2.0 * S * C, c2 = (C - S) * (C + S);
    const double s4 = 2.0 * s2 * c2, c4 = (c2 - s2) * (c2 + s2);
    return {s2, s4, s4 * c2 + c4 * s2, 2.0 * s4 * c4};
}

// P + K1 sin 2P + K2 sin 4P + K3 sin 6P + K4 sin 8P, summed in that order.
inline double SineSeries(double P, const TMultipleAngleSines& M, double K1, double K2, double K3,
                         double K4) {
    return P + K1 * M.S2 + K2 * M.S4 + K3 * M.S6 + K4 * M.S8;
}

// Meridian arc from the equator to latitude Phi (radians) in metres, given its sine and cosine.
inline double MeridianArc(const TTMSeries& S, double Phi, double SinPhi, double CosPhi) {
    return S.Alpha *
           SineSeries(Phi, MultipleAngleSines(SinPhi, CosPhi), S.Beta, S.Gamma, S.Delta, S.Epsilon);
}

// The latitude (radians) whose meridian arc is Y metres, by the inverse series.
inline double FootpointLatitude(const TTMSeries& S, double Y) {
    const double yp = Y / S.Alpha;
    return SineSeries(yp, MultipleAngleSines(std::sin(yp), std::cos(yp)), S.BetaF, S.GammaF,
                      S.DeltaF, S.EpsilonF);
}

inline constexpr double k1_6 = 1.0 / 6.0, k1_24 = 1.0 / 24.0, k1_120 = 1.0 / 120.0,
                        k1_720 = 1.0 / 720.0, k1_5040 = 1.0 / 5040.0, k1_40320 = 1.0 / 40320.0;

// Forward series: X and Y in metres of latitude Phi at longitude difference L (radians).
[[gnu::always_inline]] inline void TMForward(const TTMSeries& S, double Phi, double L, double& X,
                                             double& Y) {
    const double sinPhi = std::sin(Phi), c = std::cos(Phi);
    const double eta2 = S.EpSquared * (c * c);
    const double N = S.A2 / (S.B * std::sqrt(1.0 + eta2));
    const double t = sinPhi / c;
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2, eta4 = eta2 * eta2;
    const double cl = c * L;
    const double u = cl * cl;

    const double x3 = (1.0 - t2 + eta2) * k1_6;
    const double x5 = (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) * k1_120;
    const double x7 = (61.0 - 479.0 * t2 + 179.0 * t4 - t6) * k1_5040;
    X = N * cl * (1.0 + u * (x3 + u * (x5 + u * x7)));

    const double y4 = (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) * k1_24;
    const double y6 = (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) * k1_720;
    const double y8 = (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) * k1_40320;
    Y = MeridianArc(S, Phi, sinPhi, c) + N * t * u * (0.5 + u * (y4 + u * (y6 + u * y8)));
}

// Inverse series: latitude and longitude difference (radians) of the plane point X, Y (metres).
[[gnu::always_inline]] inline void TMInverse(const TTMSeries& S, double X, double Y, double& Phi,
                                             double& L) {
    const double phif = FootpointLatitude(S, Y);
    const double sf = std::sin(phif), cf = std::cos(phif);
    const double eta2 = S.EpSquared * (cf * cf);
    const double Nf = S.A2 / (S.B * std::sqrt(1.0 + eta2));
    const double tf = sf / cf;
    const double t2 = tf * tf, t4 = t2 * t2, t6 = t4 * t2, eta4 = eta2 * eta2;
    const double d = X / Nf; // x in units of the footpoint's transverse radius of curvature
    const double v = d * d;

    const double p2 = (-1.0 - eta2) * 0.5;
    const double p4 =
        (5.0 + 3.0 * t2 + 6.0 * eta2 - 6.0 * t2 * eta2 - 3.0 * eta4 - 9.0 * t2 * eta4) * k1_24;
    const double p6 = (-61.0 - 90.0 * t2 - 45.0 * t4 - 107.0 * eta2 + 162.0 * t2 * eta2) * k1_720;
    const double p8 = (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6) * k1_40320;
    Phi = phif + tf * v * (p2 + v * (p4 + v * (p6 + v * p8)));

    const double l3 = (-1.0 - 2.0 * t2 - eta2) * k1_6;
    const double l5 = (5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta2 + 8.0 * t2 * eta2) * k1_120;
    const double l7 = (-61.0 - 662.0 * t2 - 1320.0 * t4 - 720.0 * t6) * k1_5040;
    L = d / cf * (1.0 + v * (l3 + v * (l5 + v * l7)));
}

} // namespace orv::geobasics_internal
