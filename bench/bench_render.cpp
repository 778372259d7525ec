// Benchmarks of the map's paint: a full composition of a 1920 x 1080 view over a 2000 x 1500 image
// and its copy to the control, through the scaled-image cache (magnifications below 2/3) and
// stretched from the image (1 and above), with and without anti-aliasing, and repeated paints
// while panning on the cache.
#include "BenchMap.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orv;

using orvbench::TBenchMap;

// A 1920 x 1080 map over a 2000 x 1500 image with detail in every pixel.
TBenchMap& Map() {
    static TBenchMap* map = [] {
        TBitmap image;
        image.SetPixelFormat(pf24bit);
        image.SetSize(2000, 1500);
        for (int y = 0; y < 1500; ++y) {
            uint32_t* row = image.ScanLine(y);
            for (int x = 0; x < 2000; ++x)
                row[x] = static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
                         static_cast<uint32_t>((y * 5) & 0xFF) << 8 |
                         static_cast<uint32_t>((x ^ y) & 0xFF);
        }
        auto* m = new TBenchMap;
        m->SetSuppressPaint(true);
        m->UseMapImage(image, "bench.bmp");
        m->SetBounds(0, 0, 1920, 1080);
        m->SetSuppressPaint(false);
        return m;
    }();
    return *map;
}

// Args: magnification in percent, anti-aliasing. The first paint (a cache build) is not timed.
void BM_PaintFullView(benchmark::State& State) {
    TBenchMap& map = Map();
    map.SetSuppressPaint(true);
    map.SetAntiAlias(State.range(1) != 0);
    map.SetMagnification(static_cast<double>(State.range(0)) / 100);
    map.SetTopLeft({40, 30});
    map.SetSuppressPaint(false);
    for (auto _ : State)
        map.PaintNow();
}
BENCHMARK(BM_PaintFullView)
    ->ArgNames({"mag%", "aa"})
    ->Args({30, 1})
    ->Args({30, 0})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({250, 1})
    ->Args({250, 0})
    ->Unit(benchmark::kMillisecond);

// Panning at 0.5: every paint moves TopLeft and copies from the cache.
void BM_PanOnCache(benchmark::State& State) {
    TBenchMap& map = Map();
    map.SetAntiAlias(true);
    map.SetMagnification(0.5);
    int32_t step = 0;
    for (auto _ : State) {
        step = (step + 7) % 100;
        map.SetTopLeft({step, step / 2});
    }
}
BENCHMARK(BM_PanOnCache)->Unit(benchmark::kMillisecond);

// Rebuilding the cache: a change of magnification below the limit.
void BM_CacheRebuild(benchmark::State& State) {
    TBenchMap& map = Map();
    map.SetAntiAlias(State.range(0) != 0);
    bool flip = false;
    for (auto _ : State) {
        flip = !flip;
        map.SetMagnification(flip ? 0.5 : 0.3);
    }
}
BENCHMARK(BM_CacheRebuild)->ArgName("aa")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
