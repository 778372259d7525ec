// The calibration fits: recovering known parameters under every model, the graticule table,
// degenerate input, corners, resolution and quality.
#include "geomap/GeoMapCalibration.h"

#include "kits/core/Orv_orvbase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace orv;

namespace {
constexpr double kPi = std::numbers::pi;

// Appends in the next 1-based slot; it does no capacity check, so callers stay within the array.
void AddQuad(TCalibData& D, double Lat, double Long, int32_t X, int32_t Y) {
    D.CalQuads[++D.NumCalQuads] = TCalQuad{Lat, Long, X, Y};
}

// Same append scheme for lines and their points, both numbered from 1.
void AddLine(TCalibData& D, TGratLineKind Kind, double Value, std::vector<TPoint> Points) {
    TCalibLine& line = D.CalLines[++D.NumCalLines];
    line.LineType = Kind;
    line.LineValue = Value;
    for (const TPoint& p : Points)
        line.CalPoints[++line.NumPoints] = p;
}

// A 3 x 3 grid of pixels over a 1000 x 800 image.
std::vector<TPoint> GridPixels() {
    std::vector<TPoint> pts;
    for (int32_t x : {40, 500, 960})
        for (int32_t y : {30, 410, 770})
            pts.push_back({x, y});
    return pts;
}
} // namespace

TEST(CalibrationFit, FirstOrderRecoversAffineParametersBothWays) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmEquiRect;
    // Positions from an affine map of the pixels, slightly rotated.
    for (const TPoint& p : GridPixels())
        AddQuad(cal.CalibData, 47.9 - 0.001 * p.Y + 0.00002 * p.X,
                7.5 + 0.0015 * p.X + 0.00003 * p.Y, p.X, p.Y);
    cal.CalcEquiRectCalibration();
    // EquRectPLSP[1] holds latitude as constant, x coefficient and y coefficient, matching the
    // generating formula.
    const double expect[3] = {47.9, 0.00002, -0.001};
    for (int c = 1; c <= 3; ++c)
        EXPECT_NEAR(cal.EquRectPLSP[1][c], expect[c - 1], 1e-12);
    EXPECT_NEAR(cal.EquRectPLSP[2][2], 0.0015, 1e-12);
    // Every stored pixel comes back from its position.
    for (int i = 1; i <= cal.CalibData.NumCalQuads; ++i) {
        const TCalQuad& q = cal.CalibData.CalQuads[i];
        int32_t x = -1, y = -1;
        ASSERT_TRUE(cal.CalcPixelCoords(q.Latitude, q.Longitude, x, y));
        EXPECT_EQ(x, q.MapX);
        EXPECT_EQ(y, q.MapY);
    }
}

TEST(CalibrationFit, PixelXFromPositionThreePoints) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmEquiRect;
    // These give x = 18, 19 and 29 from 10 + 2 lat + 3 lon; three non-collinear positions fix the
    // three coefficients exactly.
    const double pos[3][2] = {{1, 2}, {3, 1}, {2, 5}};
    for (const auto& p : pos)
        AddQuad(cal.CalibData, p[0], p[1], static_cast<int32_t>(10 + 2 * p[0] + 3 * p[1]), 0);
    cal.CalcEquiRectCalibration();
    EXPECT_NEAR(cal.EquRectSPPL[1][1], 10, 1e-12);
    EXPECT_NEAR(cal.EquRectSPPL[1][2], 2, 1e-12);
    EXPECT_NEAR(cal.EquRectSPPL[1][3], 3, 1e-12);
}

TEST(CalibrationFit, FewerPointsThanUnknownsReproduceThePoints) {
    // One and two points: the minimum-norm fit still reproduces each point exactly.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        TGeoMapCalibration cal;
        cal.CalibModel = cmEquiRect;
        AddQuad(cal.CalibData, 47.5, 8.0, 100, 200);
        if (n == 2)
            AddQuad(cal.CalibData, 46.5, 9.0, 900, 700);
        cal.CalcEquiRectCalibration();
        for (int i = 1; i <= n; ++i) {
            const TCalQuad& q = cal.CalibData.CalQuads[i];
            bool valid;
            EXPECT_NEAR(cal.CalcLatitude(q.MapX, q.MapY, valid), q.Latitude, 1e-9);
            EXPECT_TRUE(valid);
            EXPECT_NEAR(cal.CalcLongitude(q.MapX, q.MapY, valid), q.Longitude, 1e-9);
        }
    }
}

TEST(CalibrationFit, PixelsOnOneLineStillGiveMinimumNormCoefficients) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmEquiRect;
    // Pixels on the diagonal x = y make the x and y columns equal, so only their sum is
    // determined: latitude rises 0.1 per 50 pixels, a sum of 0.002, and the minimum-norm split
    // gives 0.001 each.
    for (int i = 0; i < 4; ++i)
        AddQuad(cal.CalibData, 47 + 0.1 * i, 8 + 0.2 * i, 100 + 50 * i, 100 + 50 * i);
    cal.CalcEquiRectCalibration();
    // x and y columns are equal: the slope is shared between them.
    EXPECT_NEAR(cal.EquRectPLSP[1][2], cal.EquRectPLSP[1][3], 1e-12);
    EXPECT_NE(cal.EquRectPLSP[1][2], 0);
    bool valid;
    // Pixel (200, 200) is the i = 2 point, with latitude 47.2.
    EXPECT_NEAR(cal.CalcLatitude(200, 200, valid), 47.2, 1e-9);
}

TEST(CalibrationFit, SecondOrderRecoversQuadraticParameters) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmBiquadraticPn;
    // Ordered as CalParsPLSP[1] expects: constant, x, y, x^2, xy, y^2.
    const double p[6] = {48.0, 1e-4, -9e-4, 2e-8, -3e-8, 4e-8};
    // A 5 x 5 grid gives 25 points for six unknowns per coordinate.
    for (int32_t x = 0; x <= 1000; x += 250)
        for (int32_t y = 0; y <= 800; y += 200) {
            const double lat =
                p[0] + p[1] * x + p[2] * y + p[3] * x * x + p[4] * x * y + p[5] * y * y;
            AddQuad(cal.CalibData, lat, 8 + 0.001 * x, x, y);
        }
    cal.CalcBiquadraticCalibration();
    for (int c = 1; c <= 6; ++c)
        EXPECT_NEAR(cal.CalParsPLSP[1][c], p[c - 1], 1e-12 + 1e-9 * std::fabs(p[c - 1]));
    bool valid;
    EXPECT_NEAR(cal.CalcLatitude(333, 444, valid),
                p[0] + p[1] * 333 + p[2] * 444 + p[3] * 333 * 333 + p[4] * 333 * 444 +
                    p[5] * 444 * 444,
                1e-9); // the unscaled design with x^2 ~ 1e6 costs a few digits
    double qx, qy;
    cal.CalibQuality(qx, qy);
    EXPECT_LT(qx, 0.5);
    EXPECT_LT(qy, 0.5);
}

TEST(CalibrationFit, MillerFromAMillerProjection) {
    // A true Miller projection: x = 800 lambda + 500, y = -800 * 1.25 ln tan(pi/4 + 0.4 phi) + 400.
    TGeoMapCalibration cal;
    cal.CalibModel = cmMillerCylindrical;
    const double lats[] = {-60, -20, 0, 35, 70}, lons[] = {-150, -40, 30, 170};
    for (double lat : lats)
        for (double lon : lons) {
            const double x = 800 * lon * kPi / 180 + 500;
            // -800 * 1.25 = -1000, the latitude slope the fit should find.
            const double y = -1000 * std::log(std::tan(kPi / 4 + 0.4 * lat * kPi / 180)) + 400;
            AddQuad(cal.CalibData, lat, lon, Round(x), Round(y));
        }
    cal.CalcMillerCylCalibration();
    // The stored pixels are rounded to whole pixels, which the slopes feel a little.
    EXPECT_NEAR(cal.MillercylPar[2][1], 800, 0.5);
    EXPECT_NEAR(cal.MillercylPar[2][2], 500, 0.5);
    EXPECT_NEAR(cal.MillercylPar[1][1], -1000, 0.5);
    EXPECT_NEAR(cal.MillercylPar[1][2], 400, 0.5);
    // Round trip pixel -> position -> pixel.
    for (const TPoint& p : GridPixels()) {
        bool vlat, vlon;
        const double lat = cal.CalcLatitude(p.X, p.Y, vlat);
        const double lon = cal.CalcLongitude(p.X, p.Y, vlon);
        ASSERT_TRUE(vlat && vlon);
        int32_t x, y;
        ASSERT_TRUE(cal.CalcPixelCoords(lat, lon, x, y));
        EXPECT_EQ(x, p.X);
        EXPECT_EQ(y, p.Y);
    }
    // Two points leave the parameters as they were.
    const auto before = cal.MillercylPar;
    // Shrinking the count makes the fit treat the data as too few points.
    cal.CalibData.NumCalQuads = 2;
    cal.CalcMillerCylCalibration();
    EXPECT_EQ(cal.MillercylPar, before);
}

TEST(CalibrationFit, ConicFindsTheApexOfItsOwnModel) {
    // Latitude linear in the distance from the apex, longitude linear in the angle about it.
    const double x0 = 437, y0 = -2731, kr = -0.0021, dr = 55.0, ka = 61.0, da = 9.0;
    TGeoMapCalibration cal;
    cal.CalibModel = cmConicConformal;
    for (int32_t x = 50; x <= 950; x += 225)
        for (int32_t y = 60; y <= 760; y += 175) {
            const double r = std::hypot(x - x0, y - y0);
            // The angle is measured from the vertical through the apex, as atan of dx over dy.
            const double theta = std::atan((x - x0) / (y - y0));
            AddQuad(cal.CalibData, kr * r + dr, ka * theta + da, x, y);
        }
    // The image width and height are passed to the conic fit, which also takes its points from
    // CalibData.
    cal.CalcConicCalibration(1000, 800);
    EXPECT_NEAR(cal.ConicPars[1], x0, 1.0);
    EXPECT_NEAR(cal.ConicPars[2], y0, 1.0);
    EXPECT_NEAR(cal.ConicPars[3], kr, 1e-5);
    EXPECT_NEAR(cal.ConicPars[5], ka, 0.1);
    double qx, qy;
    cal.CalibQuality(qx, qy);
    EXPECT_LT(qx, 1.0);
    EXPECT_LT(qy, 1.0);
}

TEST(CalibrationFit, ConicFitsATrueLambertConformalConicMap) {
    // Spherical Lambert conformal conic with standard parallels 45 and 49, a small alpine region,
    // 100 m per pixel. The conic model matches it within a few pixels.
    const double R = 6378000, phi1 = 45 * kPi / 180, phi2 = 49 * kPi / 180, lam0 = 10 * kPi / 180;
    // n is the cone constant and F the scale term for the two standard parallels; rho gives the
    // radius for a latitude in radians.
    const double n = std::log(std::cos(phi1) / std::cos(phi2)) /
                     std::log(std::tan(kPi / 4 + phi2 / 2) / std::tan(kPi / 4 + phi1 / 2));
    const double F = std::cos(phi1) * std::pow(std::tan(kPi / 4 + phi1 / 2), n) / n;
    auto rho = [&](double phi) { return R * F / std::pow(std::tan(kPi / 4 + phi / 2), n); };
    // The radius at 47 N centres the projection, so (47, 10) lands on pixel (600, 500).
    const double rho0 = rho(47 * kPi / 180);
    auto project = [&](double lat, double lon, double& x, double& y) {
        const double r = rho(lat * kPi / 180), t = n * (lon * kPi / 180 - lam0);
        // Dividing by 100 converts metres to pixels.
        x = 600 + r * std::sin(t) / 100;
        y = 500 - (rho0 - r * std::cos(t)) / 100;
    };
    TGeoMapCalibration cal;
    cal.CalibModel = cmConicConformal;
    for (double lat = 46; lat <= 48; lat += 0.5)
        for (double lon = 7; lon <= 13; lon += 1.5) {
            double x, y;
            project(lat, lon, x, y);
            AddQuad(cal.CalibData, lat, lon, Round(x), Round(y));
        }
    cal.CalcConicCalibration(1200, 1000);
    double qx, qy;
    cal.CalibQuality(qx, qy);
    EXPECT_LT(qx, 3.0);
    EXPECT_LT(qy, 3.0);
}

// Two points are too few for the conic fit, so the parameters are expected to stay as they were.
TEST(CalibrationFit, ConicWithTooFewPointsKeepsItsParameters) {
    TGeoMapCalibration cal;
    cal.ConicPars[1] = 7;
    cal.ConicPars[6] = 3;
    AddQuad(cal.CalibData, 47, 8, 10, 10);
    AddQuad(cal.CalibData, 46, 9, 500, 500);
    const auto before = cal.ConicPars;
    cal.CalcConicCalibration(1000, 800);
    EXPECT_EQ(cal.ConicPars, before);
}

TEST(CalibrationFit, AbortMakesTheLeastSquaresFitsFail) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmEquiRect;
    for (const TPoint& p : GridPixels())
        AddQuad(cal.CalibData, 47 - 0.001 * p.Y, 8 + 0.001 * p.X, p.X, p.Y);
    cal.CalcEquiRectCalibration();
    // The parameters are nonzero before the abort, so zeros afterwards show they were reset.
    ASSERT_NE(cal.EquRectPLSP[1][1], 0);
    AbortMathProc = true;
    cal.CalcEquiRectCalibration();
    cal.CalcBiquadraticCalibration();
    // AbortMathProc is cleared again so later tests run with normal fits.
    AbortMathProc = false;
    EXPECT_EQ(cal.EquRectPLSP, (TParams<2, 3>{}));
    EXPECT_EQ(cal.EquRectSPPL, (TParams<2, 3>{}));
    EXPECT_EQ(cal.CalParsPLSP, (TParams<2, 6>{}));
}

TEST(GraticuleTable, FitsLinesAndReportsUsability) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmParabolicIp;
    AddLine(cal.CalibData, gtlParallel, 50, {{0, 100}, {200, 100}, {400, 100}});
    AddLine(cal.CalibData, gtlParallel, 49, {{0, 200}, {200, 200}, {400, 200}});
    AddLine(cal.CalibData, gtlMeridian, 8, {{100, 0}, {100, 300}, {100, 600}});
    // Two parallels and one meridian: not usable, one row of zeros.
    EXPECT_FALSE(cal.RecalcGratMat());
    ASSERT_EQ(cal.GratMat().NrOfRows(), 1);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(cal.GratMat().GetVal(c, 1), 0);
    bool valid = true;
    EXPECT_EQ(cal.CalcLatitude(10, 10, valid), 0);
    EXPECT_FALSE(valid);
    int32_t x = 5, y = 6;
    EXPECT_FALSE(cal.CalcPixelCoords(49.5, 9, x, y));
    EXPECT_EQ(x, 5);

    // A line of two points is listed (kind and value) but gets no parabola and does not count.
    AddLine(cal.CalibData, gtlMeridian, 9, {{200, 0}, {200, 600}});
    EXPECT_FALSE(cal.RecalcGratMat());
    // The middle point is 1 pixel off, so this meridian bends.
    AddLine(cal.CalibData, gtlMeridian, 10, {{300, 0}, {301, 300}, {300, 600}});
    ASSERT_TRUE(cal.RecalcGratMat());
    ASSERT_EQ(cal.GratMat().NrOfRows(), 5);
    // The table has one row per line; GetVal(column, row) has kind in column 1 (1 for a parallel,
    // 0 for a meridian), value in column 2, and parabola coefficients in columns 3..5.
    EXPECT_EQ(cal.GratMat().GetVal(1, 4), 0.0);
    EXPECT_EQ(cal.GratMat().GetVal(2, 4), 9.0);
    EXPECT_EQ(cal.GratMat().GetVal(3, 4), 0.0);
    EXPECT_EQ(cal.GratMat().GetVal(1, 1), 1.0);
    EXPECT_NEAR(cal.GratMat().GetVal(3, 1), 100, 1e-9);           // y = 100 + 0x + 0x^2
    // The bent meridian gives x = 300 + b y + c y^2; passing through 301 at y = 300 and 300 at y =
    // 600 gives -90000c = 1, so c = -1/90000.
    EXPECT_NEAR(cal.GratMat().GetVal(5, 5), -1.0 / 90000, 1e-12); // the bent meridian
}

TEST(CornersAndResolution, CornersFromTheFitAndTheCircumferenceRule) {
    TGeoMapCalibration cal;
    cal.CalibModel = cmEquiRect;
    // Latitude = 50 - 0.01 y and longitude = 8 + 0.01 x, so the 1000 x 500 image spans 45..50 N
    // and 8..18 E.
    cal.EquRectPLSP[1][1] = 50;
    cal.EquRectPLSP[1][3] = -0.01;
    cal.EquRectPLSP[2][1] = 8;
    cal.EquRectPLSP[2][2] = 0.01;
    cal.CalcExtentsAndResolution(1000, 500);
    EXPECT_EQ(cal.CalibData.Corners[gcoTopLeft], (TCoords{50, 8}));
    EXPECT_EQ(cal.CalibData.Corners[gcoBottomLeft], (TCoords{45, 8}));
    EXPECT_EQ(cal.CalibData.Corners[gcoBottomRight], (TCoords{45, 18}));
    EXPECT_EQ(cal.CalibData.Corners[gcoTopRight], (TCoords{50, 18}));
    // Along the parallel 47.5 (row 250) over 10 degrees of longitude.
    const double phi = 47.5 * kPi / 180;
    // The great-circle distance along row 250 (47.5 N) across 10 degrees, on a 6378000 m sphere,
    // divided by the 1000-pixel width.
    const double d = 2 * 6378000 * std::asin(std::cos(phi) * std::sin(5 * kPi / 180));
    EXPECT_NEAR(cal.CalibData.Resolution, d / 1000, 1e-6);

    // 200 degrees between the middles: half a circumference is added.
    cal.EquRectPLSP = {};
    // With latitude 0 everywhere, longitude runs 0..200 degrees over the width, more than half way
    // around.
    cal.EquRectPLSP[2][2] = 0.2;
    cal.CalcExtentsAndResolution(1000, 500);
    EXPECT_NEAR(cal.CalibData.Resolution, (6378000 * 160 * kPi / 180 + 20037077.944595702) / 1000,
                1e-6);

    // A zero width gives a resolution of 0 rather than a division by zero.
    cal.CalcExtentsAndResolution(0, 500);
    EXPECT_EQ(cal.CalibData.Resolution, 0);
}

TEST(CalibrationRecord, NewIsZeroAndCopiesAreDeep) {
    TCalibData d;
    EXPECT_EQ(d.NumCalLines, 0);
    // A new record has zone 0, not the -1 that ClearCalibData sets.
    EXPECT_EQ(d.UTMZone, 0);
    EXPECT_FALSE(d.UTMSouth);
    EXPECT_EQ(d.Ellipsoid, gelWGS84);
    EXPECT_EQ(d.CalQuads[200], TCalQuad{});
    d.Caption = "Alps";
    // Slots past NumCalQuads and NumCalLines are copied too, since the whole fixed arrays are
    // copied.
    d.CalQuads[200].MapX = 5; // beyond the count: copied all the same
    d.CalLines[25].CalPoints[10] = {3, 4};
    TCalibData copy = d;
    d.Caption = "changed";
    EXPECT_EQ(copy.Caption, "Alps");
    EXPECT_EQ(copy.CalQuads[200].MapX, 5);
    EXPECT_EQ(copy.CalLines[25].CalPoints[10], (TPoint{3, 4}));
}
