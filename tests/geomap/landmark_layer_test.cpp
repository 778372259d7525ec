// The landmark layer: which landmarks are offered to OnDrawLandmark and which the map draws
// itself, class visibility, the highlight on top of OnDataRendered, captions and the sampling of
// very many landmarks.
#include "MapViewAccess.h"
#include "kits/num/Orv_math1.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;
using orvtest::TViewMap;

namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

struct TLayerFixture : testing::Test {
    TViewMap Map{nullptr};
    std::vector<TPoint> Offered; // control pixels given to OnDrawLandmark, in order

    // A 200 x 200 image; map pixel (x, y) lies at latitude 50 - y / 100, longitude 5 + x / 100.
    // The control shows 100 x 80 pixels of it at magnification 1 from (0, 0).
    TLayerFixture() {
        TBitmap image;
        orvtest::PositionImage(image, 200, 200);
        Map.UseMapImage(image, "grid.bmp");
        Map.SetBounds(0, 0, 100, 80);
        Map.SetCalibModel(cmEquiRect);
        EXPECT_TRUE(Map.AddCalibPoint(50.0, 5.0, 0, 0));
        EXPECT_TRUE(Map.AddCalibPoint(50.0, 7.0, 200, 0));
        EXPECT_TRUE(Map.AddCalibPoint(48.0, 5.0, 0, 200));
        Map.SetTopLeft({0, 0});
    }
    // A square landmark of half size 3 whose position has map pixel (X, Y).
    void AddAt(int32_t X, int32_t Y, TColor Color = kRed, uint8_t ClassFlag = 0) {
        Map.AddLandMark(50.0 - Y / 100.0, 5.0 + X / 100.0, 0, lmSquare, ClassFlag, "", 0, 0, Color,
                        Color, 3, false, 0, 0);
    }
    void RecordOffers(bool Handled) {
        Map.OnDrawLandmark = [this, Handled](TObject*, bool& H, TCanvas&, TPoint P, TLandMark) {
            EXPECT_FALSE(H);
            Offered.push_back(P);
            H = Handled;
        };
    }
    TColor Aux(int32_t X, int32_t Y) const { return Map.AuxBitmap().Canvas().Pixels(X, Y); }
    TColor Stored(TColor C) const {
        return PixelToColor(Map.AuxBitmap().StoredValue(ColorToPixel(C)));
    }
    TColor Background(int32_t X, int32_t Y) const {
        return Stored((TColor(0x40) << 16) | (TColor(Y) << 8) | TColor(X));
    }
};

} // namespace

TEST_F(TLayerFixture, OnlyLandMarksInsideTheViewAreDrawnButAllAreOffered) {
    AddAt(0, 5);    // column 0 is not inside the view
    AddAt(20, 30);  // inside
    AddAt(150, 30); // right of the control
    RecordOffers(false);
    Map.PaintNow();
    EXPECT_EQ(Offered, (std::vector<TPoint>{{0, 5}, {20, 30}, {150, 30}}));
    EXPECT_EQ(Aux(20, 30), Stored(kRed));
    EXPECT_EQ(Aux(3, 5), Background(3, 5)); // the square at column 0 would reach here
}

// A handler that adds landmarks moves the collection's records; the map must go on drawing the
// landmark it offered (the sanitizer build catches a stale record).
TEST_F(TLayerFixture, AHandlerThatGrowsTheCollectionDoesNotPullTheRecordAway) {
    AddAt(20, 30, kBlue);
    AddAt(40, 30, kBlue);
    Map.SetHighLM(1);
    bool grown = false;
    Map.OnDrawLandmark = [&](TObject*, bool&, TCanvas&, TPoint, TLandMark) {
        if (grown)
            return;
        grown = true;
        Map.SetSuppressPaint(true); // no repaint from inside the paint
        for (int i = 0; i < 3000; ++i)
            Map.AddLandMark(10.0, 100.0, 0); // far outside the view
    };
    Map.PaintNow();
    EXPECT_EQ(Map.NumLandMarks(), 3002);
    EXPECT_EQ(Aux(20, 30), Stored(0x00FFFF)); // the highlight's fill
    EXPECT_EQ(Aux(40, 30), Stored(kBlue));
}

// The layer finds landmarks through a compact copy of their positions and classes; it must
// follow every change of the collection: a removal that moves the last landmark into the gap, a
// changed record, and a copy of the whole collection into another map.
TEST_F(TLayerFixture, DrawnPlacesFollowRemovalsChangesAndCopies) {
    AddAt(20, 30, kBlue);
    AddAt(40, 30, kBlue);
    AddAt(60, 30, kBlue);
    Map.RemoveLandMark(1); // the third moves into the first place
    TLandMark moved = Map.LandMarkData(2);
    moved.Latitude = 50.0 - 60 / 100.0;
    moved.Longitude = 5.0 + 80 / 100.0;
    Map.SetLandMarkData(2, moved);
    Map.PaintNow();
    EXPECT_EQ(Aux(20, 30), Background(20, 30));
    EXPECT_EQ(Aux(40, 30), Background(40, 30));
    EXPECT_EQ(Aux(60, 30), Stored(kBlue));
    EXPECT_EQ(Aux(80, 60), Stored(kBlue));
    TViewMap copy{nullptr};
    copy.Assign(Map);
    copy.PaintNow();
    EXPECT_EQ(copy.AuxBitmap().Canvas().Pixels(60, 30), Stored(kBlue));
    EXPECT_EQ(copy.AuxBitmap().Canvas().Pixels(80, 60), Stored(kBlue));
    EXPECT_EQ(copy.AuxBitmap().Canvas().Pixels(40, 30), Background(40, 30));
}

TEST_F(TLayerFixture, HandledLandMarksAreLeftToTheHandlerHighlightIncluded) {
    AddAt(20, 30);
    AddAt(40, 30);
    Map.SetHighLM(2);
    RecordOffers(true);
    Map.PaintNow();
    EXPECT_EQ(Offered, (std::vector<TPoint>{{20, 30}, {40, 30}, {40, 30}}));
    EXPECT_EQ(Aux(20, 30), Background(20, 30));
    EXPECT_EQ(Aux(40, 30), Background(40, 30));
}

TEST_F(TLayerFixture, HighlightLiesOnTopOfDataRenderedAndHidesWithItsClass) {
    AddAt(20, 30, kRed, 3);
    AddAt(40, 30, kRed, 0);
    Map.SetHighLightProperties(kBlue, kBlue, false);
    Map.OnDataRendered = [](TObject*, TCanvas& Canvas) {
        Canvas.SetPixels(20, 30, kGreen);
        Canvas.SetPixels(40, 30, kGreen);
    };
    Map.SetHighLM(1);
    Map.PaintNow();
    EXPECT_EQ(Aux(20, 30), Stored(kBlue));
    EXPECT_EQ(Aux(40, 30), Stored(kGreen));

    Map.SetClassVisibility(3, false);
    RecordOffers(false);
    Map.PaintNow();
    EXPECT_EQ(Offered, (std::vector<TPoint>{{40, 30}})); // neither drawn nor offered
    EXPECT_EQ(Aux(20, 30), Stored(kGreen));
    EXPECT_EQ(Aux(22, 30), Background(22, 30));
}

TEST_F(TLayerFixture, CaptionIsDrawnOnlyWhenItHasText) {
    // Two landmarks, the caption box of the first lies below it; the second has none.
    auto captionPixels = [&](int32_t X) {
        int changed = 0;
        for (int32_t y = 40; y < 60; ++y)
            for (int32_t x = X - 15; x <= X + 15; ++x)
                changed += Aux(x, y) != Background(x, y);
        return changed;
    };
    TLandMark lm = Map.LandMarkDefault();
    lm.Caption.Text = "WWW";
    lm.Caption.Transparent = false;
    lm.Caption.BGColor = kBlue;
    Map.SetLandMarkDefault(lm);
    Map.AddLandMark(50.0 - 0.30, 5.0 + 0.30, 0, "", 0, "WWW", 10, kRed);
    Map.AddLandMark(50.0 - 0.30, 5.0 + 0.70, 0, "", 0, "", 10, kRed);
    Map.PaintNow();
    EXPECT_GT(captionPixels(30), 20);
    EXPECT_EQ(captionPixels(70), 0);
}

TEST_F(TLayerFixture, ManyLandMarksInViewAreSampled) {
    Map.SetRandSampleLimit(1001);
    RecordOffers(true);
    // 3000 landmarks, 900 of them in view: every one is offered.
    for (int32_t i = 0; i < 3000; ++i)
        AddAt(i < 900 ? 10 + i % 80 : 150, 10 + i % 60);
    RandSeed(7);
    Offered.clear();
    Map.PaintNow();
    EXPECT_EQ(Offered.size(), 3000u);
    // All 3000 in view: each is drawn with probability 1001 / 3000.
    Map.RemoveAllLandMarks();
    Map.SetSuppressPaint(true);
    for (int32_t i = 0; i < 3000; ++i)
        AddAt(10 + i % 80, 10 + i % 60);
    Map.SetSuppressPaint(false);
    RandSeed(7);
    Offered.clear();
    Map.PaintNow();
    EXPECT_NEAR(double(Offered.size()), 1001.0, 130.0); // five standard deviations
}
