// Transverse Mercator about an arbitrary central meridian: the meridian arc, the footpoint latitude
// and the forward and inverse series in the third flattening n = (a - b)/(a + b).
//
// Every coefficient is the one of the classic series (see the unit header); the evaluation differs
// from a literal one in three ways, all for speed and all confined to the last bits of the result:
//  - the constants that depend on the ellipsoid alone (n and its powers, the arc and footpoint
//    coefficients, e'^2, a^2) are computed once per ellipsoid;
//  - sin 2p, sin 4p, sin 6p and sin 8p come from sin p and cos p by the double- and sum-angle
//    identities instead of four further calls;
//  - the polynomials in the longitude difference (forward) and in x (inverse) are evaluated by
//    Horner's rule in their square, with the divisions by 6, 24, ... 40320 taken as products.
// Within a UTM zone the results agree with a literal evaluation to a nanometre, or to the last bit
// of the coordinate where that is coarser. At the poles (cos p = 0) the series are undefined.
// The series themselves are inline in TransverseMercatorInternal.h, shared with the UTM functions.
#include "geobasics/TransverseMercatorInternal.h"

namespace orv {

using namespace geobasics_internal;

TTMSeries geobasics_internal::MakeTMSeries(const TGeoEllipsoidAxes& Axes) {
    const double a = Axes.MajorAxis, b = Axes.MinorAxis;
    const double n = (a - b) / (a + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    TTMSeries s{};
    s.A2 = a * a;
    s.B = b;
    s.EpSquared = (a * a - b * b) / (b * b);
    s.Alpha = (a + b) / 2.0 * (1.0 + n2 / 4.0 + n4 / 64.0);
    s.Beta = -3.0 * n / 2.0 + 9.0 * n3 / 16.0 - 3.0 * n5 / 32.0;
    s.Gamma = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
    s.Delta = -35.0 * n3 / 48.0 + 105.0 * n5 / 256.0;
    s.Epsilon = 315.0 * n4 / 512.0;
    s.BetaF = 3.0 * n / 2.0 - 27.0 * n3 / 32.0 + 269.0 * n5 / 512.0;
    s.GammaF = 21.0 * n2 / 16.0 - 55.0 * n4 / 32.0;
    s.DeltaF = 151.0 * n3 / 96.0 - 417.0 * n5 / 128.0;
    s.EpsilonF = 1097.0 * n4 / 512.0;
    return s;
}

double ArcLengthOfMeridian(double Latitude, TGeoEllipsoid Ellipsoid) {
    return MeridianArc(TMSeries(Ellipsoid), Latitude, std::sin(Latitude), std::cos(Latitude));
}

void LatLongToTM(double Latitude, double Longitude, double CentralMeridian, TGeoEllipsoid Ellipsoid,
                 double& X, double& Y) {
    TMForward(TMSeries(Ellipsoid), Latitude, Longitude - CentralMeridian, X, Y);
}

void TMToLatLong(double X, double Y, double CentralMeridian, TGeoEllipsoid Ellipsoid,
                 double& Latitude, double& Longitude) {
    double l = 0;
    TMInverse(TMSeries(Ellipsoid), X, Y, Latitude, l);
    Longitude = CentralMeridian + l;
}

} // namespace orv
