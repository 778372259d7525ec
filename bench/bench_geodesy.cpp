// Per-point cost of the geodesy functions: UTM both ways (with the plain transcription of the
// series beside it for comparison), UPS both ways, geocentric coordinates both ways and a datum
// shift. Each benchmark runs over one fixed set of random points; items per second is points per
// second.
#include "geobasics/Orv_geobasics.h"
#include "geobasics/TMReference.h" // tests/geobasics

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// 2^20 = 1048576 points per set; every benchmark converts the whole set in each iteration.
constexpr size_t kPoints = 1 << 20;

struct TGeoPoint {
    double Lat, Lon;
};
struct TGridPoint {
    int32_t Zone;
    bool South;
    double Easting, Northing;
};

// Random positions inside the UTM grid, each within 3 degrees of its zone's central meridian.
const std::vector<TGeoPoint>& InZonePoints() {
    // A fixed seed makes the set the same in every run, and the static lambda builds it only once.
    static const std::vector<TGeoPoint> points = [] {
        std::mt19937_64 rng(20240501);
        std::uniform_real_distribution<double> lat(-80.0, 84.0), offset(-3.0, 3.0);
        std::uniform_int_distribution<int> zone(1, 60);
        std::vector<TGeoPoint> p(kPoints);
        for (auto& q : p) {
            q.Lat = lat(rng);
            // 6 * zone - 183 is the zone's central meridian, from -177 for zone 1 to 177 for zone
            // 60; an offset of at most 3 degrees keeps each point inside its 6-degree zone, and
            // latitudes -80..84 stay within the UTM grid.
            q.Lon = 6.0 * zone(rng) - 183.0 + offset(rng);
        }
        return p;
    }();
    return points;
}

const std::vector<TGridPoint>& InZoneGridPoints() {
    // Grid coordinates come from the forward conversion of the same points, so the inverse
    // benchmarks get a matching zone, easting and northing; the hemisphere follows the sign of the
    // latitude.
    static const std::vector<TGridPoint> grid = [] {
        std::vector<TGridPoint> g;
        g.reserve(kPoints);
        for (const auto& p : InZonePoints()) {
            TGridPoint q{};
            orv::LatLongToUTM(p.Lat, p.Lon, orv::gelWGS84, q.Zone, q.Easting, q.Northing);
            q.South = p.Lat < 0;
            g.push_back(q);
        }
        return g;
    }();
    return grid;
}

// Random polar positions (latitudes 60..90 north and south) for UPS.
const std::vector<TGeoPoint>& PolarPoints() {
    static const std::vector<TGeoPoint> points = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> lat(60.0, 90.0), lon(-180.0, 180.0);
        std::vector<TGeoPoint> p(kPoints);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = {i % 2 ? lat(rng) : -lat(rng), lon(rng)};
        return p;
    }();
    return points;
}

// Count conversions per iteration, so the items per second that SetItemsProcessed reports are
// points per second.
template <typename F> void ForEachPoint(benchmark::State& State, size_t Count, F&& Convert) {
    for (auto _ : State)
        for (size_t i = 0; i < Count; ++i)
            Convert(i);
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations() * Count));
}

void BM_LatLongToUTM(benchmark::State& State) {
    const auto& points = InZonePoints();
    ForEachPoint(State, points.size(), [&](size_t i) {
        int32_t zone;
        double e, n;
        orv::LatLongToUTM(points[i].Lat, points[i].Lon, orv::gelWGS84, zone, e, n);
        // Both outputs are kept so the conversion cannot be dropped as unused.
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(n);
    });
}
BENCHMARK(BM_LatLongToUTM);

void BM_LatLongToUTMTranscription(benchmark::State& State) {
    const auto& points = InZonePoints();
    ForEachPoint(State, points.size(), [&](size_t i) {
        int32_t zone;
        double e, n;
        // Same inputs and signature as the call above, through the reference transcription, so the
        // two rates compare directly.
        orvtest::tmref::LatLongToUTM(points[i].Lat, points[i].Lon, orv::gelWGS84, zone, e, n);
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(n);
    });
}
BENCHMARK(BM_LatLongToUTMTranscription);

void BM_UTMToLatLong(benchmark::State& State) {
    const auto& grid = InZoneGridPoints();
    ForEachPoint(State, grid.size(), [&](size_t i) {
        double lat, lon;
        const auto& g = grid[i];
        // Zone and hemisphere come from the forward conversion stored in the grid point.
        orv::UTMToLatLong(g.Easting, g.Northing, g.Zone, g.South, orv::gelWGS84, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    });
}
BENCHMARK(BM_UTMToLatLong);

void BM_UTMToLatLongTranscription(benchmark::State& State) {
    const auto& grid = InZoneGridPoints();
    ForEachPoint(State, grid.size(), [&](size_t i) {
        double lat, lon;
        const auto& g = grid[i];
        orvtest::tmref::UTMToLatLong(g.Easting, g.Northing, g.Zone, g.South, orv::gelWGS84, lat,
                                     lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    });
}
BENCHMARK(BM_UTMToLatLongTranscription);

void BM_LatLongToUPS(benchmark::State& State) {
    const auto& points = PolarPoints();
    ForEachPoint(State, points.size(), [&](size_t i) {
        double x, y;
        orv::LatLongToUPS(points[i].Lat, points[i].Lon, orv::gelWGS84, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    });
}
BENCHMARK(BM_LatLongToUPS);

void BM_UPSToLatLong(benchmark::State& State) {
    const auto& points = PolarPoints();
    // The UPS grid is filled before the timed loop; unlike InZoneGridPoints it is not cached, so
    // each run of this function builds it again.
    std::vector<std::pair<double, double>> grid(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        orv::LatLongToUPS(points[i].Lat, points[i].Lon, orv::gelWGS84, grid[i].first,
                          grid[i].second);
    ForEachPoint(State, grid.size(), [&](size_t i) {
        double lat, lon;
        // The hemisphere is taken from the sign of the source latitude, matching how PolarPoints
        // alternates north and south.
        orv::UPSToLatLong(grid[i].first, grid[i].second, points[i].Lat < 0, orv::gelWGS84, lat,
                          lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    });
}
BENCHMARK(BM_UPSToLatLong);

void BM_GeoToCartesian(benchmark::State& State) {
    const auto& points = InZonePoints();
    ForEachPoint(State, points.size(), [&](size_t i) {
        double x, y, z;
        // A fixed height of 250 m for every point.
        orv::GeoToCartesian(points[i].Lat, points[i].Lon, 250.0, orv::gelWGS84, x, y, z);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(z);
    });
}
BENCHMARK(BM_GeoToCartesian);

void BM_CartesianToGeo(benchmark::State& State) {
    const auto& points = InZonePoints();
    // The geocentric coordinates are computed before timing, so only the inverse conversion is
    // measured.
    std::vector<std::array<double, 3>> xyz(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        orv::GeoToCartesian(points[i].Lat, points[i].Lon, 250.0, orv::gelWGS84, xyz[i][0],
                            xyz[i][1], xyz[i][2]);
    ForEachPoint(State, xyz.size(), [&](size_t i) {
        double lat, lon, h;
        orv::CartesianToGeo(xyz[i][0], xyz[i][1], xyz[i][2], orv::gelWGS84, lat, lon, h);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(h);
    });
}
BENCHMARK(BM_CartesianToGeo);

// Ordnance Survey 1936 to WGS 84: a seven-parameter source row and a zero target row.
void BM_HelmertTransform(benchmark::State& State) {
    const auto& points = InZonePoints();
    ForEachPoint(State, points.size(), [&](size_t i) {
        double lat, lon, h;
        // The returned code is kept along with the latitude so neither result is discarded.
        const int32_t code =
            orv::HelmertTransform(183, points[i].Lat, points[i].Lon, 100.0, 269, lat, lon, h);
        benchmark::DoNotOptimize(code);
        benchmark::DoNotOptimize(lat);
    });
}
BENCHMARK(BM_HelmertTransform);

} // namespace
