// Calibration points and graticule lines on the map: which model accepts what, capacities,
// removal and restoring, clearing, the UTM zone check.
#include "geomap/Orv_geomap.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// Runs F and returns the message of the EORVGeoMapError it throws, or "(nothing raised)" when F
// returns normally; any other exception type passes through to the test.
std::string MessageOf(const std::function<void()>& F) {
    try {
        F();
    } catch (const EORVGeoMapError& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

// Each test gets a fresh map named "GeoMap1", and that name is the one quoted in every expected
// error message.
struct TPointsFixture : testing::Test {
    TGeoMap Map{nullptr};
    TPointsFixture() { Map.SetName("GeoMap1"); }
};
} // namespace

// The refusals are model by model: EquiRect takes neither the graticule form nor the UTM form,
// while ParabolicIp and the undefined model take no plain latitude/longitude point.
TEST_F(TPointsFixture, EachModelAcceptsItsOwnInput) {
    const std::string addText = "Component \"GeoMap1\": current calibration model does not "
                                "support this version of AddCalibPoint";
    const std::string removeText = "Component \"GeoMap1\": current calibration model does not "
                                   "support this version of RemoveCalibPoint";
    // Both Add and Remove refusals arrive as thrown EORVGeoMapError messages, not as false
    // returns.
    Map.SetCalibModel(cmEquiRect);
    const uint64_t paints = Map.PaintCount();
    EXPECT_EQ(MessageOf([&] { Map.AddCalibPoint(gtlParallel, 47.5, 1, 2); }), addText);
    EXPECT_EQ(MessageOf([&] { Map.AddCalibPoint(5e6, 4e5, 32, hemiNorth, 1, 2); }), addText);
    EXPECT_EQ(MessageOf([&] { Map.RemoveCalibPoint(gtlParallel, 47.5, 1, 2); }), removeText);
    EXPECT_EQ(Map.PaintCount(), paints); // a refused call changes and repaints nothing
    Map.SetCalibModel(cmParabolicIp);
    EXPECT_EQ(MessageOf([&] { Map.AddCalibPoint(47.0, 8.0, 1, 2); }), addText);
    Map.SetCalibModel(cmUndefined);
    EXPECT_EQ(MessageOf([&] { Map.AddCalibPoint(47.0, 8.0, 1, 2); }), addText);
    EXPECT_FALSE(Map.RemoveCalibPoint(1, 2)); // removes nothing, still repaints
}

// Graticule points are grouped by kind and value: parallels at 47.5 share one line, and the
// meridian at 47.5 starts a separate one.
TEST_F(TPointsFixture, GraticuleLinesAndTheirCapacities) {
    Map.SetCalibModel(cmParabolicIp);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Map.AddCalibPoint(gtlParallel, 47.5, 10 * i, 5));
    EXPECT_TRUE(Map.AddCalibPoint(gtlMeridian, 47.5, 1, 1)); // another kind: another line
    // Lines are numbered from 1, so CalLines[1] is the parallel that took the first three points.
    ASSERT_EQ(Map.CalibData().NumCalLines, 2);
    EXPECT_EQ(Map.CalibData().CalLines[1].NumPoints, 3);
    // Points i = 3..9 fill the parallel up to ten points, its capacity.
    for (int i = 3; i < 10; ++i)
        EXPECT_TRUE(Map.AddCalibPoint(gtlParallel, 47.5, 10 * i, 5));
    EXPECT_FALSE(Map.AddCalibPoint(gtlParallel, 47.5, 999, 5)); // the eleventh point
    // Meridians with values 0..22 are all new (none equals 47.5), so 2 + 23 lines reach the limit
    // of 25.
    for (int i = 0; i < 23; ++i)
        EXPECT_TRUE(Map.AddCalibPoint(gtlMeridian, i, 1, 1));
    EXPECT_EQ(Map.CalibData().NumCalLines, 25);
    EXPECT_FALSE(Map.AddCalibPoint(gtlMeridian, 100, 1, 1)); // no 26th line
    EXPECT_EQ(Map.CalibData().NumCalLines, 25);
}

// The map holds three lines here: 1 is parallel 50 with two points, 2 is meridian 8, 3 is meridian
// 9.
TEST_F(TPointsFixture, RemovingGraticulePointsAndLines) {
    Map.SetCalibModel(cmParabolicIp);
    Map.AddCalibPoint(gtlParallel, 50, 10, 10);
    Map.AddCalibPoint(gtlParallel, 50, 20, 10);
    Map.AddCalibPoint(gtlMeridian, 8, 30, 30);
    Map.AddCalibPoint(gtlMeridian, 9, 40, 40);
    // A removal needs both a matching line and a matching pixel on it; either miss returns false.
    EXPECT_FALSE(Map.RemoveCalibPoint(gtlParallel, 50, 99, 99)); // no such point
    EXPECT_FALSE(Map.RemoveCalibPoint(gtlParallel, 51, 10, 10)); // no such line
    EXPECT_TRUE(Map.RemoveCalibPoint(gtlParallel, 50, 10, 10));
    // Removing the first of two points moves the last point into its slot rather than shifting.
    EXPECT_EQ(Map.CalibData().CalLines[1].NumPoints, 1);
    EXPECT_EQ(Map.CalibData().CalLines[1].CalPoints[1], (TPoint{20, 10})); // the last moved in
    // Removing the only point of a line removes the line; the last line takes its number.
    EXPECT_TRUE(Map.RemoveCalibPoint(gtlMeridian, 8, 30, 30));
    ASSERT_EQ(Map.CalibData().NumCalLines, 2);
    EXPECT_EQ(Map.CalibData().CalLines[2].LineValue, 9);
}

// (110, 100) lies 10 pixels from both (100, 100) and (120, 100), so the tie picks the lower index.
TEST_F(TPointsFixture, NearestPointRemovalTiesAndRestore) {
    Map.SetCalibModel(cmBiquadraticPn);
    Map.AddCalibPoint(47.0, 8.0, 100, 100);
    Map.AddCalibPoint(46.0, 9.0, 120, 100); // as far from (110, 100) as the first
    Map.AddCalibPoint(45.0, 7.0, 500, 500);
    // Index 1 is removed and the last quad (500, 500) is moved into slot 1, leaving two.
    EXPECT_TRUE(Map.RemoveCalibPoint(110, 100));
    ASSERT_EQ(Map.CalibData().NumCalQuads, 2);
    EXPECT_EQ(Map.CalibData().CalQuads[1].MapX, 500); // the first met went; the last took its place
    Map.RestoreLastDeletedCalPoint();
    ASSERT_EQ(Map.CalibData().NumCalQuads, 3);
    EXPECT_EQ(Map.CalibData().CalQuads[3], (TCalQuad{47.0, 8.0, 100, 100})); // appended at the end
    Map.RestoreLastDeletedCalPoint(); // the flag is cleared: nothing more
    EXPECT_EQ(Map.CalibData().NumCalQuads, 3);

    // Graticule points remember their line.
    Map.SetCalibModel(cmParabolicIp);
    Map.AddCalibPoint(gtlMeridian, 8.5, 7, 7);
    // That point was its line's only point, so the whole meridian line goes with it.
    EXPECT_TRUE(Map.RemoveCalibPoint(8, 8));
    EXPECT_EQ(Map.CalibData().NumCalLines, 0);
    Map.RestoreLastDeletedCalPoint();
    ASSERT_EQ(Map.CalibData().NumCalLines, 1);
    EXPECT_EQ(Map.CalibData().CalLines[1].LineValue, 8.5);
    EXPECT_EQ(Map.CalibData().CalLines[1].CalPoints[1], (TPoint{7, 7}));
}

// A full list still repaints on a dropped point, unlike the refused call above that left
// PaintCount unchanged.
TEST_F(TPointsFixture, TheTwoHundredFirstPointIsDroppedButRepaints) {
    Map.SetCalibModel(cmEquiRect);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(Map.AddCalibPoint(47.0 + i * 0.001, 8.0 + (i % 7) * 0.01, i, (i * 7) % 300));
    const uint64_t paints = Map.PaintCount();
    EXPECT_FALSE(Map.AddCalibPoint(40.0, 5.0, 1, 1));
    EXPECT_EQ(Map.CalibData().NumCalQuads, 200);
    EXPECT_EQ(Map.PaintCount(), paints + 1);
}

TEST_F(TPointsFixture, UtmPointsNeedTheStoredZoneAndHemisphere) {
    Map.SetCalibModel(cmUTM);
    // After clearing, the stored zone is -1, so any zone passed to the UTM form is a mismatch.
    Map.ClearCalibData(); // zone -1
    EXPECT_EQ(MessageOf([&] { Map.AddCalibPoint(5300000, 450000, 32, hemiNorth, 1, 1); }),
              "Component \"GeoMap1\": UTM zone parameter changed");
    // Zones 0 and 61 are ignored, leaving the stored zone at -1.
    Map.SetUTMZone(0);
    Map.SetUTMZone(61);
    EXPECT_EQ(Map.UTMZone(), -1);
    Map.SetUTMZone(32);
    Map.SetUTMHemisphere(hemiNorth);
    EXPECT_TRUE(Map.AddCalibPoint(5300000, 450000, 32, hemiNorth, 1, 1));
    // A hemisphere that differs from the stored one is refused with the same message as a zone
    // mismatch.
    EXPECT_EQ(MessageOf([&] { Map.AddCalibPoint(5300000, 450000, 32, hemiSouth, 1, 1); }),
              "Component \"GeoMap1\": UTM zone parameter changed");
    // A removed UTM point comes back with the stored zone and hemisphere.
    EXPECT_TRUE(Map.RemoveCalibPoint(1, 1));
    Map.RestoreLastDeletedCalPoint();
    ASSERT_EQ(Map.CalibData().NumCalQuads, 1);
    // The quad keeps the northing and easting in its two coordinate fields, in the order they were
    // passed.
    EXPECT_EQ(Map.CalibData().CalQuads[1], (TCalQuad{5300000, 450000, 1, 1}));
}

TEST_F(TPointsFixture, ClearKeepsNamesModelAndRestoreFlags) {
    Map.SetCalibModel(cmBiquadraticPn);
    Map.SetMapCaption("Alps");
    Map.AddCalibPoint(47.0, 8.0, 10, 10);
    Map.RemoveCalibPoint(10, 10);
    Map.ClearCalibData();
    EXPECT_EQ(Map.CalibModel(), cmBiquadraticPn);
    EXPECT_EQ(Map.Caption(), "Alps");
    // Clearing resets the zone to -1, whereas a new TCalibData starts at 0.
    EXPECT_EQ(Map.CalibData().UTMZone, -1);
    Map.RestoreLastDeletedCalPoint(); // the remembered point survives clearing
    EXPECT_EQ(Map.CalibData().NumCalQuads, 1);
}

// Three points give exactly one affine fit: latitude runs 47.5 to 46.5 over y 0..1000, so y = 500
// gives 47.0; longitude runs 8.0 to 9.5 over x 0..1500, so x = 750 gives 8.75.
TEST_F(TPointsFixture, TheFitRunsAfterEveryChange) {
    Map.SetCalibModel(cmEquiRect);
    Map.AddCalibPoint(47.5, 8.0, 0, 0);
    Map.AddCalibPoint(46.5, 8.0, 0, 1000);
    Map.AddCalibPoint(47.5, 9.5, 1500, 0);
    bool valid;
    EXPECT_NEAR(Map.CalcLatitude(0, 500, valid), 47.0, 1e-9);
    EXPECT_NEAR(Map.CalcLongitude(750, 0, valid), 8.75, 1e-9);
    int32_t x, y;
    ASSERT_TRUE(Map.CalcPixelCoords(47.0, 8.75, x, y));
    EXPECT_EQ(x, 750);
    EXPECT_EQ(y, 500);
    double qx, qy;
    Map.CalibQuality(qx, qy);
    // With three points and three unknowns the fit passes through every point, so the residual is
    // zero.
    EXPECT_NEAR(qx, 0, 1e-9);
}
