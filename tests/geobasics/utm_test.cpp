// UTM zones and bands, the UTM grid and the Transverse Mercator series: boundaries, exceptions,
// the hemisphere rule, worked examples, and the fast evaluation against a plain transcription.
#include "geobasics/GeoTestUtil.h"
#include "geobasics/Orv_geobasics.h"
#include "geobasics/TMReference.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>

using namespace orv;
using orvtest::MessageOf;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
double Radians(double Degrees) {
    return Degrees / 180 * std::numbers::pi;
}
} // namespace

TEST(UTMZones, BoundariesAndExceptions) {
    struct TCase {
        double Lat, Lon;
        int32_t Zone;
        char Band;
    };
    const TCase cases[] = {
        {-80, 0, 31, 'C'},
        {-80.0001, 0, 0, ' '},
        {84, 0, 31, 'X'},
        {84.0001, 0, 0, ' '},
        {-8.0001, 0, 31, 'L'},
        {-8, 0, 31, 'M'},
        {-1e-9, 0, 31, 'M'},
        {0, 0, 31, 'N'},
        {71.999, 20, 34, 'W'},
        {72, 20, 33, 'X'},
        {0, 180, 0, ' '},
        {0, -180, 1, 'N'},
        {0, 179.999, 60, 'N'},
        {0, -180.0001, 0, ' '},
        {0, -174, 2, 'N'},
        {0, -174.0000001, 1, 'N'},
        // Norway: zone 32 widened west to 3 degrees in band V only.
        {60, 5, 32, 'V'},
        {55.9, 5, 31, 'U'},
        {56, 2.999, 31, 'V'},
        {56, 3, 32, 'V'},
        {63.999, 11.999, 32, 'V'},
        {56, 12, 33, 'V'},
        {64, 5, 31, 'W'},
        // Svalbard: zones 31, 33, 35 and 37 in band X between 0 and 42 degrees.
        {78, -0.001, 30, 'X'},
        {78, 0, 31, 'X'},
        {78, 8.999, 31, 'X'},
        {78, 9, 33, 'X'},
        {78, 20.999, 33, 'X'},
        {78, 21, 35, 'X'},
        {78, 33, 37, 'X'},
        {78, 41.999, 37, 'X'},
        {78, 42, 38, 'X'},
        {kNaN, 0, 0, ' '},
        {0, kNaN, 0, ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "latitude " << c.Lat << ", longitude " << c.Lon);
        int32_t zone = -1;
        char band = '?';
        GeoToUTMZone(c.Lat, c.Lon, zone, band);
        EXPECT_EQ(zone, c.Zone);
        EXPECT_EQ(band, c.Band);
    }
}

TEST(UTMZones, BandsRunFromCToXWithoutIAndO) {
    const std::string letters = "CDEFGHJKLMNPQRSTUVWX";
    for (size_t k = 0; k < letters.size(); ++k) {
        SCOPED_TRACE(k);
        int32_t zone = 0;
        char lower = ' ', upper = ' ';
        GeoToUTMZone(-80.0 + 8.0 * static_cast<double>(k), 100, zone, lower);
        GeoToUTMZone(-80.0 + 8.0 * static_cast<double>(k) + 7.999, 100, zone, upper);
        EXPECT_EQ(lower, letters[k]);
        EXPECT_EQ(upper, letters[k]);
    }
}

// For the largest doubles below 180, longitude + 180 rounds to 360 and the zone formula alone would
// give 61, a zone without a central meridian.
TEST(UTMZones, LongitudeJustBelow180StaysInZone60) {
    const double lon = std::nextafter(180.0, 0.0);
    int32_t zone = 0;
    char band = ' ';
    GeoToUTMZone(10, lon, zone, band);
    EXPECT_EQ(zone, 60);
    double easting = 0, northing = 0;
    LatLongToUTM(10, lon, gelWGS84, zone, easting, northing);
    EXPECT_EQ(zone, 60);
    EXPECT_NEAR(easting, 500000 + 3 * 0.9996 * 111000 * std::cos(Radians(10)), 2000);
}

TEST(UTMZones, TextForm) {
    EXPECT_EQ(GeoToUTMZone(48.8583, 2.2945), "31U");
    EXPECT_EQ(GeoToUTMZone(16, -152), "5Q");
    EXPECT_EQ(GeoToUTMZone(85, 10), "");
    EXPECT_EQ(GeoToUTMZone(0, 180), "");
}

TEST(UTMCentralMeridian, ZonesAndOutOfRange) {
    EXPECT_EQ(UTMCentralMeridian(1), Radians(-177));
    EXPECT_EQ(UTMCentralMeridian(31), Radians(3));
    EXPECT_EQ(UTMCentralMeridian(60), Radians(177));
    EXPECT_EQ(UTMCentralMeridian(0), 0);
    EXPECT_EQ(UTMCentralMeridian(61), 0);
    EXPECT_EQ(UTMCentralMeridian(-5), 0);
}

TEST(UTM, ParisBothWays) {
    int32_t zone = 0;
    double easting = 0, northing = 0;
    LatLongToUTM(48.8583, 2.2945, gelWGS84, zone, easting, northing);
    EXPECT_EQ(zone, 31);
    EXPECT_NEAR(easting, 448251.898, 0.0005);
    EXPECT_NEAR(northing, 5411943.794, 0.0005);
    double lat = 0, lon = 0;
    UTMToLatLong(easting, northing, zone, false, gelWGS84, lat, lon);
    EXPECT_NEAR(lat, 48.8583, 1e-9);
    EXPECT_NEAR(lon, 2.2945, 1e-9);
}

TEST(UTM, HemisphereFollowsTheSignOfTheNorthing) {
    int32_t zone = 0;
    double easting = 0, northing = 0;
    LatLongToUTM(0, 3, gelWGS84, zone, easting, northing);
    EXPECT_EQ(easting, 500000); // exactly: the longitude is the central meridian
    EXPECT_EQ(northing, 0);
    LatLongToUTM(-0.000001, 3, gelWGS84, zone, easting, northing);
    EXPECT_LT(northing, 10000000);
    EXPECT_GT(northing, 10000000 - 0.2);
    double lat = 1, lon = 0;
    UTMToLatLong(500000, 10000000, 31, true, gelWGS84, lat, lon);
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 3);
    // A southern position reads back only with the southern flag.
    LatLongToUTM(-33.8688, 151.2093, gelWGS84, zone, easting, northing);
    UTMToLatLong(easting, northing, zone, true, gelWGS84, lat, lon);
    EXPECT_NEAR(lat, -33.8688, 1e-9);
    EXPECT_NEAR(lon, 151.2093, 1e-9);
    UTMToLatLong(easting, northing, zone, false, gelWGS84, lat, lon);
    EXPECT_GT(lat, 0);
}

TEST(UTM, OutsideTheGridZoneZeroAndMeridianZero) {
    int32_t zone = -1;
    double easting = 0, northing = 0, x = 0, y = 0;
    LatLongToUTM(85, 10, gelWGS84, zone, easting, northing);
    LatLongToTM(Radians(85), Radians(10), 0, gelWGS84, x, y);
    EXPECT_EQ(zone, 0);
    EXPECT_DOUBLE_EQ(easting, 0.9996 * x + 500000);
    EXPECT_DOUBLE_EQ(northing, 0.9996 * y);

    double lat = 0, lon = 0, phi = 0, lambda = 0;
    TMToLatLong((600000 - 500000) / 0.9996, 1000000 / 0.9996, 0, gelWGS84, phi, lambda);
    for (int32_t badZone : {0, 61}) {
        UTMToLatLong(600000, 1000000, badZone, false, gelWGS84, lat, lon);
        EXPECT_DOUBLE_EQ(lat, phi * 180 / std::numbers::pi);
        EXPECT_DOUBLE_EQ(lon, lambda * 180 / std::numbers::pi);
    }
    // The inverse does not wrap: east of zone 60's edge the longitude passes 180.
    UTMToLatLong(900000, 0, 60, false, gelWGS84, lat, lon);
    EXPECT_GT(lon, 180);
    EXPECT_LT(lon, 181);
}

TEST(TransverseMercator, InvalidEllipsoidRaises) {
    const auto bad = static_cast<TGeoEllipsoid>(61);
    double x = 0, y = 0;
    int32_t zone = 0;
    EXPECT_EQ(MessageOf([&] { LatLongToTM(0.5, 0.1, 0, bad, x, y); }), "invalid ellipsoid 61");
    EXPECT_EQ(MessageOf([&] { UTMToLatLong(5e5, 5e6, 31, false, bad, x, y); }),
              "invalid ellipsoid 61");
    EXPECT_EQ(MessageOf([&] { LatLongToUTM(10, 10, static_cast<TGeoEllipsoid>(255), zone, x, y); }),
              "invalid ellipsoid 255");
}

// The library evaluates the series faster than term by term (constants per ellipsoid,
// multiple-angle sines from identities, Horner's rule). The two evaluations round differently, so
// they may differ in the last bits: allowed is a nanometre, or four units in the last place of the
// coordinate where that is coarser (one unit of a northing near 10000 km is already 1.9 nm, of a
// longitude near 180 degrees 3 nm). A wrong coefficient of any term that matters at the millimetre
// level shows as a far larger difference.
TEST(TransverseMercator, MatchesPlainTranscriptionOfTheSeries) {
    // The allowance in the unit of Value, of which one is MetresPerUnit on the ground.
    auto allowance = [](double Value, double MetresPerUnit) {
        const double ulp = std::nextafter(std::fabs(Value), INFINITY) - std::fabs(Value);
        return std::max(1e-9 / MetresPerUnit, 4 * ulp);
    };
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> latitude(-80.0, 84.0), offset(-3.5, 3.5);
    std::uniform_int_distribution<int> zones(1, 60);
    for (auto ellipsoid : {gelWGS84, gelClrk66, gelAiry30, gelBess41, gelKrass40, gelSphere}) {
        SCOPED_TRACE(GeoEllipsoidId[ellipsoid]);
        for (int i = 0; i < 20000; ++i) {
            const double lat = latitude(rng);
            double lon = 6.0 * zones(rng) - 183.0 + offset(rng);
            lon = lon >= 180 ? lon - 360 : lon < -180 ? lon + 360 : lon;
            SCOPED_TRACE(testing::Message() << "latitude " << lat << ", longitude " << lon);
            int32_t zone = 0, refZone = 0;
            double e = 0, n = 0, refE = 0, refN = 0;
            LatLongToUTM(lat, lon, ellipsoid, zone, e, n);
            orvtest::tmref::LatLongToUTM(lat, lon, ellipsoid, refZone, refE, refN);
            ASSERT_EQ(zone, refZone);
            ASSERT_NEAR(e, refE, allowance(refE, 1));
            // In the south the northing is rounded twice: before and after the false northing.
            ASSERT_NEAR(n, refN, allowance(lat < 0 ? std::max(refN, 1e7 - refN) : refN, 1));

            double backLat = 0, backLon = 0, refLat = 0, refLon = 0;
            UTMToLatLong(refE, refN, zone, lat < 0, ellipsoid, backLat, backLon);
            orvtest::tmref::UTMToLatLong(refE, refN, zone, lat < 0, ellipsoid, refLat, refLon);
            const double perDegree = orvtest::kMetresPerDegree;
            ASSERT_NEAR(backLat, refLat, allowance(refLat, perDegree));
            ASSERT_NEAR(backLon, refLon, allowance(refLon, perDegree * std::cos(Radians(lat))));

            const double phi = Radians(lat);
            const double arc = ArcLengthOfMeridian(phi, ellipsoid);
            ASSERT_NEAR(arc, orvtest::tmref::ArcLengthOfMeridian(phi, ellipsoid),
                        allowance(arc, 1));
        }
    }
}

TEST(TransverseMercator, MeridianArcAndOriginOfThePlane) {
    EXPECT_EQ(ArcLengthOfMeridian(0, gelWGS84), 0);
    EXPECT_EQ(ArcLengthOfMeridian(-0.3, gelWGS84), -ArcLengthOfMeridian(0.3, gelWGS84));
    // Equator to pole on WGS 84: 10001965.729 m.
    EXPECT_NEAR(ArcLengthOfMeridian(std::numbers::pi / 2, gelWGS84), 10001965.729, 0.001);
    // On a sphere the arc is the radius times the angle.
    EXPECT_NEAR(ArcLengthOfMeridian(1.0, gelSphere), 6370997.0, 1e-6);
    double x = 1, y = 1;
    LatLongToTM(0, 0.2, 0.2, gelWGS84, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    double phi = 1, lambda = 1;
    TMToLatLong(0, 0, -0.5, gelWGS84, phi, lambda);
    EXPECT_EQ(phi, 0);
    EXPECT_EQ(lambda, -0.5);
}
