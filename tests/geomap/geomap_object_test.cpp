// TGeoMap as an object: defaults, setters with their clamping and repaint rules, Assign and Clear.
#include "geomap/Orv_geomap.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// Each test gets a new map with no owner; Paints reads the map's paint counter, so tests compare
// counts taken before and after a call rather than absolute values.
struct TMapFixture : testing::Test {
    TGeoMap Map{nullptr};
    uint64_t Paints() const { return Map.PaintCount(); }
};
} // namespace

TEST_F(TMapFixture, NewMapDefaults) {
    EXPECT_EQ(Map.Width(), 500);
    EXPECT_EQ(Map.Height(), 400);
    EXPECT_EQ(Map.MapImgFile(), "");
    EXPECT_EQ(Map.ShowGraticule(), sgNone);
    EXPECT_TRUE(Map.AntiAlias());
    EXPECT_EQ(Map.Magnification(), 1.0);
    EXPECT_EQ(Map.CacheMagLimit(), 2.0 / 3.0);
    EXPECT_EQ(Map.LMRandomDisplayThreshold(), 20000);
    EXPECT_EQ(Map.LandMarkDefault().Altitude, 0);
    EXPECT_EQ(Map.LandMarkDefault().SymbolProps.Kind, lmCross);
    EXPECT_EQ(Map.LandMarkDefault().Caption.HAlignment, taCenter);
    EXPECT_EQ(Map.LandMarkDefault().Caption.dy, 8);
    // ASSERT stops at the first hidden class, so a wrong default fails once instead of up to 256
    // times.
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(Map.LMClassVisible(i));
    EXPECT_EQ(Map.CalibModel(), cmUndefined);
    EXPECT_EQ(Map.UTMZone(), 0);
    EXPECT_EQ(Map.EmptyMsg(), "GeoMap: empty");
    EXPECT_EQ(Map.FrameStyle(), 1);
    EXPECT_EQ(Map.ColorBackGnd(), 0xC0C0C0u);
    EXPECT_EQ(Map.MouseAction(), mamPan);
    EXPECT_TRUE(Map.AllowPan());
    EXPECT_EQ(Map.AuxBitmap().PixelFormat(), pf15bit);
    EXPECT_EQ(Map.Calibration().GratMat().NrOfColumns(), 5);
    EXPECT_EQ(Map.Calibration().GratMat().NrOfRows(), 1);
}

// The cases run in order on the same map, so each sees the state the earlier ones left. Some
// setters repaint even when given the current value (background colour, anti-alias), while
// graticule display and frame style repaint only on a change. The caption set here is checked
// after the loop.
TEST_F(TMapFixture, SettersClampAndRepaintAsTabled) {
    const struct {
        const char* Name;
        std::function<void()> Set;
        bool Repaints;
    } cases[] = {
        {"colour, same value", [&] { Map.SetColorBakGnd(Map.ColorBackGnd()); }, true},
        {"graticule colour", [&] { Map.SetColorGratLine(0x123456); }, true},
        {"anti-alias, same value", [&] { Map.SetAntiAlias(true); }, true},
        {"message", [&] { Map.SetEmptyMsg("x"); }, true},
        {"show graticule, same value", [&] { Map.SetShowGrat(sgNone); }, false},
        {"show graticule, new value", [&] { Map.SetShowGrat(sgLines); }, true},
        {"frame style, same value", [&] { Map.SetFrameStyle(Map.FrameStyle()); }, false},
        {"grid distance", [&] { Map.SetUTMGridDist(500); }, true},
        {"cache limit at magnification 1", [&] { Map.SetCacheMagLimit(0.5); }, false},
        {"caption", [&] { Map.SetMapCaption("Alps"); }, false},
        {"UTM zone", [&] { Map.SetUTMZone(32); }, false},
        {"model", [&] { Map.SetCalibModel(cmEquiRect); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const uint64_t before = Paints();
        c.Set();
        // Counting the difference means paints caused by earlier cases do not matter; exactly one
        // repaint or none is expected.
        EXPECT_EQ(Paints() - before, c.Repaints ? 1u : 0u);
    }
    EXPECT_EQ(Map.CalibData().Caption, "Alps");

    // Clamping as the test expects it: grid line distance -5 becomes 0 and 75 becomes 60, UTM grid
    // distance 20000000 becomes 10000000, cache limit 0.9 becomes 2/3 and -1 becomes 0.
    Map.SetGratLineDist(-5);
    EXPECT_EQ(Map.GratLineDist(), 0);
    Map.SetGratLineDist(75);
    EXPECT_EQ(Map.GratLineDist(), 60);
    Map.SetUTMGridDist(20000000);
    EXPECT_EQ(Map.UTMGridDist(), 10000000);
    Map.SetCacheMagLimit(0.9);
    EXPECT_EQ(Map.CacheMagLimit(), 2.0 / 3.0);
    Map.SetCacheMagLimit(-1);
    EXPECT_EQ(Map.CacheMagLimit(), 0);
}

// A red pixel drawn straight onto the canvas survives Repaint while painting is suppressed, which
// shows that nothing is drawn over it.
TEST_F(TMapFixture, SuppressedPaintLeavesTheScreenAlone) {
    Map.Canvas().SetPixels(5, 5, clRed);
    Map.SetSuppressPaint(true);
    Map.Repaint();
    EXPECT_EQ(Map.Canvas().Pixels(5, 5), clRed);
}

// The source is 300 wide and the target keeps its own 500, so bounds are not copied. The target's
// OnZoomPan handler is still set afterwards. The paint counter must not move during Assign.
TEST_F(TMapFixture, AssignCopiesTheMapButNotTraceHandlersOrGeometry) {
    TGeoMap source(nullptr);
    source.SetBounds(10, 20, 300, 200);
    source.SetCalibModel(cmEquiRect);
    for (int i = 0; i < 3; ++i)
        source.AddCalibPoint(47.0 + i, 8.0 + i * i, 100 * i, 50 + 30 * i);
    source.SetColorBakGnd(0x112233);
    source.SetMapCaption("Source");
    int handlerCalls = 0;
    Map.OnZoomPan = [&](TObject*) { ++handlerCalls; };

    const uint64_t before = Paints();
    Map.Assign(source);
    EXPECT_EQ(Paints(), before); // Assign does not repaint
    EXPECT_EQ(Map.CalibModel(), cmEquiRect);
    EXPECT_EQ(Map.CalibData(), source.CalibData());
    EXPECT_EQ(Map.Calibration().EquRectPLSP, source.Calibration().EquRectPLSP);
    EXPECT_EQ(Map.ColorBackGnd(), 0x112233u);
    EXPECT_EQ(Map.Caption(), "Source");
    EXPECT_EQ(Map.Width(), 500); // the control's own geometry stays
    EXPECT_TRUE(static_cast<bool>(Map.OnZoomPan));

    // The other direction goes through AssignTo; anything but a map is refused.
    TGeoMap third(nullptr);
    // AssignTo copies from the source into the given map, so the caption reaches the third map as
    // Assign would carry it.
    source.AssignTo(third);
    EXPECT_EQ(third.Caption(), "Source");
    TBitmap bitmap;
    // Assigning anything that is not a map raises EConvertError with a message naming both
    // classes; reaching FAIL means no exception was raised.
    try {
        Map.Assign(bitmap);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TBitmap to a TGeoMap");
    }
}

// After Clear the record's UTM zone reads -1, while a new map reports 0 from UTMZone. Caption,
// image name and trace points are emptied along with the model and the calibration points.
TEST_F(TMapFixture, ClearEmptiesCalibrationAndImageName) {
    Map.SetCalibModel(cmEquiRect);
    Map.AddCalibPoint(47.0, 8.0, 10, 10);
    Map.SetMapCaption("Alps");
    Map.Clear();
    EXPECT_EQ(Map.CalibModel(), cmUndefined);
    EXPECT_EQ(Map.CalibData().NumCalQuads, 0);
    EXPECT_EQ(Map.CalibData().UTMZone, -1);
    EXPECT_EQ(Map.Caption(), "");
    EXPECT_EQ(Map.MapImgFile(), "");
    EXPECT_EQ(Map.NumMTracePoints(), 0);
}

// A map created with an owner appears in the owner's component list, and deleting the owner also
// destroys the map, so the map is not deleted on its own here.
TEST(GeoMapOwnership, AnOwnerDestroysItsMap) {
    auto* owner = new TComponent(nullptr);
    auto* map = new TGeoMap(owner);
    map->SetName("GeoMap1");
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;
}
