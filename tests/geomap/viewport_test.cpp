// The map's viewport: conversions and their rounding, confining and centring the window, fitting
// the image, the magnification range, the zoom history ring, and which operations repaint.
#include "MapViewAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orv;
using orvtest::TViewMap;

namespace {

struct TViewportFixture : testing::Test {
    TViewMap Map{nullptr};
    TBitmap Image;
    // A 500 x 400 control (the default size) showing an image of Width x Height.
    void LoadImage(int32_t Width, int32_t Height) {
        orvtest::PositionImage(Image, Width, Height);
        Map.UseMapImage(Image, "image.bmp");
    }
    uint64_t Paints() const { return Map.PaintCount(); }
};

TEST_F(TViewportFixture, ConversionsRoundHalvesToEven) {
    Map.SetMagnification(2);
    Map.SetTopLeft({10, 20});
    EXPECT_EQ(Map.ControlToMapImage({5, 5}), (TPoint{12, 22})); // 2.5 rounds to 2
    EXPECT_EQ(Map.ControlToMapImage({7, 7}), (TPoint{14, 24})); // 3.5 rounds to 4
    EXPECT_EQ(Map.MapImageToControl({12, 22}), (TPoint{4, 4}));
    Map.SetMagnification(0.25);
    EXPECT_EQ(Map.MapImageToControl({0, 30}), (TPoint{-2, 2})); // -2.5 -> -2, 2.5 -> 2
    EXPECT_EQ(Map.ControlToMapImage({-1, 1}), (TPoint{6, 24}));
}

TEST_F(TViewportFixture, ConversionsSaturateFarFromTheView) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    Map.SetTopLeft({kMax - 5, kMin + 5});
    EXPECT_EQ(Map.ControlToMapImage({100, -100}), (TPoint{kMax, kMin}));
    Map.SetMagnification(1000);
    EXPECT_EQ(Map.MapImageToControl({kMin, kMax}), (TPoint{kMin, kMax}));
}

TEST_F(TViewportFixture, MagnificationIsClampedIntoItsRange) {
    const struct {
        double value, stored;
    } cases[] = {
        {0.5, 0.5},
        {1e-3, 1e-3},
        {1e3, 1e3},
        {0, 1e-3},
        {-4, 1e-3},
        {5000, 1e3},
        {std::numeric_limits<double>::infinity(), 1e3},
        {std::nan(""), 1e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const uint64_t before = Paints();
        Map.SetMagnification(c.value);
        EXPECT_EQ(Map.Magnification(), c.stored);
        EXPECT_EQ(Paints(), before + 1);
    }
}

TEST_F(TViewportFixture, PanMapToFillWindow) {
    const struct {
        int32_t imageW, imageH;
        double magnification;
        TPoint topLeft, expected;
    } cases[] = {
        // An image smaller than the window always ends at 0 on that axis.
        {300, 200, 1, {250, -40}, {0, 0}},
        {300, 200, 1, {-7, 90}, {0, 0}},
        // A large image: the window is pulled back inside it, from either side.
        {1000, 500, 1, {800, 300}, {500, 100}},
        {1000, 500, 1, {-3, -9}, {0, 0}},
        {1000, 500, 1, {120, 50}, {120, 50}},
        // 1000 - 500 / 0.8 = 375; 500 - 400 / 0.8 = 0.
        {1000, 500, 0.8, {900, 20}, {375, 0}},
        // 1001 - 500 / 3 = 834.33 rounds to 834; 401 - 400 / 3 = 267.67 rounds to 268.
        {1001, 401, 3, {2000, 2000}, {834, 268}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.imageW << "x" << c.imageH << " at " << c.topLeft.X << "," << c.topLeft.Y);
        LoadImage(c.imageW, c.imageH);
        Map.SetMagnification(c.magnification);
        Map.SetTopLeft(c.topLeft);
        const uint64_t before = Paints();
        Map.PanMapToFillWindow();
        EXPECT_EQ(Map.TopLeft(), c.expected);
        EXPECT_EQ(Paints(), before);
    }
}

TEST_F(TViewportFixture, ConfinePanPullsTheWindowInOnlyWhenSwitchedOn) {
    LoadImage(1000, 500);
    Map.SetTopLeft({900, -50});
    const uint64_t before = Paints();
    Map.SetConfinePan(false);
    EXPECT_FALSE(Map.ConfinePanToMapImage());
    EXPECT_EQ(Map.TopLeft(), (TPoint{900, -50}));
    Map.SetConfinePan(true);
    EXPECT_EQ(Map.TopLeft(), (TPoint{500, 0}));
    EXPECT_EQ(Paints(), before);
}

TEST_F(TViewportFixture, BringMapPixelToCenterPushesTheWindowBackInside) {
    LoadImage(1000, 500);
    Map.SetConfinePan(false); // confines whatever this says
    const struct {
        TPoint pixel, topLeft;
    } cases[] = {
        {{1000, 500}, {500, 100}}, // the bottom-right corner: pushed back
        {{600, 300}, {350, 100}},  // 300 - 200 = 100 fits exactly
        {{10, 10}, {0, 0}},        // near the origin: pushed forward
        {{500, 250}, {250, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.X << "," << c.pixel.Y);
        const uint64_t before = Paints();
        Map.BringMapPixelToCenter(c.pixel);
        EXPECT_EQ(Map.TopLeft(), c.topLeft);
        EXPECT_EQ(Paints(), before + 1);
    }
    // Half the window in image pixels is rounded: 500 / 3 / 2 = 83.33 -> 83, 400 / 3 / 2 -> 67.
    Map.SetMagnification(3);
    Map.BringMapPixelToCenter({400, 200});
    EXPECT_EQ(Map.TopLeft(), (TPoint{317, 133}));
}

TEST_F(TViewportFixture, BringLocationToCenterClampsToTheBitmap) {
    LoadImage(1000, 500);
    // Equirectangular: latitude 50 at y = 0 down to 45 at y = 500, longitude 5 at x = 0 to 15 at
    // x = 1000 (100 pixels per degree).
    Map.SetCalibModel(cmEquiRect);
    ASSERT_TRUE(Map.AddCalibPoint(50.0, 5.0, 0, 0));
    ASSERT_TRUE(Map.AddCalibPoint(50.0, 15.0, 1000, 0));
    ASSERT_TRUE(Map.AddCalibPoint(45.0, 5.0, 0, 500));
    ASSERT_TRUE(Map.AddCalibPoint(45.0, 15.0, 1000, 500));
    const struct {
        double lat, lon;
        TPoint topLeft;
    } cases[] = {
        {47.5, 10.0, {250, 50}}, // the centre of the image
        {49.9, 5.1, {0, 0}},     // near the top-left corner
        {45.0, 15.0, {500, 100}},
        {60.0, 40.0, {500, 0}}, // outside the map: still clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << "," << c.lon);
        Map.SetConfinePan(false);
        const uint64_t before = Paints();
        Map.BringLocationToCenter(c.lat, c.lon);
        EXPECT_EQ(Map.TopLeft(), c.topLeft);
        EXPECT_EQ(Paints(), before + 1);
    }
    // A map with no model has no pixel for a position: nothing changes, nothing repaints.
    Map.SetCalibModel(cmUndefined);
    Map.SetTopLeft({7, 8});
    const uint64_t before = Paints();
    Map.BringLocationToCenter(47.5, 10.0);
    EXPECT_EQ(Map.TopLeft(), (TPoint{7, 8}));
    EXPECT_EQ(Paints(), before);
}

TEST_F(TViewportFixture, ZoomFitPage) {
    // With no image nothing happens (no division by a size of 0).
    Map.SetTopLeft({3, 4});
    uint64_t before = Paints();
    Map.ZoomFitPage();
    EXPECT_EQ(Map.Magnification(), 1.0);
    EXPECT_EQ(Map.TopLeft(), (TPoint{3, 4}));
    EXPECT_EQ(Paints(), before);

    const struct {
        int32_t imageW, imageH;
        double magnification;
    } cases[] = {{1000, 500, 0.5}, {250, 800, 0.5}, {100, 100, 4.0}, {2000, 1500, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.imageW << "x" << c.imageH);
        LoadImage(c.imageW, c.imageH);
        Map.SetTopLeft({30, 40});
        before = Paints();
        Map.ZoomFitPage();
        EXPECT_EQ(Map.Magnification(), c.magnification);
        EXPECT_EQ(Map.TopLeft(), (TPoint{0, 0}));
        EXPECT_EQ(Paints(), before + 1);
        EXPECT_EQ(Map.ZoomStack(0), (TgmZoomStackEntry{0, 0, 1.0})); // not recorded
    }
}

TEST_F(TViewportFixture, NewMapHistoryHoldsTheInitialView) {
    EXPECT_EQ(Map.ZoomStack(0), (TgmZoomStackEntry{0, 0, 1.0}));
    for (int32_t i : {-1, -15})
        EXPECT_EQ(Map.ZoomStack(i), TgmZoomStackEntry{});
    Map.SetTopLeft({5, 6});
    for (int32_t i : {-1, 1, -16}) {
        SCOPED_TRACE(i);
        const uint64_t before = Paints();
        Map.ZoomHistory(i); // empty slot or invalid index
        EXPECT_EQ(Map.TopLeft(), (TPoint{5, 6}));
        EXPECT_EQ(Paints(), before);
    }
    EXPECT_EQ(Map.ZoomStack(1), TgmZoomStackEntry{});
    EXPECT_EQ(Map.ZoomStack(-16), TgmZoomStackEntry{});
}

TEST_F(TViewportFixture, HistoryRingWrapsAfterSixteenViews) {
    // Views k = 1..16 recorded after construction; the 16th overwrites the initial view in slot 1.
    for (int32_t k = 1; k <= 16; ++k) {
        Map.SetTopLeft({k, 2 * k});
        Map.SetMagnification(k / 4.0);
        Map.ZoomStateOnStack();
    }
    EXPECT_EQ(Map.ZoomStack(0), (TgmZoomStackEntry{16, 32, 4.0}));
    EXPECT_EQ(Map.ZoomStack(-15), (TgmZoomStackEntry{1, 2, 0.25}));
    for (int32_t i = 0; i >= -15; --i)
        EXPECT_NE(Map.ZoomStack(i), (TgmZoomStackEntry{0, 0, 1.0})) << i;

    // Going back does not move the ring: the same index returns to the same view.
    for (int repeat = 0; repeat < 2; ++repeat) {
        const uint64_t before = Paints();
        Map.ZoomHistory(-3);
        EXPECT_EQ(Map.TopLeft(), (TPoint{13, 26}));
        EXPECT_EQ(Map.Magnification(), 13 / 4.0);
        EXPECT_EQ(Paints(), before + 1);
    }
    // One more view goes into slot 2 and drops the first one recorded after construction.
    Map.ZoomStateOnStack();
    EXPECT_EQ(Map.ZoomStack(-15), (TgmZoomStackEntry{2, 4, 0.5}));
    EXPECT_EQ(Map.ZoomStack(0), (TgmZoomStackEntry{13, 26, 3.25}));
}

TEST_F(TViewportFixture, ClearZoomHistoryKeepsOnlyTheCurrentView) {
    for (int32_t k = 1; k <= 5; ++k)
        Map.ZoomStateOnStack();
    Map.SetTopLeft({40, 50});
    Map.SetMagnification(2);
    const uint64_t before = Paints();
    Map.ClearZoomHistory();
    EXPECT_EQ(Paints(), before);
    EXPECT_EQ(Map.ZoomStack(0), (TgmZoomStackEntry{40, 50, 2.0}));
    for (int32_t i = -1; i >= -15; --i)
        EXPECT_EQ(Map.ZoomStack(i), TgmZoomStackEntry{}) << i;

    // While the component is loading nothing is recorded.
    Map.SetLoading(true);
    Map.ClearZoomHistory();
    Map.ZoomStateOnStack();
    Map.SetLoading(false);
    for (int32_t i = 0; i >= -15; --i)
        EXPECT_EQ(Map.ZoomStack(i), TgmZoomStackEntry{}) << i;
}

TEST_F(TViewportFixture, SuppressPaintRepaintsOnceWhenReleased) {
    const uint64_t start = Paints();
    Map.SetSuppressPaint(true);
    Map.SetSuppressPaint(true);
    EXPECT_EQ(Paints(), start);
    Map.SetSuppressPaint(false);
    EXPECT_EQ(Paints(), start + 1);
    Map.SetSuppressPaint(false); // no change, no repaint
    EXPECT_EQ(Paints(), start + 1);
}

TEST_F(TViewportFixture, AllowPanSelectsPanOrNothing) {
    Map.SetMouseAction(mamZoomWindow);
    EXPECT_FALSE(Map.AllowPan());
    Map.SetAllowPan(false);
    EXPECT_EQ(Map.MouseAction(), mamNone);
    Map.SetMouseAction(mamZoomDrag);
    Map.SetAllowPan(true);
    EXPECT_EQ(Map.MouseAction(), mamPan);
    EXPECT_TRUE(Map.AllowPan());
}

TEST_F(TViewportFixture, ZoomPanEventReachesTheHandler) {
    Map.DoZoomPanEvent(); // no handler: nothing happens
    TObject* sender = nullptr;
    Map.OnZoomPan = [&](TObject* Sender) { sender = Sender; };
    Map.DoZoomPanEvent();
    EXPECT_EQ(sender, &Map);
}

} // namespace
