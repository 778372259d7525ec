// Benchmarks of the canvas: rectangle copies, stretch copies in both modes, lines, polygons and
// text. Copies report destination megapixels per second ("MP/s"); memcpy of the same bytes is
// the yardstick for the unscaled copy.
#include "platform/graphics.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace orv;

// A 2000 x 1500 image with detail in every pixel.
const TBitmap& SourceImage() {
    // Built once on first use and held through a pointer for the rest of the run.
    static TBitmap* image = [] {
        auto* b = new TBitmap;
        b->SetPixelFormat(pf24bit);
        b->SetSize(2000, 1500);
        for (int y = 0; y < 1500; ++y) {
            uint32_t* row = b->ScanLine(y);
            for (int x = 0; x < 2000; ++x)
                row[x] = static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
                         static_cast<uint32_t>((y * 5) & 0xFF) << 8 |
                         static_cast<uint32_t>((x ^ y) & 0xFF);
        }
        return b;
    }();
    return *image;
}

void SetRate(benchmark::State& State, int64_t PixelsPerIteration) {
    // An iteration-invariant rate is multiplied by the iteration count and divided by the elapsed
    // time, so the counter reads megapixels per second.
    State.counters["MP/s"] = benchmark::Counter(static_cast<double>(PixelsPerIteration) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MemcpyRect1920x1080(benchmark::State& State) {
    const TBitmap& src = SourceImage();
    std::vector<uint32_t> dst(1920 * 1080);
    for (auto _ : State) {
        for (int y = 0; y < 1080; ++y)
            std::memcpy(dst.data() + y * 1920, src.ScanLine(y), 1920 * 4);
        benchmark::DoNotOptimize(dst.data());
    }
    SetRate(State, 1920 * 1080);
}
BENCHMARK(BM_MemcpyRect1920x1080);

// A fixed 2 x 2 box average to 0.5x written as a plain loop: the yardstick for halftone shrinks.
void BM_BoxAverage2x2Loop(benchmark::State& State) {
    const TBitmap& src = SourceImage();
    std::vector<uint32_t> dst(1000 * 750);
    for (auto _ : State) {
        for (int y = 0; y < 750; ++y) {
            // Output row y averages source rows 2y and 2y + 1, and output column x averages source
            // columns 2x and 2x + 1.
            const uint32_t* a = src.ScanLine(2 * y);
            const uint32_t* b = src.ScanLine(2 * y + 1);
            uint32_t* out = dst.data() + y * 1000;
            for (int x = 0; x < 1000; ++x) {
                uint32_t v = 0;
                // Shifts 0, 8 and 16 take the three low bytes one at a time; the top byte of the
                // result stays 0.
                for (int shift = 0; shift <= 16; shift += 8) {
                    const uint32_t sum =
                        (a[2 * x] >> shift & 0xFF) + (a[2 * x + 1] >> shift & 0xFF) +
                        (b[2 * x] >> shift & 0xFF) + (b[2 * x + 1] >> shift & 0xFF);
                    // Adding 2 before dividing by 4 rounds to nearest: samples 10, 11, 12 and 13
                    // sum to 46, and 48 / 4 gives 12 where 46 / 4 would give 11.
                    v |= (sum + 2) / 4 << shift;
                }
                out[x] = v;
            }
        }
        benchmark::DoNotOptimize(dst.data());
    }
    SetRate(State, 1000 * 750);
}
BENCHMARK(BM_BoxAverage2x2Loop);

void BM_CopyRectUnscaled1920x1080(benchmark::State& State) {
    TBitmap dst;
    dst.SetSize(1920, 1080);
    for (auto _ : State)
        dst.Canvas().CopyRect(Rect(0, 0, 1920, 1080), SourceImage().Canvas(),
                              Rect(40, 30, 1960, 1110));
    SetRate(State, 1920 * 1080);
}
BENCHMARK(BM_CopyRectUnscaled1920x1080);

// Arguments: stretch mode; destination width and height; source rectangle width and height.
void BM_Stretch(benchmark::State& State) {
    const auto mode = static_cast<TStretchMode>(State.range(0));
    const int dw = static_cast<int>(State.range(1)), dh = static_cast<int>(State.range(2));
    const int sw = static_cast<int>(State.range(3)), sh = static_cast<int>(State.range(4));
    TBitmap dst;
    dst.SetSize(dw, dh);
    // The stretch mode is set once before timing; the source rectangle always starts at the image
    // origin, so 2000 x 1500 into 1000 x 750 is a halving.
    dst.Canvas().SetStretchBltMode(mode);
    for (auto _ : State)
        dst.Canvas().CopyRect(Rect(0, 0, dw, dh), SourceImage().Canvas(), Rect(0, 0, sw, sh));
    SetRate(State, int64_t(dw) * dh);
}
BENCHMARK(BM_Stretch)
    ->ArgNames({"mode", "dw", "dh", "sw", "sh"})
    ->Args({HALFTONE, 1000, 750, 2000, 1500}) // 0.5x
    ->Args({HALFTONE, 600, 450, 2000, 1500})  // 0.3x
    ->Args({HALFTONE, 1920, 1080, 960, 540})  // 2x up to 1920 x 1080
    ->Args({COLORONCOLOR, 1000, 750, 2000, 1500})
    ->Args({COLORONCOLOR, 600, 450, 2000, 1500})
    ->Args({COLORONCOLOR, 1920, 1080, 960, 540});

void BM_Lines10000(benchmark::State& State) {
    TBitmap bmp;
    bmp.SetSize(1920, 1080);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, 1919), y(0, 1079), d(-20, 20);
    std::vector<TPoint> from(10000), to(10000);
    for (int i = 0; i < 10000; ++i) {
        from[i] = Point(x(random), y(random));
        // Ends lie within 20 pixels of the start on each axis and may fall outside the canvas near
        // its edges.
        to[i] = Point(from[i].X + d(random), from[i].Y + d(random));
    }
    for (auto _ : State)
        for (int i = 0; i < 10000; ++i) {
            bmp.Canvas().MoveTo(from[i].X, from[i].Y);
            bmp.Canvas().LineTo(to[i].X, to[i].Y);
        }
    State.SetItemsProcessed(State.iterations() * 10000);
}
BENCHMARK(BM_Lines10000);

void BM_FilledPolygons1000(benchmark::State& State) {
    TBitmap bmp;
    bmp.SetSize(1920, 1080);
    bmp.Canvas().Brush().SetColor(clYellow);
    std::mt19937 random(2);
    std::uniform_int_distribution<int> x(0, 1900), y(0, 1060), d(0, 20);
    std::vector<std::vector<TPoint>> polygons(1000);
    for (auto& p : polygons) {
        const TPoint c = Point(x(random), y(random));
        // Each polygon has its first corner at c, one below and to the right, one below and to the
        // left, and its last 20 pixels straight below c; centres stop at 1900 and 1060 so that
        // last corner stays within 1080.
        p = {c, Point(c.X + d(random), c.Y + d(random)), Point(c.X - d(random), c.Y + d(random)),
             Point(c.X, c.Y + 20)};
    }
    for (auto _ : State)
        for (const auto& p : polygons)
            bmp.Canvas().Polygon(p);
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_FilledPolygons1000);

void BM_TextOut1000(benchmark::State& State) {
    TBitmap bmp;
    bmp.SetSize(1920, 1080);
    // A clear brush draws the text without filling its background.
    bmp.Canvas().Brush().SetStyle(bsClear);
    bmp.Canvas().Font().SetSize(9);
    for (auto _ : State)
        for (int i = 0; i < 1000; ++i)
            bmp.Canvas().TextOut((i * 37) % 1800, (i * 53) % 1060, "Landmark 47");
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_TextOut1000);

} // namespace
