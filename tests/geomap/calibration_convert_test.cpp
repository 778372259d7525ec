// Conversions between pixels and positions under each model, their failure cases, and the test of
// a position against the map's corners.
#include "geomap/GeoMapCalibration.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orv;

namespace {
// Straight parallels y = 100 (50 N) and y = 200 (49 N), straight meridians x = 100 (8 E) and
// x = 300 (10 E).
TGeoMapCalibration StraightGraticule() {
    // Builds the calibration directly, with no TGeoMap involved; lines and points use slots from
    // 1, hence the pre-increments.
    TGeoMapCalibration cal;
    cal.CalibModel = cmParabolicIp;
    auto add = [&](TGratLineKind kind, double value, std::vector<TPoint> pts) {
        TCalibLine& l = cal.CalibData.CalLines[++cal.CalibData.NumCalLines];
        l.LineType = kind;
        l.LineValue = value;
        for (const TPoint& p : pts)
            l.CalPoints[++l.NumPoints] = p;
    };
    add(gtlParallel, 50, {{0, 100}, {300, 100}, {600, 100}});
    add(gtlParallel, 49, {{0, 200}, {300, 200}, {600, 200}});
    add(gtlMeridian, 8, {{100, 0}, {100, 300}, {100, 600}});
    add(gtlMeridian, 10, {{300, 0}, {300, 300}, {300, 600}});
    // Two parallels and two meridians, each with three points, are enough for a usable table.
    EXPECT_TRUE(cal.RecalcGratMat());
    return cal;
}
} // namespace

TEST(GraticuleConversion, InterpolatesAndExtrapolates) {
    const TGeoMapCalibration cal = StraightGraticule();
    bool valid = false;
    // Row 150 lies halfway between the rows of 50 (y = 100) and 49 (y = 200), giving 49.5.
    EXPECT_NEAR(cal.CalcLatitude(200, 150, valid), 49.5, 1e-12);
    EXPECT_TRUE(valid);
    // Row 250 is 50 pixels past the 49 line at one degree per 100 pixels, so the value is
    // extrapolated linearly to 48.5.
    EXPECT_NEAR(cal.CalcLatitude(200, 250, valid), 48.5, 1e-12); // beyond the outer line
    EXPECT_NEAR(cal.CalcLongitude(200, 150, valid), 9, 1e-12);
    // Meridians are 200 pixels per 2 degrees, so x = 400, 100 pixels past the 10 E line, gives 11.
    EXPECT_NEAR(cal.CalcLongitude(400, 150, valid), 11, 1e-12);
    int32_t x = 0, y = 0;
    EXPECT_TRUE(cal.CalcPixelCoords(49.5, 9, x, y));
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 150);
}

// The table can still be built; the failure shows up only when converting.
TEST(GraticuleConversion, CoincidentCurvesAndEqualValuesFailInsteadOfDividingByZero) {
    TGeoMapCalibration cal = StraightGraticule();
    // Two parallels of different value through the same pixels: they meet everywhere.
    cal.CalibData.CalLines[2].CalPoints[1] = {0, 100};
    cal.CalibData.CalLines[2].CalPoints[2] = {300, 100};
    cal.CalibData.CalLines[2].CalPoints[3] = {600, 100};
    ASSERT_TRUE(cal.RecalcGratMat());
    bool valid = true;
    EXPECT_EQ(cal.CalcLatitude(200, 150, valid), 0);
    EXPECT_FALSE(valid);

    // Two meridians with one value: no interpolation between them.
    cal = StraightGraticule();
    cal.CalibData.CalLines[4].LineValue = 8;
    ASSERT_TRUE(cal.RecalcGratMat());
    int32_t x = 1, y = 2;
    // On failure the out-parameters keep their previous values.
    EXPECT_FALSE(cal.CalcPixelCoords(49.5, 9, x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

// A default calibration has the undefined model.
TEST(Conversion, ModelEdgeCases) {
    TGeoMapCalibration cal;
    bool valid = true;
    int32_t x = 7, y = 8;
    // Undefined: nothing converts and the pixel is left alone.
    EXPECT_EQ(cal.CalcLatitude(1, 1, valid), 0);
    EXPECT_FALSE(valid);
    valid = true;
    EXPECT_EQ(cal.CalcLongitude(1, 1, valid), 0);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(cal.CalcPixelCoords(47, 8, x, y));
    EXPECT_EQ(x, 7);

    cal.CalibModel = cmEquiRect;
    // Row 1 of EquRectPLSP is latitude as constant, x and y coefficients: 50 - 0.01 * 100 = 49.
    cal.EquRectPLSP[1][1] = 50;
    cal.EquRectPLSP[1][3] = -0.01;
    EXPECT_EQ(cal.CalcLatitude(0, 100, valid), 49);
    EXPECT_TRUE(valid);
    // Under EquiRect the UTM conversion fails and zeroes x and y, unlike CalcPixelCoords, which
    // leaves them alone.
    EXPECT_FALSE(cal.CalcPixelCoordsUTM(5300000, 450000, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    cal.CalibModel = cmMillerCylindrical;
    // MillercylPar[2][1] is the longitude slope; the latitude slope MillercylPar[1][1] stays 0.
    cal.MillercylPar[2][1] = 800;
    EXPECT_EQ(cal.CalcLatitude(10, 10, valid), 0); // slope 0: latitude not valid
    EXPECT_FALSE(valid);
    cal.CalcLongitude(10, 10, valid);
    EXPECT_TRUE(valid);

    cal.CalibModel = cmConicConformal;
    // ConicPars[2] is the apex row and ConicPars[5] the angle factor; the radial factor
    // ConicPars[3] stays 0.
    cal.ConicPars[2] = 100;
    cal.ConicPars[5] = 10;
    EXPECT_TRUE(cal.CalcPixelCoords(47, 8, x, y)); // C[3] = 0: (0, 0)
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    cal.CalcLongitude(5, 100, valid); // on the apex row
    EXPECT_FALSE(valid);
    cal.CalcLongitude(5, 101, valid);
    EXPECT_TRUE(valid);
}

// Row 1 of EquRectSPPL gives x from the constant, latitude and longitude terms, and row 2 gives y
// the same way.
TEST(Conversion, PixelsRoundHalvesToEvenAndHugeValuesFail) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmEquiRect;
    cal.EquRectSPPL[1][2] = 1; // x = latitude
    cal.EquRectSPPL[2][3] = 1; // y = longitude
    int32_t x, y;
    // 2.5 rounds to 2 and 3.5 to 4, so halves go to the even neighbour.
    ASSERT_TRUE(cal.CalcPixelCoords(2.5, 3.5, x, y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 4);
    ASSERT_TRUE(cal.CalcPixelCoords(-2.5, -0.5, x, y));
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, 0);
    x = y = 9;
    // 3e9 does not fit in int32_t, so the call fails and leaves x unchanged.
    EXPECT_FALSE(cal.CalcPixelCoords(3e9, 0, x, y));
    EXPECT_EQ(x, 9);
    EXPECT_FALSE(cal.CalcPixelCoords(std::nan(""), 0, x, y));
}

// Under UTM, the latitude and longitude columns of EquRectSPPL carry northing and easting.
TEST(Conversion, UtmGridHelpersWithZeroCoefficientsReturnZero) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmUTM;
    EXPECT_EQ(cal.CalcUTMyFromNorthingX(5300000, 10), 0);
    EXPECT_EQ(cal.CalcUTMxFromEastingY(450000, 10), 0);
    // A pure scaling: x = -45000 + 0.1 E, y = 530000 - 0.1 N.
    cal.EquRectSPPL[1][1] = -45000;
    cal.EquRectSPPL[1][3] = 0.1;
    cal.EquRectSPPL[2][1] = 530000;
    cal.EquRectSPPL[2][2] = -0.1;
    // y = 530000 - 0.1 * 5299000 = 100; the pixel x (123) has no coefficient here, so it does not
    // change the result.
    EXPECT_EQ(cal.CalcUTMyFromNorthingX(5299000, 123), 100);
    // x = -45000 + 0.1 * 451000 = 100.
    EXPECT_EQ(cal.CalcUTMxFromEastingY(451000, 77), 100);
    int32_t x, y;
    EXPECT_TRUE(cal.CalcPixelCoordsUTM(5299000, 451000, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
}

// The corners span 46..48 N and 7..10 E; a point counts only when strictly inside, so points on
// any edge are outside.
TEST(PositionInMap, InsideStrictlyOutsideOnEdges) {
    TCornerArray c;
    c[gcoTopLeft] = {48, 7};
    c[gcoBottomLeft] = {46, 7};
    c[gcoBottomRight] = {46, 10};
    c[gcoTopRight] = {48, 10};
    const struct {
        double Lat, Lon;
        bool Inside;
    } cases[] = {{47, 8.5, true}, {46, 8, false}, {48, 8, false},   {47, 7, false},
                 {47, 10, false}, {49, 8, false}, {47, 6.9, false}, {47.999, 9.999, true}};
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.Lat << " " << t.Lon);
        EXPECT_EQ(PositionInMap(t.Lat, t.Lon, c), t.Inside);
    }
    // Corners in the other orientation work the same.
    std::swap(c[gcoBottomLeft], c[gcoTopRight]);
    EXPECT_TRUE(PositionInMap(47, 8.5, c));
}
