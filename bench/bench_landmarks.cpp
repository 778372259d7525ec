// Benchmarks of the layers over the map image: a 1920 x 1080 repaint with 20 000 and 200 000
// landmarks in view (above 20 000 the layer draws a random sample), with and without captions,
// and a graticule repaint for each calibration model.
#include "BenchMap.h"
#include "kits/num/Orv_math1.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace orv;

using orvbench::TBenchMap;

// A 1920 x 1080 view of a plain 1920 x 1080 image spanning latitude 50..47, longitude 5..10.
TBenchMap& Map() {
    static TBenchMap* map = [] {
        TBitmap image;
        image.SetPixelFormat(pf24bit);
        image.SetSize(1920, 1080);
        image.Canvas().Brush().SetColor(0xE6E6E6);
        image.Canvas().FillRect(Rect(0, 0, 1920, 1080));
        auto* m = new TBenchMap;
        m->SetSuppressPaint(true);
        m->UseMapImage(image, "bench.bmp");
        m->SetBounds(0, 0, 1920, 1080);
        m->SetSuppressPaint(false);
        return m;
    }();
    return *map;
}

void CalibrateEquiRect(TBenchMap& map) {
    map.ClearCalibData();
    map.SetCalibModel(cmEquiRect);
    map.AddCalibPoint(50.0, 5.0, 0, 0);
    map.AddCalibPoint(50.0, 10.0, 1920, 0);
    map.AddCalibPoint(47.0, 5.0, 0, 1080);
}

// Args: number of landmarks, captions. The landmarks are squares spread over the view.
void BM_LandmarkRepaint(benchmark::State& State) {
    TBenchMap& map = Map();
    map.SetSuppressPaint(true);
    CalibrateEquiRect(map);
    map.SetShowGrat(sgNone);
    map.RemoveAllLandMarks();
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> lat(47.01, 49.99), lon(5.01, 9.99);
    const bool captions = State.range(1) != 0;
    for (int64_t i = 0; i < State.range(0); ++i)
        map.AddLandMark(lat(rng), lon(rng), 0, "", 0, captions ? "Town" : "", 8, 0);
    map.SetSuppressPaint(false);
    RandSeed(3);
    for (auto _ : State)
        map.PaintNow();
    map.SetSuppressPaint(true);
    map.RemoveAllLandMarks();
    map.SetSuppressPaint(false);
}
BENCHMARK(BM_LandmarkRepaint)
    ->ArgNames({"landmarks", "captions"})
    ->Args({0, 0})
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Args({20000, 1})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond);

// Arg: the calibration model; graticule lines every half degree and the calibration markers
// (the UTM grid every 10 km under cmUTM).
void BM_GraticuleRepaint(benchmark::State& State) {
    TBenchMap& map = Map();
    const auto model = static_cast<TCalibModel>(State.range(0));
    map.SetSuppressPaint(true);
    map.ClearCalibData();
    map.SetCalibModel(model);
    if (model == cmUTM) {
        map.SetUTMZone(32);
        for (const TPoint p : {TPoint{0, 0}, TPoint{1920, 0}, TPoint{0, 1080}, TPoint{1920, 1080}})
            map.AddCalibPoint(5500000.0 - p.Y * 100, 300000.0 + p.X * 100, 32, hemiNorth, p.X, p.Y);
        map.SetUTMGridDist(10000);
        map.SetShowGrat(sgPointsAndUTMGrid);
    } else if (model == cmParabolicIp) {
        for (int k = 1; k <= 8; ++k) {
            for (int32_t x : {0, 960, 1920})
                map.AddCalibPoint(gtlParallel, 50.0 - k * 0.35, x, k * 120 + (x == 960 ? 8 : 0));
            for (int32_t y : {0, 540, 1080})
                map.AddCalibPoint(gtlMeridian, 5.0 + k * 0.55, k * 210 + (y == 540 ? 8 : 0), y);
        }
        map.SetShowGrat(sgPointsAndLines);
    } else {
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 2; ++j)
                map.AddCalibPoint(50.0 - i * 1.5, 5.0 + j * 2.5, j * 960, i * 540);
        map.SetShowGrat(sgPointsAndLines);
    }
    map.SetGratLineDist(0.5);
    map.SetSuppressPaint(false);
    for (auto _ : State)
        map.PaintNow();
    map.SetSuppressPaint(true);
    map.SetShowGrat(sgNone);
    map.SetSuppressPaint(false);
}
BENCHMARK(BM_GraticuleRepaint)
    ->ArgName("model")
    ->DenseRange(cmParabolicIp, cmUTM)
    ->Unit(benchmark::kMillisecond);

} // namespace
