// TGeoMap: the graticule layer.
//   dispatch            what ShowGraticule and the model draw, and how many points they need
//   parallels/meridians lines over the corners' extent, traced in 10 or 100 segments per model
//   parabolic curves    the fitted curve of each calibration line, pixel by pixel across the view
//   UTM grid            northing and easting lines between the image edges, clipped to the image
//   markers             cross and three diamonds at every calibration point
// Degenerate extents (a span of 0, no finite corners, a spacing too fine to step) draw nothing in
// that direction, and no direction draws more than kMaxLinesPerDirection lines, so a failed fit
// or an extreme spacing can never stall a paint.
#include "geobasics/Orv_geobasics.h"
#include "geomap/GraticuleLines.h"
#include "geomap/Orv_geomap.h"
#include "geomap/ViewMath.h"
#include "kits/num/Orv_math1.h"
#include "kits/num/Orv_math2.h"
#include "kits/num/Orv_sline.h"
#include "platform/sysutils.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// White, drawn as the middle of a marker's three diamonds, between the two in the calibration
// colour.
constexpr TColor kMarkerRing = 0xFFFFFF;

// Drawing helper built for a single paint; it holds references to the map and the canvas, so it
// must not outlive either.
class TGraticulePainter {
public:
    TGraticulePainter(const TGeoMap& Map, TCanvas& Canvas) : FMap(Map), FCanvas(Canvas) {}

    void Draw() {
        const TCalibModel model = FMap.CalibModel();
        const TShowGrat show = FMap.ShowGraticule();
        const TCalibData& data = FMap.CalibData();
        if (model == cmUndefined)
            return;
        const bool lines = show == sgLines || show == sgPointsAndLines;
        const bool grid = show == sgUTMGrid || show == sgPointsAndUTMGrid;
        // Markers are drawn with the UTM grid only under the UTM model.
        const bool points = show == sgPoints || show == sgPointsAndLines ||
                            (show == sgPointsAndUTMGrid && model == cmUTM);
        // The parabolic model draws from its graticule lines, not from quads, and ignores the grid
        // setting.
        if (model == cmParabolicIp) {
            DrawParabolicLines(lines, points);
            return;
        }
        // Lines and grid need as many quads as the fit has unknowns: six for biquadratic, three
        // otherwise. Markers are drawn regardless.
        const int32_t needed = model == cmBiquadraticPn ? 6 : 3;
        if (data.NumCalQuads >= needed) {
            if (lines) {
                const int32_t segments = model == cmEquiRect || model == cmUTM ? 10 : 100;
                // Under the conic model a meridian is a ray from the apex, so it is drawn as one
                // straight segment.
                DrawParallelsAndMeridians(segments, model == cmConicConformal);
            }
            if (grid && model == cmUTM)
                DrawUTMGrid();
        }
        if (points)
            for (int32_t i = 1; i <= std::min(data.NumCalQuads, kMaxCalQuads); ++i)
                DrawMarker(FMap.MapImageToControl({data.CalQuads[i].MapX, data.CalQuads[i].MapY}));
    }

private:
    TPoint PositionPixel(double Lat, double Long) const {
        TPoint pixel{0, 0};
        FMap.CalcPixelCoords(Lat, Long, pixel.X, pixel.Y);
        return FMap.MapImageToControl(pixel);
    }
    void MoveTo(TPoint P) { FCanvas.MoveTo(P.X, P.Y); }
    void LineTo(TPoint P) { FCanvas.LineTo(P.X, P.Y); }

    // The extent runs from the lower of the two bottom latitudes to the higher of the two top
    // ones, and likewise for longitudes from left to right.
    void DrawParallelsAndMeridians(int32_t Segments, bool StraightMeridians) {
        const TCornerArray& c = FMap.CalibData().Corners;
        const double latLo = std::min(c[gcoBottomLeft].Latit, c[gcoBottomRight].Latit);
        const double latHi = std::max(c[gcoTopLeft].Latit, c[gcoTopRight].Latit);
        const double longLo = std::min(c[gcoTopLeft].Longit, c[gcoBottomLeft].Longit);
        const double longHi = std::max(c[gcoTopRight].Longit, c[gcoBottomRight].Longit);
        FCanvas.Pen().SetColor(FMap.ColorGraticule());
        const double latF = GraticuleSpacingFactor(latHi - latLo, FMap.GratLineDist());
        if (latF > 0)
            for (const double lat : GridLineValues(latLo, latF, 1.0 / latF, latHi)) {
                MoveTo(PositionPixel(lat, longLo));
                // Each parallel is traced as Segments straight pieces with an equal longitude
                // step.
                for (int32_t k = 1; k <= Segments; ++k)
                    LineTo(PositionPixel(lat, longLo + k * (longHi - longLo) / Segments));
            }
        const double longF = GraticuleSpacingFactor(longHi - longLo, FMap.GratLineDist());
        if (longF > 0)
            for (const double lng : GridLineValues(longLo, longF, 1.0 / longF, longHi)) {
                MoveTo(PositionPixel(latLo, lng));
                if (StraightMeridians) {
                    LineTo(PositionPixel(latHi, lng));
                    continue;
                }
                for (int32_t k = 1; k <= Segments; ++k)
                    LineTo(PositionPixel(latLo + (latHi - latLo) * k / Segments, lng));
            }
    }

    // One curve per calibration line through its points, traced across the visible image.
    void DrawParabolicLines(bool Lines, bool Points) {
        const TCalibData& data = FMap.CalibData();
        // The parabola is refitted from the points at paint time, independent of the graticule
        // table, with the same axis choice as RecalcGratMat.
        TCurveFit fit;
        for (int32_t i = 1; i <= std::min(data.NumCalLines, kMaxCalLines); ++i) {
            const TCalibLine& line = data.CalLines[i];
            const int32_t numPoints = std::min(line.NumPoints, kMaxLinePoints);
            if (Lines) {
                FCanvas.Pen().SetColor(FMap.ColorGraticule());
                fit.Init();
                const bool parallel = line.LineType == gtlParallel;
                for (int32_t k = 1; k <= numPoints; ++k) {
                    const TPoint p = line.CalPoints[k];
                    parallel ? fit.EnterStatValue(p.X, p.Y) : fit.EnterStatValue(p.Y, p.X);
                }
                double c0 = 0, c1 = 0, c2 = 0, quality = 0;
                fit.CalcParabolFit(c0, c1, c2, quality);
                TraceCurve(parallel, c0, c1, c2);
            }
            if (Points)
                for (int32_t k = 1; k <= numPoints; ++k)
                    DrawMarker(FMap.MapImageToControl(line.CalPoints[k]));
        }
    }

    // A parallel runs along x (y = c0 + c1 x + c2 x^2), a meridian along y.
    void TraceCurve(bool AlongX, double c0, double c1, double c2) {
        const TPoint topLeft = FMap.TopLeft();
        const double start = AlongX ? topLeft.X : topLeft.Y;
        // The trace covers the view in image pixels, one per step. With an 800-pixel-wide view at
        // magnification 2 starting at x = 100, t runs to 500, giving 400 line pieces.
        const double end = start + (AlongX ? FMap.Width() : FMap.Height()) / FMap.Magnification();
        // Values beyond the pixel range keep their side of the view, so the trace stays off it.
        const auto pixel = [&](double t) -> TPoint {
            const int32_t across = RoundSaturated(c0 + c1 * t + c2 * (t * t));
            const int32_t along = RoundSaturated(t);
            return FMap.MapImageToControl(AlongX ? TPoint{along, across} : TPoint{across, along});
        };
        double t = start;
        MoveTo(pixel(t));
        while (end > t) {
            t += 1;
            LineTo(pixel(t));
        }
    }

    void DrawUTMGrid() {
        const TCalibData& data = FMap.CalibData();
        const TCornerArray& c = data.Corners;
        double blE = 0, blN = 0, brE = 0, brN = 0, tlE = 0, tlN = 0;
        int32_t zone = 0;
        LatLongToUTM(c[gcoBottomLeft].Latit, c[gcoBottomLeft].Longit, data.Ellipsoid, zone, blE,
                     blN);
        LatLongToUTM(c[gcoBottomRight].Latit, c[gcoBottomRight].Longit, data.Ellipsoid, zone, brE,
                     brN);
        LatLongToUTM(c[gcoTopLeft].Latit, c[gcoTopLeft].Longit, data.Ellipsoid, zone, tlE, tlN);
        FCanvas.Pen().SetColor(FMap.ColorGraticule());
        // Without a positive grid distance, the spacing is a tenth of the north-south extent
        // passed through Round125, and at least 1.
        double d = FMap.UTMGridDist();
        if (!(d > 0)) {
            d = Round125(std::fabs(tlN - blN) / 10);
            if (d < 1)
                d = 1;
        }
        const int32_t w = FMap.MapImgWidth(), h = FMap.MapImgHeight();
        // Northings start at blN truncated to a multiple of d, so 5123456 with d = 1000 gives
        // 5123000. They run one step past the top northing so the top edge is covered, and each
        // line spans image x from 0 to w.
        for (const double n : GridLineValues(blN, 1.0 / d, d, tlN + d))
            DrawClipped(FMap.MapImageToControl({0, FMap.CalcUTMyFromNorthingX(n, 0)}),
                        FMap.MapImageToControl({w, FMap.CalcUTMyFromNorthingX(n, w)}));
        // Eastings run from the bottom-left easting to the bottom-right easting, each line
        // spanning the image from row 0 to h.
        for (const double e : GridLineValues(blE, 1.0 / d, d, brE))
            DrawClipped(FMap.MapImageToControl({FMap.CalcUTMxFromEastingY(e, 0), 0}),
                        FMap.MapImageToControl({FMap.CalcUTMxFromEastingY(e, h), h}));
    }

    // Clipped to the image's rectangle in control pixels, wherever the view lies over the image.
    void DrawClipped(TPoint P0, TPoint P1) {
        TSLine line;
        line.LineFrom2Points(P0.X, P0.Y, P1.X, P1.Y);
        const double mag = FMap.Magnification();
        const TPoint topLeft = FMap.TopLeft();
        // The box is the image in control pixels: with top-left (100, 50), magnification 2 and a
        // 1000 x 800 image, it runs from (-200, -100) to (1800, 1500). A line that misses the box
        // draws nothing.
        const double left = -static_cast<double>(topLeft.X) * mag;
        const double top = -static_cast<double>(topLeft.Y) * mag;
        const double right = (static_cast<double>(FMap.MapImgWidth()) - topLeft.X) * mag;
        const double bottom = (static_cast<double>(FMap.MapImgHeight()) - topLeft.Y) * mag;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!line.ClipBox(left, top, right, bottom, x1, y1, x2, y2))
            return;
        FCanvas.MoveTo(Round(x1), Round(y1));
        FCanvas.LineTo(Round(x2), Round(y2));
    }

    void Diamond(TPoint P, int32_t R) {
        FCanvas.MoveTo(P.X - R, P.Y);
        FCanvas.LineTo(P.X, P.Y - R);
        FCanvas.LineTo(P.X + R, P.Y);
        FCanvas.LineTo(P.X, P.Y + R);
        FCanvas.LineTo(P.X - R, P.Y);
    }

    // A 16-pixel cross plus diamonds of radius 8, 9 and 10, the middle one white; the pen ends in
    // the calibration colour.
    void DrawMarker(TPoint P) {
        FCanvas.Pen().SetColor(FMap.ColorCalibPoints());
        FCanvas.MoveTo(P.X - 8, P.Y);
        FCanvas.LineTo(P.X + 8, P.Y);
        FCanvas.MoveTo(P.X, P.Y - 8);
        FCanvas.LineTo(P.X, P.Y + 8);
        Diamond(P, 8);
        FCanvas.Pen().SetColor(kMarkerRing);
        Diamond(P, 9);
        FCanvas.Pen().SetColor(FMap.ColorCalibPoints());
        Diamond(P, 10);
    }

    const TGeoMap& FMap;
    TCanvas& FCanvas;
};

} // namespace

// Returns lines per unit: 1 / Distance when a spacing is set, otherwise a power of ten taken from
// the span. A span of 0.03, for example, becomes 0.3 then 3, giving 100 and a step of 0.01; a span
// of 1 or more gives 1. A zero or non-finite span returns 0, which callers treat as nothing to
// draw.
double GraticuleSpacingFactor(double Span, double Distance) {
    if (Distance > 0)
        return 1.0 / Distance;
    double a = std::fabs(Span);
    if (!(a > 0) || !std::isfinite(a))
        return 0;
    double f = 1.0;
    while (a < 1) {
        f *= 10;
        a *= 10;
    }
    return f;
}

std::vector<double> GridLineValues(double Low, double F, double Step, double Limit) {
    std::vector<double> values;
    // The start is truncated toward zero to a multiple of 1 / F, so a negative start can lie above
    // Low: -47.25 with F = 10 gives -47.2.
    double value = std::trunc(Low * F) / F;
    // A non-positive or NaN step, or a non-finite start, yields no lines.
    if (!(Step > 0) || !std::isfinite(value))
        return values;
    for (; value < Limit; value += Step) {
        // Too many lines, or a step too small to change the value, returns an empty list rather
        // than a partial one, which bounds the loop.
        if (values.size() == kMaxLinesPerDirection || value + Step == value)
            return {};
        values.push_back(value);
    }
    return values;
}

void TGeoMap::DrawGraticuleLayer(TCanvas& Canvas) {
    // A fresh painter is built for each call, so nothing carries over between paints.
    TGraticulePainter(*this, Canvas).Draw();
}

} // namespace orv
