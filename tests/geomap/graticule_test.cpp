// The graticule layer: spacing and line values, what each model draws for each ShowGraticule
// setting and how many points it needs, UTM grid lines at the multiples of the spacing, markers,
// and a picture per model.
#include "MapViewAccess.h"
#include "PixelPicture.h"
#include "geomap/GraticuleLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace orv;
using orvtest::TViewMap;

namespace {

constexpr TColor kGratColor = 0xFF0000, kPointColor = 0x0000FF;

TEST(GraticuleLines, SpacingAndLineValues) {
    struct TCase {
        const char* Name;
        double Low, High, Distance;
        double Spacing;
        double First;
        size_t Count;
    };
    // 47.3..47.9: a tenth of a degree from 47.3 (47.9 itself may be reached just below it).
    // -2.5..3.2: whole degrees from -2 (truncation toward zero). 0.25 over 10 degrees: 40 lines.
    const TCase cases[] = {{"tenths", 47.3, 47.9, 0, 0.1, 47.3, 6},
                           {"whole degrees", -2.5, 3.2, 0, 1, -2, 6},
                           {"quarter degrees", 0, 10, 0.25, 0.25, 0, 40},
                           {"hundredths", 10.004, 10.09, 0, 0.01, 10.0, 9}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double f = GraticuleSpacingFactor(c.High - c.Low, c.Distance);
        EXPECT_DOUBLE_EQ(1 / f, c.Spacing);
        const std::vector<double> values = GridLineValues(c.Low, f, 1 / f, c.High);
        ASSERT_GE(values.size(), c.Count);
        ASSERT_LE(values.size(), c.Count + 1);
        for (size_t i = 0; i < c.Count; ++i)
            EXPECT_NEAR(values[i], c.First + double(i) * c.Spacing, 1e-9);
        if (values.size() > c.Count) {
            EXPECT_NEAR(values.back(), c.High, 1e-9);
        }
    }
    // Degenerate spans and steps draw nothing in that direction.
    EXPECT_EQ(GraticuleSpacingFactor(0, 0), 0);
    EXPECT_EQ(GraticuleSpacingFactor(NAN, 0), 0);
    EXPECT_TRUE(GridLineValues(0, 1e12, 1e-12, 10).empty()); // more lines than any view needs
    EXPECT_TRUE(GridLineValues(NAN, 1, 1, 10).empty());
    // UTM grid of 1000 m: from the multiple at or below the bottom-left northing to the last one
    // below the top-left northing plus 1000 m.
    const std::vector<double> northings = GridLineValues(5001234.5, 1e-3, 1000, 5012000 + 1000);
    ASSERT_EQ(northings.size(), 12u);
    EXPECT_EQ(northings.front(), 5001000);
    EXPECT_EQ(northings.back(), 5012000);
}

struct TGraticuleFixture : testing::Test {
    TViewMap Map{nullptr};

    // A 240 x 180 image shown whole; with CalibrateLatLong it spans latitude 50..47 and
    // longitude 5..9 (60 pixels per degree).
    TGraticuleFixture() {
        TBitmap image;
        orvtest::Clear(image, 240, 180, 0xE6E6E6);
        Map.UseMapImage(image, "plain.bmp");
        Map.SetBounds(0, 0, 240, 180);
    }
    static TPoint PixelOf(double Lat, double Long) {
        return {int32_t(std::lround((Long - 5) * 60)), int32_t(std::lround((50 - Lat) * 60))};
    }
    // Interior calibration points of the latitude/longitude models, as (lat, long).
    static std::vector<std::pair<double, double>> Points(size_t N) {
        const std::vector<std::pair<double, double>> all = {
            {49.5, 5.5}, {49.5, 8.5}, {47.5, 5.5}, {47.5, 8.5}, {48.5, 7}, {49, 6}, {48, 8}};
        return {all.begin(), all.begin() + long(N)};
    }
    void CalibrateLatLong(TCalibModel Model, size_t N) {
        Map.SetCalibModel(Model);
        for (const auto& [lat, lng] : Points(N)) {
            const TPoint p = PixelOf(lat, lng);
            ASSERT_TRUE(Map.AddCalibPoint(lat, lng, p.X, p.Y));
        }
    }
    // Zone 32 north, 100 m per pixel: northing 5300000 at the top, easting 400000 at the left.
    void CalibrateUTM() {
        Map.SetCalibModel(cmUTM);
        Map.SetUTMZone(32);
        Map.SetUTMHemisphere(hemiNorth);
        for (const TPoint p : {TPoint{20, 20}, TPoint{220, 20}, TPoint{20, 160}, TPoint{220, 160}})
            ASSERT_TRUE(Map.AddCalibPoint(5300000.0 - p.Y * 100, 400000.0 + p.X * 100, 32,
                                          hemiNorth, p.X, p.Y));
    }
    // Parallels at 49.5 and 48, meridians at 6 and 8, three points each (slightly bent).
    void CalibrateParabolic() {
        Map.SetCalibModel(cmParabolicIp);
        for (double lat : {49.5, 48.0})
            for (int32_t x : {20, 120, 220}) {
                const TPoint p = PixelOf(lat, 5 + x / 60.0);
                ASSERT_TRUE(Map.AddCalibPoint(gtlParallel, lat, p.X, p.Y + (x == 120 ? 3 : 0)));
            }
        for (double lng : {6.0, 8.0})
            for (int32_t y : {20, 90, 160}) {
                const TPoint p = PixelOf(50 - y / 60.0, lng);
                ASSERT_TRUE(Map.AddCalibPoint(gtlMeridian, lng, p.X + (y == 90 ? 3 : 0), p.Y));
            }
    }
    int CountColored(TColor Color) const {
        const TColor stored = Stored(Color);
        int n = 0;
        for (int32_t y = 2; y < 178; ++y)
            for (int32_t x = 2; x < 238; ++x)
                n += Aux(x, y) == stored;
        return n;
    }
    TColor Aux(int32_t X, int32_t Y) const { return Map.AuxBitmap().Canvas().Pixels(X, Y); }
    TColor Stored(TColor C) const {
        return PixelToColor(Map.AuxBitmap().StoredValue(ColorToPixel(C)));
    }
    void Show(TShowGrat Show) {
        Map.SetShowGrat(Show);
        Map.PaintNow();
    }
};

TEST_F(TGraticuleFixture, EachModelNeedsItsPointsForLinesButMarksAnyNumber) {
    struct TCase {
        const char* Name;
        TCalibModel Model;
        size_t Points;
        TShowGrat Show;
        bool Lines;
        bool Markers;
    };
    const TCase cases[] = {
        {"equirect, two points", cmEquiRect, 2, sgLines, false, false},
        {"equirect, three points", cmEquiRect, 3, sgLines, true, false},
        {"equirect, markers only", cmEquiRect, 3, sgPoints, false, true},
        {"biquadratic, five points", cmBiquadraticPn, 5, sgPointsAndLines, false, true},
        {"biquadratic, six points", cmBiquadraticPn, 6, sgPointsAndLines, true, true},
        {"miller", cmMillerCylindrical, 3, sgPointsAndLines, true, true},
        {"conic", cmConicConformal, 3, sgLines, true, false},
        {"UTM grid on another model", cmEquiRect, 3, sgUTMGrid, false, false},
        {"markers and UTM grid on another model", cmEquiRect, 3, sgPointsAndUTMGrid, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Map.ClearCalibData();
        CalibrateLatLong(c.Model, c.Points);
        Show(c.Show);
        // The marker's cross covers its centre; away from the markers only lines are drawn.
        for (const auto& [lat, lng] : Points(c.Points)) {
            const TPoint p = PixelOf(lat, lng);
            EXPECT_EQ(Aux(p.X, p.Y) == Stored(kPointColor), c.Markers);
        }
        EXPECT_EQ(CountColored(kGratColor) > 100, c.Lines);
        Map.SetShowGrat(sgNone);
    }
}

TEST_F(TGraticuleFixture, EquiRectParallelsAndMeridiansLieOnTheWholeDegrees) {
    CalibrateLatLong(cmEquiRect, 3);
    Show(sgLines);
    // Extent 50..47 and 5..9: a line every degree. Rows 60 and 120 are 49 and 48 degrees; column
    // 30 lies between meridians.
    for (int32_t y = 2; y < 178; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(Aux(30, y) == Stored(kGratColor), y == 60 || y == 120);
    }
    for (int32_t x = 2; x < 238; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Aux(x, 30) == Stored(kGratColor), x == 60 || x == 120 || x == 180);
    }
}

TEST_F(TGraticuleFixture, UTMGridLinesLieAtTheMultiplesOfTheSpacing) {
    CalibrateUTM();
    Map.SetUTMGridDist(5000);
    Show(sgPointsAndUTMGrid);
    // 100 m per pixel: northings 5295000, 5290000, 5285000 at rows 50, 100, 150; eastings
    // 405000 .. 420000 at columns 50 .. 200.
    for (int32_t y = 2; y < 178; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(Aux(75, y) == Stored(kGratColor), y % 50 == 0);
    }
    for (int32_t x = 2; x < 238; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Aux(x, 75) == Stored(kGratColor), x % 50 == 0);
    }
    for (const TPoint p : {TPoint{20, 20}, TPoint{220, 20}, TPoint{20, 160}, TPoint{220, 160}})
        EXPECT_EQ(Aux(p.X, p.Y), Stored(kPointColor));
}

TEST_F(TGraticuleFixture, UTMGridIsClippedToTheImageWhereverTheViewLies) {
    CalibrateUTM();
    Map.SetUTMGridDist(3000);
    // A view larger than the image, panned freely so that the image lies at control pixels
    // (30, 30)..(270, 210).
    Map.SetBounds(0, 0, 300, 240);
    Map.SetFrameStyle(frsNone);
    Map.SetConfinePan(false);
    Map.SetTopLeft({-30, -30});
    Show(sgUTMGrid);
    // Lines every 30 image pixels: eastings at image columns -10, 20, .., 230, northings at image
    // rows -10, 20, .., 200. Those outside the image are not drawn; those inside reach its right
    // and bottom edges.
    int outside = 0;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 300; ++x)
            outside +=
                !(x >= 30 && x < 270 && y >= 30 && y < 210) && Aux(x, y) == Stored(kGratColor);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Aux(265, 80), Stored(kGratColor));  // northing at image row 50
    EXPECT_EQ(Aux(260, 205), Stored(kGratColor)); // easting at image column 230
}

TEST_F(TGraticuleFixture, ParabolicModelTracesEveryLineAndMarksEveryPoint) {
    CalibrateParabolic();
    Show(sgPointsAndLines);
    // The parallel at 49.5 (row 30) bends to row 33 in the middle; the meridian at 6 (column 60)
    // to column 63.
    // Between the markers: y = 30 + 3 (1 - (50/100)^2) = 32.25 at x = 70, and x = 62.25 at
    // y = 55.
    EXPECT_EQ(Aux(70, 32), Stored(kGratColor));
    EXPECT_EQ(Aux(62, 55), Stored(kGratColor));
    const TCalibData& data = Map.CalibData();
    for (int32_t i = 1; i <= data.NumCalLines; ++i)
        for (int32_t k = 1; k <= data.CalLines[i].NumPoints; ++k) {
            const TPoint p = data.CalLines[i].CalPoints[k];
            EXPECT_EQ(Aux(p.X, p.Y), Stored(kPointColor));
        }
}

// One parallel of the parabolic model through the given map-image pixels, drawn alone.
TEST_F(TGraticuleFixture, ParabolicCurveRoundsItsOwnValuesAndStaysOffTheEdge) {
    const auto drawParallel = [&](std::initializer_list<TPoint> Points) {
        Map.ClearCalibData();
        Map.SetCalibModel(cmParabolicIp);
        for (const TPoint p : Points)
            ASSERT_TRUE(Map.AddCalibPoint(gtlParallel, 49.5, p.X, p.Y));
        Show(sgLines);
    };
    // y = 66 - 11 x + x^2 / 2 gives 5.5 at x = 11, which rounds to 6, the even neighbour; the
    // square is taken before it is scaled.
    drawParallel({{10, 6}, {12, 6}, {14, 10}});
    EXPECT_EQ(Aux(11, 6), Stored(kGratColor));
    EXPECT_NE(Aux(11, 5), Stored(kGratColor));
    // A curve so steep that it leaves every pixel range within the view goes on leaving it: no
    // line runs back to the control's corner.
    Map.SetShowGrat(sgNone);
    Map.SetFrameStyle(frsNone);
    Map.SetMagnification(0.05);
    drawParallel({{100, 179}, {101, 0}, {102, 179}});
    int leftEdge = 0;
    for (int32_t y = 0; y < 180; ++y)
        leftEdge += Aux(0, y) == Stored(kGratColor);
    EXPECT_EQ(leftEdge, 0);
}

// Counts beyond the arrays of the record (an application may set any record) draw what the full
// arrays draw and read nothing beyond them.
TEST_F(TGraticuleFixture, CountsBeyondTheArraysDrawTheFullArrays) {
    const auto picture = [&](const TCalibData& Data, TShowGrat Show) {
        Map.SetCalibData(Data);
        Map.SetShowGrat(Show);
        Map.PaintNow();
        std::vector<TColor> pixels;
        for (int32_t y = 0; y < 180; ++y)
            for (int32_t x = 0; x < 240; ++x)
                pixels.push_back(Aux(x, y));
        Map.SetShowGrat(sgNone);
        return pixels;
    };
    CalibrateLatLong(cmEquiRect, 3);
    TCalibData quads = Map.CalibData();
    for (TCalQuad& quad : quads.CalQuads)
        quad = quads.CalQuads[2];
    quads.NumCalQuads = kMaxCalQuads;
    const std::vector<TColor> fullQuads = picture(quads, sgPoints);
    quads.NumCalQuads = kMaxCalQuads + 100000;
    EXPECT_TRUE(picture(quads, sgPoints) == fullQuads);

    Map.ClearCalibData();
    CalibrateParabolic();
    TCalibData lines = Map.CalibData();
    TCalibLine line = lines.CalLines[1];
    line.NumPoints = kMaxLinePoints;
    for (TCalibLine& each : lines.CalLines)
        each = line;
    lines.NumCalLines = kMaxCalLines;
    const std::vector<TColor> fullLines = picture(lines, sgPointsAndLines);
    for (TCalibLine& each : lines.CalLines)
        each.NumPoints = kMaxLinePoints + 1000;
    lines.NumCalLines = kMaxCalLines + 1000;
    EXPECT_TRUE(picture(lines, sgPointsAndLines) == fullLines);
}

TEST_F(TGraticuleFixture, PicturePerModel) {
    struct TCase {
        const char* File;
        TCalibModel Model;
    };
    const TCase cases[] = {{"geomap_graticule_equirect.png", cmEquiRect},
                           {"geomap_graticule_biquadratic.png", cmBiquadraticPn},
                           {"geomap_graticule_conic.png", cmConicConformal},
                           {"geomap_graticule_miller.png", cmMillerCylindrical},
                           {"geomap_graticule_utm.png", cmUTM},
                           {"geomap_graticule_parabolic.png", cmParabolicIp}};
    Map.SetGratLineDist(0.5);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        Map.ClearCalibData();
        if (c.Model == cmUTM)
            CalibrateUTM();
        else if (c.Model == cmParabolicIp)
            CalibrateParabolic();
        else
            CalibrateLatLong(c.Model, 7);
        Show(c.Model == cmUTM ? sgPointsAndUTMGrid : sgPointsAndLines);
        EXPECT_GT(CountColored(kGratColor), 200);
        Map.Surface().SaveToPNGFile(orvtest::OutputFile(c.File));
    }
}

} // namespace
