// Benchmarks of the calibration engine: conversions per call for each model and the fits for 9, 50
// and 200 calibration points.
#include "geomap/GeoMapCalibration.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace orv;

namespace {

// Runs the fit of a model on a calibration of a 2000 x 1500 image.
void Fit(TGeoMapCalibration& Cal, TCalibModel Model) {
    // Models not named here, cmEquiRect among them, take the equirectangular fit; only the conic
    // fit is given the image size, which matches the 2000 x 1500 image MakeCalibration lays its
    // points on.
    switch (Model) {
    case cmBiquadraticPn: Cal.CalcBiquadraticCalibration(); break;
    case cmConicConformal: Cal.CalcConicCalibration(2000, 1500); break;
    case cmMillerCylindrical: Cal.CalcMillerCylCalibration(); break;
    default: Cal.CalcEquiRectCalibration(); break;
    }
}

// A calibration of a 2000 x 1500 image with N points of a gently curved mapping.
TGeoMapCalibration MakeCalibration(TCalibModel Model, int N) {
    TGeoMapCalibration cal;
    cal.CalibModel = Model;
    // Points fill a side x side grid row by row, with side = ceil(sqrt(N)): N = 50 gives side 8,
    // so the 50 points cover six full rows and two points of a seventh, while N = 9 gives a full 3
    // x 3.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(N))));
    for (int i = 0; i < N; ++i) {
        // Columns spread from 50 to 1950 and rows from 40 to at most 1440; the product is taken
        // before the integer division, and max(side - 1, 1) keeps the divisor at least 1 when N is
        // 1. With side 8, column 7 gives 50 + 13300 / 7 = 1950.
        const int32_t x = 50 + (i % side) * 1900 / std::max(side - 1, 1);
        const int32_t y = 40 + (i / side) * 1400 / std::max(side - 1, 1);
        // The square terms bend the grid slightly: at x = 50, y = 40 this gives latitude 48 - 0.06
        // + 0.000025 = 47.940025 and longitude 7 + 0.1 - 0.000016 = 7.099984.
        const double lat = 48.0 - 0.0015 * y + 1e-8 * x * x;
        const double lon = 7.0 + 0.002 * x - 1e-8 * y * y;
        // The count is raised before it indexes the array, so each point lands in the slot equal
        // to the new count.
        TCalQuad& q = cal.CalibData.CalQuads[++cal.CalibData.NumCalQuads];
        q = {lat, lon, x, y};
        if (Model == cmUTM) {
            // Under cmUTM the two fields carry metres instead, at 150 m per pixel: x = 50, y = 40
            // gives northing 5294000 and easting 407500.
            q.Latitude = 5300000 - 150.0 * y;
            q.Longitude = 400000 + 150.0 * x;
        }
    }
    cal.CalibData.UTMZone = 32;
    Fit(cal, Model);
    return cal;
}

TGeoMapCalibration MakeGraticule() {
    TGeoMapCalibration cal;
    cal.CalibModel = cmParabolicIp;
    auto add = [&](TGratLineKind kind, double value, bool parallel, int32_t at) {
        TCalibLine& l = cal.CalibData.CalLines[++cal.CalibData.NumCalLines];
        l.LineType = kind;
        l.LineValue = value;
        for (int32_t k = 0; k < 5; ++k)
            l.CalPoints[++l.NumPoints] =
                parallel ? TPoint{k * 500, at + k * k} : TPoint{at + k * k, k * 375};
    };
    for (int i = 0; i < 4; ++i) {
        add(gtlParallel, 48.0 - i * 0.5, true, 100 + i * 400);
        add(gtlMeridian, 7.0 + i, false, 100 + i * 600);
    }
    cal.RecalcGratMat();
    return cal;
}

const TCalibModel kModels[] = {cmParabolicIp,       cmBiquadraticPn, cmConicConformal,
                               cmMillerCylindrical, cmEquiRect,      cmUTM};

void BM_PixelToPosition(benchmark::State& State) {
    const auto model = kModels[State.range(0)];
    const TGeoMapCalibration cal =
        model == cmParabolicIp ? MakeGraticule() : MakeCalibration(model, 50);
    int32_t x = 0;
    for (auto _ : State) {
        bool v1, v2;
        const double lat = cal.CalcLatitude(x, 700, v1);
        const double lon = cal.CalcLongitude(x, 700, v2);
        benchmark::DoNotOptimize(lat + lon);
        // 7 and 2000 share no factor, so x visits all 2000 columns before it repeats.
        x = (x + 7) % 2000;
    }
    State.SetLabel(std::to_string(model));
}
BENCHMARK(BM_PixelToPosition)->DenseRange(0, 5);

void BM_PositionToPixel(benchmark::State& State) {
    const auto model = kModels[State.range(0)];
    const TGeoMapCalibration cal =
        model == cmParabolicIp ? MakeGraticule() : MakeCalibration(model, 50);
    double lon = 7.5;
    for (auto _ : State) {
        int32_t x = 0, y = 0;
        benchmark::DoNotOptimize(cal.CalcPixelCoords(47.5, lon, x, y));
        lon = lon > 9.5 ? 7.5 : lon + 0.001;
    }
    State.SetLabel(std::to_string(model));
}
BENCHMARK(BM_PositionToPixel)->DenseRange(0, 5);

template <TCalibModel Model> void BM_Fit(benchmark::State& State) {
    // The calibration is built once before the loop and each iteration refits the same points, so
    // only the fit is timed.
    TGeoMapCalibration cal = MakeCalibration(Model, static_cast<int>(State.range(0)));
    for (auto _ : State) {
        Fit(cal, Model);
        benchmark::DoNotOptimize(cal.EquRectPLSP);
    }
}
BENCHMARK(BM_Fit<cmEquiRect>)->Arg(9)->Arg(50)->Arg(200);
BENCHMARK(BM_Fit<cmBiquadraticPn>)->Arg(9)->Arg(50)->Arg(200);
BENCHMARK(BM_Fit<cmMillerCylindrical>)->Arg(9)->Arg(50)->Arg(200);
BENCHMARK(BM_Fit<cmConicConformal>)->Arg(9)->Arg(50)->Arg(200);

void BM_GraticuleTable(benchmark::State& State) {
    TGeoMapCalibration cal = MakeGraticule();
    for (auto _ : State)
        benchmark::DoNotOptimize(cal.RecalcGratMat());
}
BENCHMARK(BM_GraticuleTable);

} // namespace
