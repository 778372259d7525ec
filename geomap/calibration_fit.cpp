// The fits of the calibration models, the corners and resolution, and the calibration quality.
//
// Sections: graticule table - polynomial fits - Miller fit - conic fit - corners and resolution -
// quality.
#include "geomap/GeoMapCalibration.h"
#include "geomap/Svd.h"

#include "kits/num/Orv_math2.h"
#include "platform/sysutils.h"

#include <cmath>
#include <numbers>

namespace orv {

namespace {
constexpr double kPi = std::numbers::pi;

// An exact integer product of two pixel coordinates, as a double.
double PixelProduct(int32_t A, int32_t B) {
    // Both factors are widened to 64 bits before multiplying, so 50000 * 50000 = 2500000000 is
    // kept instead of overflowing a 32-bit multiply.
    return static_cast<double>(static_cast<int64_t>(A) * static_cast<int64_t>(B));
}
} // namespace

// Starts with the empty graticule table: five entries for one line, flagged unfitted, which is the
// same shape ClearFitted and a failed RecalcGratMat leave.
TGeoMapCalibration::TGeoMapCalibration() {
    FGratMat.Resize(5, 1);
    FGratRowFitted.assign(1, false);
}

void TGeoMapCalibration::ClearFitted() {
    EquRectPLSP = {};
    EquRectSPPL = {};
    CalParsPLSP = {};
    CalParsSPPL = {};
    FGratMat.Resize(5, 1);
    FGratMat.Fill(0);
    FGratRowFitted.assign(1, false);
}

// ---------------------------------------------------------------------------------------------
// Graticule table
// ---------------------------------------------------------------------------------------------

bool TGeoMapCalibration::RecalcGratMat() {
    // Each calibration line i gets five entries: 1 for a parallel or 0 for a meridian, the line
    // value, then three parabola coefficients; FGratRowFitted[i - 1] marks whether those
    // coefficients were fitted.
    const int32_t lines = CalibData.NumCalLines;
    FGratMat.Resize(5, lines);
    FGratMat.Fill(0);
    FGratRowFitted.assign(static_cast<size_t>(lines), false);
    int parallels = 0, meridians = 0;
    TCurveFit fit;
    for (int32_t i = 1; i <= lines; ++i) {
        const TCalibLine& line = CalibData.CalLines[i];
        const bool parallel = line.LineType == gtlParallel;
        FGratMat.SetVal(1, i, parallel ? 1.0 : 0.0);
        FGratMat.SetVal(2, i, line.LineValue);
        // A parabola has three unknowns, so a line with fewer points keeps zero coefficients,
        // stays unfitted and is not counted below.
        if (line.NumPoints < 3)
            continue;
        (parallel ? parallels : meridians) += 1;
        fit.Init();
        for (int32_t p = 1; p <= std::min(line.NumPoints, kMaxLinePoints); ++p) {
            const TPoint& pt = line.CalPoints[p];
            // A parallel is fitted as y over x and a meridian as x over y, so each is a function
            // of the axis it runs along; the painter retraces the lines the same way.
            if (parallel)
                fit.EnterStatValue(pt.X, pt.Y);
            else
                fit.EnterStatValue(pt.Y, pt.X);
        }
        double c0, c1, c2, quality;
        fit.CalcParabolFit(c0, c1, c2, quality);
        FGratMat.SetVal(3, i, c0);
        FGratMat.SetVal(4, i, c1);
        FGratMat.SetVal(5, i, c2);
        FGratRowFitted[static_cast<size_t>(i - 1)] = true;
    }
    // At least two fitted parallels and two fitted meridians are required; three parallels with
    // one meridian, for example, return false. On failure the empty table is restored, so callers
    // never see a partial one.
    if (parallels >= 2 && meridians >= 2)
        return true;
    FGratMat.Resize(5, 1);
    FGratMat.Fill(0);
    FGratRowFitted.assign(1, false);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Polynomial fits
// ---------------------------------------------------------------------------------------------

namespace {
// Solves the least-squares problem with design rows Rows (n x m) for one observation vector; on
// success writes the coefficients into Target[1..m]. Fewer rows than unknowns are padded with zero
// rows, which gives the minimum-norm solution. Each solve works on its own copy of the design.
template <int M>
void SolveInto(const std::vector<std::array<double, M>>& Rows, const std::vector<double>& Obs,
               TStaticArray<double, 1, M>& Target) {
    const int n = static_cast<int>(Rows.size());
    // Fewer rows than unknowns are padded with zeros: two quads for the three-term model give a 3
    // x 3 design whose last row and observation are zero.
    const int padded = std::max(n, M);
    TMatrix a(M, padded);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < M; ++c)
            a.SetVal(c + 1, r + 1, Rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    std::vector<double> y(Obs);
    y.resize(static_cast<size_t>(padded), 0.0);
    std::vector<double> coefficients;
    if (!SvdLeastSquares(a, y, coefficients))
        return;
    for (int c = 0; c < M; ++c)
        Target[c + 1] = coefficients[static_cast<size_t>(c)];
}

// Runs four independent solves over two designs: latitude and longitude each from the pixel terms
// of MakePixelRow, and pixel x and y each from the position terms of MakePositionRow. Index 1 of
// each set holds the first coordinate and index 2 the second.
template <int M, typename PixelRow, typename PositionRow>
void FitBothWays(const TCalibData& Data, TParams<2, M>& PixelToPosition,
                 TParams<2, M>& PositionToPixel, PixelRow MakePixelRow,
                 PositionRow MakePositionRow) {
    // Both sets are zeroed first, so with no quads or a failed solve no coefficients from an
    // earlier fit remain.
    PixelToPosition = {};
    PositionToPixel = {};
    const int32_t n = Data.NumCalQuads;
    if (n < 1)
        return;
    std::vector<std::array<double, M>> pixelRows, positionRows;
    std::vector<double> lat, lon, px, py;
    for (int32_t i = 1; i <= std::min(n, kMaxCalQuads); ++i) {
        const TCalQuad& q = Data.CalQuads[i];
        pixelRows.push_back(MakePixelRow(q.MapX, q.MapY));
        positionRows.push_back(MakePositionRow(q.Latitude, q.Longitude));
        lat.push_back(q.Latitude);
        lon.push_back(q.Longitude);
        px.push_back(q.MapX);
        py.push_back(q.MapY);
    }
    SolveInto<M>(pixelRows, lat, PixelToPosition[1]);
    SolveInto<M>(pixelRows, lon, PixelToPosition[2]);
    SolveInto<M>(positionRows, px, PositionToPixel[1]);
    SolveInto<M>(positionRows, py, PositionToPixel[2]);
}
} // namespace

void TGeoMapCalibration::CalcEquiRectCalibration() {
    FitBothWays<3>(
        CalibData, EquRectPLSP, EquRectSPPL,
        [](int32_t x, int32_t y) {
            return std::array<double, 3>{1.0, double(x), double(y)};
        },
        [](double lat, double lon) {
            return std::array<double, 3>{1.0, lat, lon};
        });
}

void TGeoMapCalibration::CalcBiquadraticCalibration() {
    FitBothWays<6>(
        CalibData, CalParsPLSP, CalParsSPPL,
        [](int32_t x, int32_t y) {
            // The model has six unknowns, so six quads give a determined fit; the squares and
            // products go through PixelProduct.
            return std::array<double, 6>{1.0,
                                         double(x),
                                         double(y),
                                         PixelProduct(x, x),
                                         PixelProduct(x, y),
                                         PixelProduct(y, y)};
        },
        [](double lat, double lon) {
            return std::array<double, 6>{1.0, lat, lon, lat * lat, lat * lon, lon * lon};
        });
}

// ---------------------------------------------------------------------------------------------
// Miller cylindrical fit
// ---------------------------------------------------------------------------------------------

void TGeoMapCalibration::CalcMillerCylCalibration() {
    const int32_t n = std::min(CalibData.NumCalQuads, kMaxCalQuads);
    if (n < 3)
        return;
    TCurveFit xFit, yFit;
    for (int32_t i = 1; i <= n; ++i) {
        const TCalQuad& q = CalibData.CalQuads[i];
        xFit.EnterStatValue(q.Longitude * kPi / 180, q.MapX);
        // Pixel y is fitted on ln(tan(pi/4 + 0.4 * latitude)), the Miller latitude stretch; at 45
        // degrees that is ln(tan 63 degrees), about 0.674.
        yFit.EnterStatValue(std::log(std::tan(0.4 * q.Latitude * kPi / 180 + kPi / 4)), q.MapY);
    }
    double quality;
    // Row 2 of MillercylPar takes the x-on-longitude fit and row 1 the y-on-latitude fit; the
    // quality figures are discarded.
    xFit.CalcLinFit(MillercylPar[2][1], MillercylPar[2][2], quality);
    yFit.CalcLinFit(MillercylPar[1][1], MillercylPar[1][2], quality);
}

// ---------------------------------------------------------------------------------------------
// Conic fit
// ---------------------------------------------------------------------------------------------

// Fits latitude on the distance from the apex (ConicPars[1], [2]) and longitude on the angle about
// it; returns the two root-mean-square errors over all points.
double TGeoMapCalibration::EvaluateApex(double& ErrLat, double& ErrLong) {
    const int32_t n = std::min(CalibData.NumCalQuads, kMaxCalQuads);
    const double x0 = ConicPars[1], y0 = ConicPars[2];
    TCurveFit fit;
    for (int32_t i = 1; i <= n; ++i) {
        const TCalQuad& q = CalibData.CalQuads[i];
        // Parallels are taken as circles about the apex, so latitude is fitted linearly on the
        // distance r. ConicPars[3] is the factor on r and ConicPars[4] the offset, as the
        // residuals below use them.
        const double r = std::sqrt((q.MapX - x0) * (q.MapX - x0) + (q.MapY - y0) * (q.MapY - y0));
        fit.EnterStatValue(r, q.Latitude);
    }
    double quality;
    fit.CalcLinFit(ConicPars[3], ConicPars[4], quality);
    double sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const TCalQuad& q = CalibData.CalQuads[i];
        const double r = std::sqrt((q.MapX - x0) * (q.MapX - x0) + (q.MapY - y0) * (q.MapY - y0));
        const double e = q.Latitude - ConicPars[3] * r - ConicPars[4];
        sum += e * e;
    }
    ErrLat = std::sqrt(sum / n);

    fit.Init();
    for (int32_t i = 1; i <= n; ++i) {
        const TCalQuad& q = CalibData.CalQuads[i];
        // Meridians are taken as rays from the apex, so longitude is fitted on the angle atan(dx /
        // dy). Points on the apex's own row, where dy is zero, are left out.
        if (q.MapY != y0)
            fit.EnterStatValue(std::atan((q.MapX - x0) / (q.MapY - y0)), q.Longitude);
    }
    fit.CalcLinFit(ConicPars[5], ConicPars[6], quality);
    sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const TCalQuad& q = CalibData.CalQuads[i];
        if (q.MapY == y0)
            continue;
        const double e =
            q.Longitude - ConicPars[5] * std::atan((q.MapX - x0) / (q.MapY - y0)) - ConicPars[6];
        sum += e * e;
    }
    ErrLong = std::sqrt(sum / n);
    // This sum of squared errors is the score the apex search minimises.
    return ErrLat * ErrLat + ErrLong * ErrLong;
}

void TGeoMapCalibration::CalcConicCalibration(int32_t MapWidth, int32_t MapHeight) {
    const int32_t n = std::min(CalibData.NumCalQuads, kMaxCalQuads);
    if (n < 3)
        return; // no error figures to compare: the parameters stay as they are
    // Bounding box of the points; it starts from the image size and zero but still widens to take
    // in points outside the image.
    int32_t xmin = MapWidth, ymin = MapHeight, xmax = 0, ymax = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const TCalQuad& q = CalibData.CalQuads[i];
        xmin = std::min(xmin, q.MapX);
        xmax = std::max(xmax, q.MapX);
        ymin = std::min(ymin, q.MapY);
        ymax = std::max(ymax, q.MapY);
    }
    int64_t cx = (static_cast<int64_t>(xmax) + xmin) / 2;
    int64_t cy = (static_cast<int64_t>(ymax) + ymin) / 2;
    // EvaluateApex overwrites ConicPars on every call, so the incoming values are kept in case no
    // candidate scores.
    const auto original = ConicPars;
    auto best = ConicPars;
    bool found = false;
    double bestQ = 1e10;
    // Coarse-to-fine search: each pass scores a 5 x 5 grid of apexes at -2 to 2 steps around the
    // centre, then recentres on the best. The step halves from 1000000 pixels down to 1, which
    // gives 20 passes and 500 evaluations.
    for (int64_t step = 1000000; step > 0; step /= 2) {
        for (int a = -2; a <= 2; ++a) {
            for (int b = -2; b <= 2; ++b) {
                ConicPars[1] = static_cast<double>(cx + a * step);
                ConicPars[2] = static_cast<double>(cy + b * step);
                double eLat, eLong;
                const double q = EvaluateApex(eLat, eLong);
                // The comparison is strict and the best is kept across passes, so ties keep the
                // earlier candidate; scores of 1e10 or more, or NaN, never count.
                if (q < bestQ) {
                    bestQ = q;
                    // The copy also holds coefficients 3 to 6 fitted for this apex, so the result
                    // keeps its matching fit.
                    best = ConicPars;
                    found = true;
                }
            }
        }
        if (found) {
            cx = RoundInt64(best[1]);
            cy = RoundInt64(best[2]);
        }
    }
    ConicPars = found ? best : original;
}

// ---------------------------------------------------------------------------------------------
// Corners and resolution
// ---------------------------------------------------------------------------------------------

void TGeoMapCalibration::CalcExtentsAndResolution(int32_t MapWidth, int32_t MapHeight) {
    auto position = [this](int32_t x, int32_t y) {
        bool valid;
        TCoords c;
        c.Latit = CalcLatitude(x, y, valid);
        c.Longit = CalcLongitude(x, y, valid);
        return c;
    };
    const int32_t w = MapWidth, h = MapHeight;
    // Corners are sampled at 0 and at the width and height themselves, one past the last pixel
    // column and row.
    CalibData.Corners[gcoTopLeft] = position(0, 0);
    CalibData.Corners[gcoBottomLeft] = position(0, h);
    CalibData.Corners[gcoBottomRight] = position(w, h);
    CalibData.Corners[gcoTopRight] = position(w, 0);
    // Without a positive width the resolution is set to 0 rather than dividing by zero.
    if (w <= 0) {
        CalibData.Resolution = 0;
        return;
    }
    const TCoords left = position(0, h / 2);
    const TCoords right = position(w, h / 2);
    double d = SphereGreatCircleDist(6378000.0, left.Latit, left.Longit, right.Latit, right.Longit);
    const double span = right.Longit - left.Longit;
    // A great-circle distance never exceeds half the circumference of 2 * pi * 6378000 m. A
    // longitude span past 180 degrees therefore adds half a circumference, and a span past 360
    // degrees adds a whole one.
    if (span > 360)
        d += 40074155.889191404; // a whole circumference
    else if (span > 180)
        d += 20037077.944595702; // half a circumference
    // The result is metres per pixel along the middle row; 1000000 m over 2000 pixels, for
    // example, gives 500.
    CalibData.Resolution = d / w;
}

// ---------------------------------------------------------------------------------------------
// Quality
// ---------------------------------------------------------------------------------------------

void TGeoMapCalibration::CalibQuality(double& QualX, double& QualY) const {
    TCurveFit xStats, yStats;
    // Only models from cmBiquadraticPn to cmUTM in enum order are checked; for any other model no
    // pairs are entered and the statistics run on empty sets.
    if (CalibModel >= cmBiquadraticPn && CalibModel <= cmUTM) {
        for (int32_t i = 1; i <= std::min(CalibData.NumCalQuads, kMaxCalQuads); ++i) {
            const TCalQuad& q = CalibData.CalQuads[i];
            int32_t px = 0, py = 0;
            if (CalibModel == cmUTM)
                CalcPixelCoordsUTM(q.Latitude, q.Longitude, px, py);
            else
                CalcPixelCoords(q.Latitude, q.Longitude, px, py);
            // Each pair is the recorded pixel against the pixel recomputed from the quad's
            // position by the current fit; UTM quads hold northing and easting, hence the separate
            // conversion.
            xStats.EnterStatValue(q.MapX, px);
            yStats.EnterStatValue(q.MapY, py);
        }
    }
    int n;
    double mx, my, sx, sy, r, maxDiff;
    xStats.CalcStatistics(n, mx, my, sx, sy, r, QualX, maxDiff);
    yStats.CalcStatistics(n, mx, my, sx, sy, r, QualY, maxDiff);
}

} // namespace orv
