// The map's rendering: the empty view, the map image from the scaled cache and stretched from the
// full image, the cache's rebuild rule, the layer order seen through the rendering events, the
// off-screen bitmap's growth, and a picture of a small calibrated map.
#include "MapViewAccess.h"
#include "PixelPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orv;
using orvtest::TViewMap;

namespace {

constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF;

// The colour a 2 x 2 block (bx, by) of the block image has; blocks keep the test independent of
// how a stretch mode treats the boundary between two source pixels.
TColor BlockColor(int32_t bx, int32_t by) {
    return TColor((bx * 8) & 0xF8) | (TColor((by * 8) & 0xF8) << 8) | 0x800000;
}

struct TRenderFixture : testing::Test {
    TViewMap Map{nullptr};
    TBitmap Image;

    // An image whose 2 x 2 blocks each have their own colour (in steps that 15-bit pixels keep).
    void LoadBlockImage(int32_t Width, int32_t Height) {
        Image.SetPixelFormat(pf24bit);
        Image.SetSize(Width, Height);
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                Image.Canvas().SetPixels(x, y, BlockColor(x / 2, y / 2));
        Map.UseMapImage(Image, "blocks.bmp");
    }
    // A checkerboard of single black and white pixels.
    void LoadCheckerImage(int32_t Width, int32_t Height) {
        Image.SetPixelFormat(pf24bit);
        Image.SetSize(Width, Height);
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                Image.Canvas().SetPixels(x, y, (x + y) % 2 ? kWhite : kBlack);
        Map.UseMapImage(Image, "checker.bmp");
    }
    TColor Screen(int32_t X, int32_t Y) const { return Map.Surface().Canvas().Pixels(X, Y); }
    TColor Aux(int32_t X, int32_t Y) const { return Map.AuxBitmap().Canvas().Pixels(X, Y); }
    // A colour as the 15-bit view bitmap stores it.
    TColor Stored(TColor C) const {
        return PixelToColor(Map.AuxBitmap().StoredValue(ColorToPixel(C)));
    }
};

TEST_F(TRenderFixture, EmptyMapShowsBackgroundMessageAndFrame) {
    LoadBlockImage(40, 40);
    const struct {
        const char* name;
        bool noImageName, designing;
    } cases[] = {{"no image", true, false}, {"designing with an image", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TViewMap map(nullptr);
        map.UseMapImage(Image, c.noImageName ? "" : "blocks.bmp");
        map.SetDesigning(c.designing);
        map.SetColorBakGnd(0x00FF00);
        map.SetColorFrame(0x0000FF);
        int events = 0;
        map.OnBeforeRenderData = [&](TObject*, TCanvas&) { ++events; };
        map.OnDataRendered = [&](TObject*, TCanvas&) { ++events; };
        map.SetEmptyMsg("Nothing here");
        const TCanvas& screen = map.Surface().Canvas();
        EXPECT_EQ(events, 0);
        EXPECT_EQ(screen.Pixels(3, 3), 0x00FF00u);
        EXPECT_EQ(screen.Pixels(300, 200), 0x00FF00u);
        // The message's pixels lie right and below (10, 10), in the frame colour.
        int red = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 200; ++x)
                if (screen.Pixels(x, y) == 0x0000FFu) {
                    ++red;
                    EXPECT_GE(x, 10);
                    EXPECT_GE(y, 10);
                }
        EXPECT_GT(red, 20);
        // The lowered frame: gray then black at the top and left, white at the bottom right.
        EXPECT_EQ(screen.Pixels(0, 100), PixelToColor(map.AuxBitmap().StoredValue(0x808080)));
        EXPECT_EQ(screen.Pixels(1, 100), 0x000000u);
        EXPECT_EQ(screen.Pixels(499, 100), 0xFFFFFFu);
    }
}

TEST_F(TRenderFixture, CacheIsBuiltOnlyBelowTheLimit) {
    LoadBlockImage(300, 200);
    const struct {
        double magnification, cacheMag;
        int32_t cacheW, cacheH;
    } cases[] = {
        {0.5, 0.5, 150, 100},
        {0.25, 0.25, 75, 50},
        {0.3, 0.3, 90, 60},
        {0.35, 0.35, 105, 70},
        {2.0 / 3.0, 0.35, 105, 70}, // at the limit: stretched, the old cache
                                    // stays
        {1.0, 0.35, 105, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnification);
        Map.SetMagnification(c.magnification);
        EXPECT_EQ(Map.CacheMagnification(), c.cacheMag);
        EXPECT_EQ(Map.ImageCache().Width(), c.cacheW);
        EXPECT_EQ(Map.ImageCache().Height(), c.cacheH);
    }
    // A new image invalidates the cache; exactly 2/3 builds none.
    LoadBlockImage(300, 200);
    EXPECT_EQ(Map.CacheMagnification(), 0.0);
    Map.SetMagnification(2.0 / 3.0);
    EXPECT_EQ(Map.CacheMagnification(), 0.0);
}

TEST_F(TRenderFixture, ImageIsShownAtTheViewsPositionAndScale) {
    LoadBlockImage(600, 400);
    Map.SetAntiAlias(false);
    const struct {
        double magnification;
        TPoint topLeft;
    } cases[] = {
        {0.5, {100, 60}},  // cached
        {0.5, {240, 120}}, // cached, panned
        {1.0, {10, 20}},   // unscaled
        {2.0, {50, 30}},   // enlarged
    };
    for (bool antiAlias : {false, true}) {
        Map.SetAntiAlias(antiAlias);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.magnification << " at " << c.topLeft.X << ","
                                            << c.topLeft.Y << " AA " << antiAlias);
            Map.SetMagnification(c.magnification);
            Map.SetTopLeft(c.topLeft);
            // Block pixels only: at 2.0 with anti-aliasing, pixels near a block edge blend.
            for (int32_t cy = 4; cy < 380; cy += 37)
                for (int32_t cx = 4; cx < 480; cx += 41) {
                    const double ix = c.topLeft.X + cx / c.magnification;
                    const double iy = c.topLeft.Y + cy / c.magnification;
                    if (ix >= Image.Width() || iy >= Image.Height())
                        continue; // background (see BackgroundShowsBeyondTheImage)
                    if (c.magnification == 2.0 && antiAlias &&
                        ((cx % 4 != 1 && cx % 4 != 2) || (cy % 4 != 1 && cy % 4 != 2)))
                        continue;
                    ASSERT_EQ(Screen(cx, cy), Stored(BlockColor(int32_t(ix) / 2, int32_t(iy) / 2)))
                        << cx << "," << cy;
                }
        }
    }
}

TEST_F(TRenderFixture, BackgroundShowsBeyondTheImage) {
    LoadBlockImage(200, 160);
    Map.SetAntiAlias(false);
    Map.SetColorBakGnd(0x0000FF);
    const TColor background = Stored(0x0000FF);
    for (double magnification : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(magnification);
        Map.SetMagnification(magnification);
        Map.SetTopLeft({-20, -10});
        EXPECT_EQ(Screen(5, 5), background);
        EXPECT_EQ(Screen(60, 60), Stored(BlockColor(int32_t(-20 + 60 / magnification) / 2,
                                                    int32_t(-10 + 60 / magnification) / 2)));
        EXPECT_EQ(Screen(450, 350), background);
    }
}

// The background is left unpainted only where the image covers the whole view: at the image's
// exact size every pixel is the image's, one pixel further the last column and row are
// background, and back again nothing of that background stays behind.
TEST_F(TRenderFixture, BackgroundIsSkippedOnlyWhereTheImageCoversTheView) {
    LoadBlockImage(40, 30);
    Map.SetFrameStyle(frsNone);
    Map.SetAntiAlias(false);
    Map.SetColorBakGnd(0x0000FF);
    const TColor background = Stored(0x0000FF);
    auto backgroundPixels = [&] {
        int count = 0;
        for (int32_t y = 0; y < Map.Height(); ++y)
            for (int32_t x = 0; x < Map.Width(); ++x)
                count += Screen(x, y) == background;
        return count;
    };
    for (double magnification : {1.0, 0.5}) { // stretched, then from the scaled cache
        SCOPED_TRACE(magnification);
        Map.SetMagnification(magnification);
        const int32_t w = int32_t(40 * magnification), h = int32_t(30 * magnification);
        Map.SetBounds(0, 0, w, h);
        Map.SetTopLeft({0, 0});
        Map.PaintNow();
        EXPECT_EQ(backgroundPixels(), 0);
        Map.SetBounds(0, 0, w + 1, h + 1);
        Map.PaintNow();
        EXPECT_EQ(Screen(w, 0), background);
        EXPECT_EQ(Screen(0, h), background);
        Map.SetBounds(0, 0, w, h);
        Map.PaintNow();
        EXPECT_EQ(backgroundPixels(), 0);
    }
}

TEST_F(TRenderFixture, AntiAliasChoosesTheStretchModeAndRebuildsTheCache) {
    LoadCheckerImage(200, 200);
    Map.SetMagnification(0.5); // cached
    const TColor gray = Screen(50, 50);
    EXPECT_NE(gray, kBlack);
    EXPECT_NE(gray, kWhite);
    Map.SetAntiAlias(false);
    const TColor picked = Screen(50, 50);
    EXPECT_TRUE(picked == kBlack || picked == kWhite) << std::hex << picked;
    EXPECT_EQ(Map.CacheMagnification(), 0.5);
    Map.SetAntiAlias(true);
    EXPECT_EQ(Screen(50, 50), gray);

    Map.SetMagnification(0.8); // stretched from the image, same modes
    const TColor stretchedGray = Screen(50, 50);
    Map.SetAntiAlias(false);
    EXPECT_NE(Screen(50, 50), stretchedGray);
    EXPECT_TRUE(Screen(50, 50) == kBlack || Screen(50, 50) == kWhite);
}

TEST_F(TRenderFixture, SuppressPaintLeavesViewAndScreenAlone) {
    LoadBlockImage(100, 100);
    Map.SetSuppressPaint(true);
    const TColor screenBefore = Screen(150, 150), auxBefore = Aux(150, 150);
    Map.SetColorBakGnd(0x00FFFF);
    Map.SetTopLeft({-100, -100});
    EXPECT_EQ(Screen(150, 150), screenBefore);
    EXPECT_EQ(Aux(150, 150), auxBefore);
    Map.SetSuppressPaint(false);
    EXPECT_EQ(Screen(150, 150), Stored(BlockColor(25, 25)));
    EXPECT_EQ(Screen(50, 50), Stored(0x00FFFF));
}

TEST_F(TRenderFixture, LayersComeInTheirOrder) {
    LoadBlockImage(300, 300);
    std::vector<std::string> calls;
    Map.OnBeforeRenderData = [&](TObject* Sender, TCanvas& Canvas) {
        EXPECT_EQ(Sender, &Map);
        EXPECT_EQ(&Canvas, &Map.AuxBitmap().Canvas());
        // The image is already there.
        EXPECT_EQ(Canvas.Pixels(100, 100), Stored(BlockColor(50, 50)));
        calls.push_back("before");
        Canvas.Pen().SetColor(0x0000FF);
        Canvas.MoveTo(0, 200);
        Canvas.LineTo(500, 200);
    };
    Map.OnDataRendered = [&](TObject* Sender, TCanvas& Canvas) {
        EXPECT_EQ(Sender, &Map);
        EXPECT_EQ(Canvas.Pixels(100, 200), Stored(0x0000FF)); // under the later layers
        calls.push_back("rendered");
        Canvas.Brush().SetColor(0x00FF00);
        Canvas.FillRect(Rect(0, 0, 500, 100));
    };
    Map.PaintNow();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "rendered"}));
    EXPECT_EQ(Screen(100, 200), Stored(0x0000FF));
    EXPECT_EQ(Screen(100, 50), Stored(0x00FF00));
    // The frame lies over everything the application drew.
    EXPECT_EQ(Screen(100, 0), Stored(0x808080));
    EXPECT_EQ(Screen(0, 200), Stored(0x808080));
}

TEST_F(TRenderFixture, InvisibleMapKeepsTheOldViewInsideTheFrame) {
    LoadBlockImage(100, 100);
    int events = 0;
    Map.OnBeforeRenderData = [&](TObject*, TCanvas&) { ++events; };
    Map.SetVisible(false);
    Map.SetColorBakGnd(0x00FFFF);
    Map.SetTopLeft({-50, -50});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Aux(20, 20), Stored(BlockColor(10, 10)));
}

TEST_F(TRenderFixture, ViewBitmapGrowsButNeverShrinks) {
    LoadBlockImage(100, 100);
    EXPECT_EQ(Map.AuxBitmap().Width(), 500);
    EXPECT_EQ(Map.AuxBitmap().Height(), 400);
    Map.SetBounds(0, 0, 800, 600);
    Map.PaintNow();
    EXPECT_EQ(Map.AuxBitmap().Width(), 800);
    EXPECT_EQ(Map.AuxBitmap().Height(), 600);
    Map.SetBounds(0, 0, 500, 400);
    Map.PaintNow();
    EXPECT_EQ(Map.AuxBitmap().Width(), 800);
    EXPECT_EQ(Map.AuxBitmap().Height(), 600);
    EXPECT_EQ(Screen(499, 200), Stored(0xFFFFFF)); // the frame follows the control's size
}

TEST_F(TRenderFixture, PictureOfACalibratedMap) {
    // A 240 x 180 map of latitude 50..47 and longitude 5..9 (60 pixels per degree), graticule
    // lines drawn into the image every degree.
    Image.SetPixelFormat(pf24bit);
    orvtest::Clear(Image, 240, 180, 0xE6C89B);
    TCanvas& c = Image.Canvas();
    c.Pen().SetColor(0x3C7828);
    c.Brush().SetColor(0xAADCC3);
    c.Polygon({{20, 30}, {200, 10}, {230, 150}, {110, 170}, {10, 120}});
    c.Pen().SetColor(0x707070);
    for (int32_t k = 1; k < 4; ++k) {
        c.MoveTo(k * 60, 0);
        c.LineTo(k * 60, 180);
        c.MoveTo(0, k * 60);
        c.LineTo(240, k * 60);
    }
    Map.UseMapImage(Image, "small.bmp");
    Map.SetCalibModel(cmEquiRect);
    ASSERT_TRUE(Map.AddCalibPoint(50.0, 5.0, 0, 0));
    ASSERT_TRUE(Map.AddCalibPoint(50.0, 9.0, 240, 0));
    ASSERT_TRUE(Map.AddCalibPoint(47.0, 5.0, 0, 180));
    // A marker at 48.5 N 7.5 E drawn by the application in control pixels.
    TPoint marker;
    Map.OnBeforeRenderData = [&](TObject*, TCanvas& Canvas) {
        int32_t x = 0, y = 0;
        ASSERT_TRUE(Map.CalcPixelCoords(48.5, 7.5, x, y));
        marker = Map.MapImageToControl({x, y});
        Canvas.Pen().SetColor(0x0000FF);
        Canvas.Brush().SetColor(0x0000FF);
        Canvas.Ellipse(marker.X - 4, marker.Y - 4, marker.X + 5, marker.Y + 5);
    };
    Map.SetSuppressPaint(true);
    Map.SetBounds(0, 0, 200, 150);
    Map.SetMagnification(1.5);
    Map.BringLocationToCenter(48.5, 7.5);
    Map.SetSuppressPaint(false);
    // Image pixel (150, 90) is 48.5 N 7.5 E; half the window is round(66.67) = 67 by 50 image
    // pixels, so the marker lies at (67 * 1.5, 50 * 1.5) = (100.5, 75), rounded to even (100, 75).
    EXPECT_EQ(Map.TopLeft(), (TPoint{83, 40}));
    EXPECT_EQ(marker, (TPoint{100, 75}));
    EXPECT_EQ(Screen(100, 75), Stored(0x0000FF));
    Map.Surface().SaveToPNGFile(orvtest::OutputFile("geomap_render_calibrated.png"));
}

} // namespace
