// Geocentric cartesian coordinates both ways and the datum shift: worked examples, the polar axis,
// spheres, the result codes and their order, and the datum table's layout.
#include "geobasics/GeoDatumTable.h"
#include "geobasics/GeoTestUtil.h"
#include "geobasics/Orv_geobasics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

using namespace orv;

// On the equator at longitude 0 the point lies on the X axis at distance a. At the pole Z equals
// the minor semi-axis. At longitude 90 with h = 100, Y is a + 100.
TEST(Cartesian, AxesOfTheGeocentricFrame) {
    double x = 0, y = 0, z = 0;
    GeoToCartesian(0, 0, 0, gelWGS84, x, y, z);
    EXPECT_EQ(x, 6378137);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    GeoToCartesian(90, 0, 0, gelWGS84, x, y, z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_EQ(y, 0);
    EXPECT_NEAR(z, 6356752.314245, 1e-6);
    GeoToCartesian(0, 90, 100, gelWGS84, x, y, z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_EQ(y, 6378237);
}

TEST(Cartesian, RoundTripsOnEllipsoidsAndSpheres) {
    // Spheres are included so that the equal-axes case of the inverse is covered. The latitudes
    // stop short of the poles, which have their own test.
    for (auto ellipsoid : {gelWGS84, gelAiry30, gelClrk80IGN, gelSphere, gelPopVisSphere}) {
        for (double lat : {-89.9, -45.0, 0.0, 12.5, 60.0, 89.99})
            for (double lon : {-179.9, -120.0, -30.0, 0.0, 120.0, 180.0})
                for (double h : {-400.0, 0.0, 8848.0, 20000.0}) {
                    SCOPED_TRACE(testing::Message() << GeoEllipsoidId[ellipsoid] << " " << lat
                                                    << " " << lon << " " << h);
                    double x = 0, y = 0, z = 0, backLat = 0, backLon = 0, backH = 0;
                    GeoToCartesian(lat, lon, h, ellipsoid, x, y, z);
                    CartesianToGeo(x, y, z, ellipsoid, backLat, backLon, backH);
                    EXPECT_NEAR(backLat, lat, 1e-10);
                    // Longitude comes back in (-180, 180], in the right half for X < 0.
                    EXPECT_NEAR(backLon, lon, 1e-10);
                    // Height gets a looser tolerance than the angles because it is in metres,
                    // several orders of magnitude larger.
                    EXPECT_NEAR(backH, h, 1e-4);
                }
    }
}

// X = Y = 0 would divide by zero in the closed formula; the pole is returned instead.
TEST(Cartesian, PolarAxis) {
    const double a = GeoEllipsoidData[gelWGS84].MajorAxis;
    // b is rebuilt from a and the eccentricity, so the expected heights match the formula's own
    // value to rounding.
    const double pole = a * std::sqrt(1 - GeoEllEccSquared(gelWGS84)); // the formula's b
    struct TCase {
        double X, Z, Lat, Height;
    };
    // The -0.0 case checks that a negative zero X still gives longitude 0. The centre of the earth
    // gives latitude 90 and height -b.
    const TCase cases[] = {
        {0, pole + 100, 90, 100},
        {-0.0, -(pole + 5), -90, 5},
        {0, 0, 90, -pole}, // the centre of the earth
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Z);
        // lon starts at 1 so the test sees it overwritten with 0.
        double lat = 0, lon = 1, h = 0;
        CartesianToGeo(c.X, 0, c.Z, gelWGS84, lat, lon, h);
        EXPECT_EQ(lat, c.Lat);
        EXPECT_EQ(lon, 0);
        EXPECT_NEAR(h, c.Height, 1e-6);
        EXPECT_TRUE(std::isfinite(h));
    }
    double lat = 0, lon = 1, h = 0;
    CartesianToGeo(0, 0, 6371000 + 50, gelSphere, lat, lon, h);
    EXPECT_EQ(lat, 90);
    // The expected height implies a radius of 6370997 for gelSphere.
    EXPECT_NEAR(h, 6371000 + 50 - 6370997, 1e-6);
}

TEST(Helmert, ResultCodesInOrderWithTheLastFailingCheckWinning) {
    struct TCase {
        int32_t Source;
        double Lat, Lon;
        int32_t Target, Code;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Datum numbers run 1..271, so 0 and 272 are invalid sources and 269 is the identity datum.
    // The checks run source, target, latitude, longitude, each overwriting the code. {0, 95, 0,
    // 300} fails all three earlier checks yet reports latitude, and adding longitude 200 reports
    // longitude.
    const TCase cases[] = {
        {269, 10, 10, 269, kHelmertOk},
        {269, 90, -180, 269, kHelmertOk}, // the bounds themselves are valid
        {269, -90, 180, 1, kHelmertOk},
        {0, 10, 10, 269, kHelmertInvalidSource},
        {272, 10, 10, 269, kHelmertInvalidSource},
        {1, 10, 10, 272, kHelmertInvalidTarget},
        {0, 10, 10, -1, kHelmertInvalidTarget},
        {269, 90.000001, 10, 269, kHelmertInvalidLatitude},
        {269, nan, 10, 269, kHelmertInvalidLatitude},
        {0, 95, 0, 300, kHelmertInvalidLatitude},
        {0, 95, 200, 300, kHelmertInvalidLongitude},
        {269, 0, -180.000001, 269, kHelmertInvalidLongitude},
        {269, 0, nan, 269, kHelmertInvalidLongitude},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Source << " " << c.Lat << " " << c.Lon << " " << c.Target);
        double lat = 0, lon = 0, h = 0;
        EXPECT_EQ(HelmertTransform(c.Source, c.Lat, c.Lon, 0, c.Target, lat, lon, h), c.Code);
    }
}

TEST(Helmert, InvalidDatumLeavesOutputsUntouchedButBadPositionsAreStillShifted) {
    // Outputs start at 1, 2, 3 so that any write to them shows. An invalid source, target or
    // latitude leaves all three as they were.
    double lat = 1, lon = 2, h = 3;
    EXPECT_EQ(HelmertTransform(272, 51.5, -0.12, 0, 269, lat, lon, h), kHelmertInvalidSource);
    // The most negative int32_t as target checks that the range test does not overflow.
    EXPECT_EQ(HelmertTransform(183, 51.5, -0.12, 0, -2147483647 - 1, lat, lon, h),
              kHelmertInvalidTarget);
    EXPECT_EQ(HelmertTransform(0, 95, 0, 0, 300, lat, lon, h), kHelmertInvalidLatitude);
    EXPECT_EQ(lat, 1);
    EXPECT_EQ(lon, 2);
    EXPECT_EQ(h, 3);
    // With valid datums an out-of-range longitude is reported and shifted all the same.
    EXPECT_EQ(HelmertTransform(269, 10, 190, 0, 269, lat, lon, h), kHelmertInvalidLongitude);
    EXPECT_NEAR(lat, 10, 1e-9);
    // Longitude 190 is still shifted, and it comes back normalised to 190 - 360 = -170.
    EXPECT_NEAR(lon, 190 - 360, 1e-9);
}

TEST(Helmert, WorkedShifts) {
    struct TCase {
        int32_t Source;
        double Lat, Lon;
        int32_t Target;
        double NewLat, NewLon, NewHeight;
    };
    const TCase cases[] = {
        {269, 47.3, 8.5, 269, 47.3, 8.5, 0},
        {183, 51.5, -0.12, 269, 51.500511, -0.121607, 46.10},
        {262, 35.68, 139.77, 269, 35.683267, 139.766780, 40.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        double lat = 0, lon = 0, h = 1;
        // Zero is the success code.
        EXPECT_EQ(HelmertTransform(c.Source, c.Lat, c.Lon, 0, c.Target, lat, lon, h), 0);
        EXPECT_NEAR(lat, c.NewLat, 5e-7);
        EXPECT_NEAR(lon, c.NewLon, 5e-7);
        // The identity shift from 269 to 269 must keep the height at exactly 0 within 1e-8. Real
        // shifts allow 5 mm.
        EXPECT_NEAR(h, c.NewHeight, c.Source == 269 ? 1e-8 : 0.005);
    }
}

// The reverse step applies the negated parameters instead of inverting the forward step, so a
// round trip through WGS 84 misses by second-order terms: about 12 mm for the -20 ppm of 183.
TEST(Helmert, ReverseStepIsOnlyApproximatelyTheInverse) {
    double lat = 0, lon = 0, h = 0, backLat = 0, backLon = 0, backH = 0;
    HelmertTransform(183, 51.5, -0.12, 0, 269, lat, lon, h);
    HelmertTransform(269, lat, lon, h, 183, backLat, backLon, backH);
    // The miss combines the ground distance with the height residual.
    const double miss = std::hypot(orvtest::GroundDistance(backLat, backLon, 51.5, -0.12), backH);
    EXPECT_GT(miss, 0.008);
    EXPECT_LT(miss, 0.016);
}

TEST(DatumTable, LayoutAndParameterClasses) {
    // The entry for datum number N is at index N - 1.
    static_assert(GeoDatumData.size() == 271);
    EXPECT_EQ(GeoDatumData[0].Name.str(), "ACCRA");
    EXPECT_EQ(GeoDatumData[0].Ellipsoid, gelWarOffice);
    EXPECT_EQ(GeoDatumData[215].Name.str(), "QORNOQ "); // trailing blanks are kept
    EXPECT_EQ(GeoDatumData[182].Region.str(), "GB - Great Britain");
    EXPECT_EQ(GeoDatumData[268].Name.str(), "WORLD GEODETIC SYSTEM 1984");
    EXPECT_EQ(GeoDatumData[270].Name.str(), "ZANDERIJ");

    struct TRow {
        int Number;
        double DX, DY, DZ, Scale, RotX, RotY, RotZ;
    };
    const TRow published[] = {
        {1, -199, 32, 322, 0, 0, 0, 0},
        {13, 565, 49.9, 465.8, 4.08, -0.409, 0.36, -1.869},
        {59, -87, -98, -121, 0, 0, 0, 0},
        {167, -8, 160, 176, 0, 0, 0, 0},
        {183, 446.448, -125.157, 542.06, -20.49, 0.15, 0.247, 0.8421},
        {217, 582, 105, 414, 8.3, 1.04, 0.35, -3.08},
        {262, -148, 507, 685, 0, 0, 0, 0},
        {268, 0, 0, 4.5, 0.219, 0, 0, 0.554},
        {269, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& r : published) {
        SCOPED_TRACE(r.Number);
        // Every listed row must match the table exactly, as the stored values are compared without
        // tolerance.
        const auto& d = GeoDatumData[static_cast<size_t>(r.Number - 1)];
        EXPECT_EQ(d.DX, r.DX);
        EXPECT_EQ(d.DY, r.DY);
        EXPECT_EQ(d.DZ, r.DZ);
        EXPECT_EQ(d.Scale, r.Scale);
        EXPECT_EQ(d.RotX, r.RotX);
        EXPECT_EQ(d.RotY, r.RotY);
        EXPECT_EQ(d.RotZ, r.RotZ);
    }

    // Exactly these datums scale or rotate; every other datum is a three-parameter shift. Exactly
    // the allZero numbers have no shift at all.
    const std::set<int> sevenParameter = {
        13,  23,  24,  31,  33,  37,  44,  45,  51,  52,  62,  66,  67,  68,  75,
        76,  77,  80,  83,  87,  92,  99,  101, 102, 108, 112, 119, 123, 124, 127,
        130, 132, 134, 143, 144, 145, 179, 181, 183, 207, 211, 212, 214, 215, 217,
        219, 235, 237, 238, 239, 250, 255, 257, 258, 259, 260, 261, 268};
    const std::set<int> allZero = {86, 91, 98, 111, 126, 133, 152, 154, 155, 157, 243, 269};
    for (int number = 1; number <= kGeoDatumCount; ++number) {
        SCOPED_TRACE(number);
        const auto& d = GeoDatumData[static_cast<size_t>(number - 1)];
        const bool rotatesOrScales = d.Scale != 0 || d.RotX != 0 || d.RotY != 0 || d.RotZ != 0;
        const bool zero = !rotatesOrScales && d.DX == 0 && d.DY == 0 && d.DZ == 0;
        EXPECT_EQ(rotatesOrScales, sevenParameter.count(number) == 1);
        EXPECT_EQ(zero, allZero.count(number) == 1);
        // Each datum's ellipsoid must have distinct semi-axes.
        EXPECT_NE(GeoEllipsoidData[d.Ellipsoid].MajorAxis, GeoEllipsoidData[d.Ellipsoid].MinorAxis)
            << "no datum lies on a sphere";
    }
}
