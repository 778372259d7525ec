// Universal Polar Stereographic: worked examples both ways, the exact special cases at the pole and
// on the axes, longitude reduction, the hemisphere of latitude 0, and the spherical case.
#include "geobasics/Orv_geobasics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace orv;

TEST(UPS, ExamplesBothWays) {
    struct TCase {
        double Lat, Lon, X, Y;
    };
    const TCase cases[] = {
        {85, 30, 2277728.696, 1518959.788},
        {-85, 30, 2277728.696, 2481040.212},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lat);
        double x = 0, y = 0;
        LatLongToUPS(c.Lat, c.Lon, gelWGS84, x, y);
        EXPECT_NEAR(x, c.X, 0.0005);
        EXPECT_NEAR(y, c.Y, 0.0005);
        double lat = 0, lon = 0;
        UPSToLatLong(x, y, c.Lat < 0, gelWGS84, lat, lon);
        EXPECT_NEAR(lat, c.Lat, 1e-9);
        EXPECT_NEAR(lon, c.Lon, 1e-9);
    }
}

TEST(UPS, RoundTripsInEveryQuadrant) {
    for (double lat : {60.0, 80.5, 89.99, -60.0, -84.5, -89.99})
        for (double lon : {-179.5, -135.0, -45.0, 0.0, 10.0, 90.5, 179.9}) {
            SCOPED_TRACE(testing::Message() << lat << " " << lon);
            double x = 0, y = 0, backLat = 0, backLon = 0;
            LatLongToUPS(lat, lon, gelWGS84, x, y);
            UPSToLatLong(x, y, lat < 0, gelWGS84, backLat, backLon);
            EXPECT_NEAR(backLat, lat, 1e-9);
            EXPECT_NEAR(backLon, lon, 1e-9);
        }
}

TEST(UPS, ExactValuesAtThePoleAndOnTheAxes) {
    double x = 0, y = 0;
    LatLongToUPS(90, 47, gelWGS84, x, y);
    EXPECT_EQ(x, 2000000);
    EXPECT_EQ(y, 2000000);
    double lat = 0, lon = 1;
    UPSToLatLong(2000000, 2000000, false, gelWGS84, lat, lon);
    EXPECT_EQ(lat, 90);
    EXPECT_EQ(lon, 0);
    EXPECT_FALSE(std::signbit(lon)); // +0, never -0
    UPSToLatLong(2000000, 2000000, true, gelWGS84, lat, lon);
    EXPECT_EQ(lat, -90);
    EXPECT_FALSE(std::signbit(lon));

    // Longitude 180 is taken as -180, which lies exactly on the Y axis.
    LatLongToUPS(85, 180, gelWGS84, x, y);
    EXPECT_EQ(x, 2000000);
    EXPECT_GT(y, 2000000);
    for (double lon90 : {90.0, -90.0}) {
        LatLongToUPS(85, lon90, gelWGS84, x, y);
        EXPECT_EQ(y, 2000000);
        // rho of latitude 85, from the worked example at longitude 30
        EXPECT_NEAR(std::fabs(x - 2000000),
                    (2000000 - 1518959.788) / std::cos(std::numbers::pi / 6), 0.001);
    }
    // Straight below the pole in the grid, x = 0 reads back as longitude +0.
    LatLongToUPS(85, 0, gelWGS84, x, y);
    EXPECT_EQ(x, 2000000);
    UPSToLatLong(x, y, false, gelWGS84, lat, lon);
    EXPECT_EQ(lon, 0);
    EXPECT_FALSE(std::signbit(lon));
}

TEST(UPS, LongitudeIsReducedOnceAndLatitudeZeroIsNorthern) {
    // 540 becomes 180 after one reduction and is not reduced again, so it misses the exact case of
    // -180: X is rho sin(pi), a few nanometres off the axis at latitude 0 (rho near 12700 km).
    double x180 = 0, y180 = 0, x540 = 0, y540 = 0, xm540 = 0, ym540 = 0;
    LatLongToUPS(0, 540, gelWGS84, x540, y540);
    LatLongToUPS(0, 180, gelWGS84, x180, y180);
    EXPECT_EQ(x180, 2000000);
    EXPECT_NE(x540, 2000000);
    EXPECT_NEAR(x540, 2000000, 1e-8);
    EXPECT_EQ(y540, y180);
    // -540 becomes -180 after one raise by 360.
    LatLongToUPS(0, -540, gelWGS84, xm540, ym540);
    EXPECT_EQ(xm540, 2000000);
    EXPECT_EQ(ym540, y180);
    // 450 becomes 90, exactly on the X axis.
    double x450 = 0, y450 = 0;
    LatLongToUPS(80, 450, gelWGS84, x450, y450);
    EXPECT_EQ(y450, 2000000);

    double xNorth = 0, yNorth = 0, xSouth = 0, ySouth = 0;
    LatLongToUPS(0, 0, gelWGS84, xNorth, yNorth);
    LatLongToUPS(-1e-12, 0, gelWGS84, xSouth, ySouth);
    EXPECT_LT(yNorth, 2000000); // the northern Y is negated
    EXPECT_GT(ySouth, 2000000);
    EXPECT_NEAR(yNorth - 2000000, -(ySouth - 2000000), 1e-3);
}

TEST(UPS, SphereUsesTheSphericalFormula) {
    const double a = GeoEllipsoidData[gelSphere].MajorAxis;
    for (double lat : {60.0, 75.0, 89.0}) {
        SCOPED_TRACE(lat);
        const double chi = (90 - lat) / 180 * std::numbers::pi;
        double x = 0, y = 0;
        LatLongToUPS(lat, 0, gelSphere, x, y);
        EXPECT_NEAR(2000000 - y, 2 * a * 0.994 * std::tan(chi / 2), 1e-6);
        double backLat = 0, backLon = 0;
        UPSToLatLong(x, y, false, gelSphere, backLat, backLon);
        EXPECT_NEAR(backLat, lat, 1e-10);
    }
}
