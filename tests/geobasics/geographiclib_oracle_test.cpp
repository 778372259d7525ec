// UTM and UPS against GeographicLib: its exact Transverse Mercator (elliptic functions, no series)
// and its polar stereographic UPS. Both are independent implementations of the same projections.
#include "geobasics/GeoTestUtil.h"
#include "geobasics/Orv_geobasics.h"

#include <GeographicLib/PolarStereographic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace orv;
using orvtest::GroundDistance;

namespace {

struct TSeriesErrors {
    double Forward = 0;   // grid distance between the series' and the exact projection, metres
    double Inverse = 0;   // ground distance of the series' inverse of the exact grid point
    double RoundTrip = 0; // ground distance after the series' forward and inverse
};

// The largest errors of the series on WGS 84 over a grid of latitudes -80..84 in every zone, at
// the given longitude offsets from the zone's central meridian.
TSeriesErrors SeriesErrors(std::initializer_list<double> Offsets) {
    const auto& exact = GeographicLib::TransverseMercatorExact::UTM();
    TSeriesErrors worst;
    for (int zone = 1; zone <= 60; ++zone) {
        const double centralMeridian = 6.0 * zone - 183.0;
        for (int latStep = 0; latStep <= 164; ++latStep) {
            const double lat = -80.0 + latStep;
            for (double offset : Offsets) {
                const double lon = centralMeridian + offset;
                double x = 0, y = 0;
                exact.Forward(centralMeridian, lat, lon, x, y);
                const bool south = lat < 0;
                const double exactE = x + 500000, exactN = y + (south ? 10000000 : 0);

                // The series are evaluated about the same central meridian whatever zone the
                // position would get, so the zone exceptions and the edges do not matter here.
                double e = 0, n = 0;
                LatLongToTM(lat / 180 * M_PI, lon / 180 * M_PI, centralMeridian / 180 * M_PI,
                            gelWGS84, e, n);
                e = 0.9996 * e + 500000;
                n = 0.9996 * n + (south ? 10000000 : 0);
                worst.Forward = std::max(worst.Forward, std::hypot(e - exactE, n - exactN));

                double backLat = 0, backLon = 0;
                UTMToLatLong(exactE, exactN, zone, south, gelWGS84, backLat, backLon);
                worst.Inverse = std::max(worst.Inverse, GroundDistance(backLat, backLon, lat, lon));
                UTMToLatLong(e, n, zone, south, gelWGS84, backLat, backLon);
                worst.RoundTrip =
                    std::max(worst.RoundTrip, GroundDistance(backLat, backLon, lat, lon));
            }
        }
    }
    return worst;
}

} // namespace

// Inside a zone (3 degrees either side of the central meridian) the series stay within 0.016 mm of
// the exact projection and a round trip within 0.012 mm; the tolerances sit just above, so that a
// wrong coefficient of any term that matters fails.
TEST(UTMAgainstGeographicLib, SeriesWithinTheZones) {
    const TSeriesErrors worst = SeriesErrors({-3.0, -2.25, -1.5, -0.75, 0.0, 0.5, 1.25, 2.0, 3.0});
    RecordProperty("ForwardErrorMicrometres", static_cast<int>(worst.Forward * 1e6));
    RecordProperty("InverseErrorMicrometres", static_cast<int>(worst.Inverse * 1e6));
    RecordProperty("RoundTripErrorMicrometres", static_cast<int>(worst.RoundTrip * 1e6));
    EXPECT_LT(worst.Forward, 0.020e-3);
    EXPECT_LT(worst.Inverse, 0.020e-3);
    EXPECT_LT(worst.RoundTrip, 0.015e-3);
}

// Twice as far out the truncated series lose accuracy quickly: about 0.8 mm at 6 degrees.
TEST(UTMAgainstGeographicLib, SeriesDegradeBeyondTheZone) {
    const TSeriesErrors worst = SeriesErrors({-6.0, 6.0});
    RecordProperty("ForwardErrorMicrometres", static_cast<int>(worst.Forward * 1e6));
    EXPECT_GT(worst.Forward, 0.1e-3);
    EXPECT_LT(worst.Forward, 1.0e-3);
}

TEST(UTMAgainstGeographicLib, ZonesFromTheLibraryMatchTheExactGrid) {
    const auto& exact = GeographicLib::TransverseMercatorExact::UTM();
    const struct {
        double Lat, Lon;
    } positions[] = {{48.8583, 2.2945}, {-33.8688, 151.2093}, {60.0, 5.0}, {78.0, 15.0}};
    for (const auto& p : positions) {
        SCOPED_TRACE(p.Lat);
        int32_t zone = 0;
        double e = 0, n = 0, x = 0, y = 0;
        LatLongToUTM(p.Lat, p.Lon, gelWGS84, zone, e, n);
        exact.Forward(6.0 * zone - 183.0, p.Lat, p.Lon, x, y);
        EXPECT_NEAR(e, x + 500000, 1e-3);
        EXPECT_NEAR(n, y + (p.Lat < 0 ? 10000000 : 0), 1e-3);
    }
}

TEST(UPSAgainstGeographicLib, BothWaysInBothHemispheres) {
    const auto& ups = GeographicLib::PolarStereographic::UPS();
    double worstForward = 0, worstInverse = 0;
    for (int latStep = 0; latStep <= 30; ++latStep) {
        for (int lonStep = -12; lonStep < 12; ++lonStep) {
            for (double sign : {1.0, -1.0}) {
                const double lat = sign * (60.0 + latStep), lon = 15.0 * lonStep + 0.3;
                double x = 0, y = 0, exactX = 0, exactY = 0;
                LatLongToUPS(lat, lon, gelWGS84, x, y);
                ups.Forward(sign > 0, lat, lon, exactX, exactY);
                exactX += 2000000;
                exactY += 2000000;
                worstForward = std::max(worstForward, std::hypot(x - exactX, y - exactY));
                double backLat = 0, backLon = 0;
                UPSToLatLong(exactX, exactY, sign < 0, gelWGS84, backLat, backLon);
                worstInverse = std::max(worstInverse, GroundDistance(backLat, backLon, lat, lon));
            }
        }
    }
    RecordProperty("ForwardErrorNanometres", static_cast<int>(worstForward * 1e9));
    RecordProperty("InverseErrorNanometres", static_cast<int>(worstInverse * 1e9));
    // The two agree to a tenth of a micrometre (71 nm and 64 nm measured).
    EXPECT_LT(worstForward, 0.15e-6);
    EXPECT_LT(worstInverse, 0.15e-6);
}
