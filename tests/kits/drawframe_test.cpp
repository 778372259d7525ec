// DrawFrame: the pixels of every frame style, and a picture of them all.
#include "kits/core/Orv_orvbase.h"
#include "platform/graphics.h"

#include "PixelPicture.h"

#include <gtest/gtest.h>

using namespace orv;
using orvtest::Clear;
using orvtest::Picture;

namespace {
// The map's colours: white, silver, gray, black and the outer black, told apart here.
const TColor White = clWhite, Silver = clSilver, Gray = clGray, Black = clBlack, Outer = clNavy;
// The background is aqua, shown as '.', so every pixel DrawFrame leaves untouched appears as '.'.
const std::map<TColor, char> Legend = {{clAqua, '.'}, {White, 'W'}, {Silver, 's'},
                                       {Gray, 'g'},   {Black, 'B'}, {Outer, 'o'}};

// The bitmap is W + 2 by H + 2 and the frame spans (1,1) to (W,H) inclusive, leaving a one-pixel
// untouched border on all sides.
TBitmap& Framed(TBitmap& Bmp, TFrameStyle Style, int W, int H) {
    Clear(Bmp, W + 2, H + 2, clAqua);
    DrawFrame(Bmp.Canvas(), Style, 1, 1, W, H, White, Silver, Gray, Black, Outer);
    return Bmp;
}
} // namespace

TEST(DrawFrame, StylesDrawTheirRingsInsideTheInclusiveRectangle) {
    struct Case {
        TFrameStyle Style;
        std::vector<std::string> Expected;
    };
    // Lowered puts gray on the top and left of the outer ring and white on the bottom and right,
    // then black and silver on the inner ring; the bottom and right colours also take the
    // top-right and bottom-left corners. Raised swaps these, Single draws one black ring, and
    // Double draws the outer colour around a black ring.
    const Case cases[] = {
        {frsNone, {"........", "........", "........", "........", "........", "........"}},
        {frsLowered,
         {"........", ".gggggW.", ".gBBBsW.", ".gB..sW.", ".gssssW.", ".WWWWWW.", "........"}},
        {frsRaised,
         {"........", ".sssssB.", ".sWWWgB.", ".sW..gB.", ".sggggB.", ".BBBBBB.", "........"}},
        {frsSingle,
         {"........", ".BBBBBB.", ".B....B.", ".B....B.", ".B....B.", ".BBBBBB.", "........"}},
        {frsDouble,
         {"........", ".oooooo.", ".oBBBBo.", ".oB..Bo.", ".oBBBBo.", ".oooooo.", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        TBitmap bmp;
        // frsNone draws nothing, so only the bitmap size matters; a height of 4 gives the six rows
        // of dots expected.
        const int h = c.Style == frsNone ? 4 : 5;
        EXPECT_EQ(Picture(Framed(bmp, c.Style, 6, h), Legend), c.Expected);
    }
}

// The pen gets an unusual colour, mode, style, width and position, and all of them must be the
// same after both frames. A lowered frame one row high shows only white, and a raised frame one
// column wide shows only black.
TEST(DrawFrame, LeavesThePenAsItWasAndCopesWithThinRectangles) {
    TBitmap bmp;
    Clear(bmp, 6, 4, clAqua);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetColor(clRed);
    c.Pen().SetMode(pmXor);
    c.Pen().SetStyle(psDot);
    c.Pen().SetWidth(3);
    c.MoveTo(4, 2);
    DrawFrame(c, frsLowered, 1, 1, 4, 1, White, Silver, Gray, Black, Outer); // one row high
    DrawFrame(c, frsRaised, 0, 2, 0, 3, White, Silver, Gray, Black, Outer);  // one column wide
    EXPECT_EQ(Picture(bmp, Legend),
              (std::vector<std::string>{"......", ".WWWW.", "B.....", "B....."}));
    EXPECT_EQ(c.Pen().Color(), clRed);
    EXPECT_EQ(c.Pen().Mode(), pmXor);
    EXPECT_EQ(c.Pen().Style(), psDot);
    EXPECT_EQ(c.Pen().Width(), 3);
    EXPECT_EQ(c.PenPos(), Point(4, 2));
}

TEST(DrawFrame, PictureOfEveryStyle) {
    TBitmap bmp;
    // Five 60 by 60 frames, 70 pixels apart with a label in each, are saved as a PNG to look at;
    // nothing here is checked.
    Clear(bmp, 5 * 70 + 10, 80, clSilver);
    int x = 10;
    for (TFrameStyle style : {frsNone, frsLowered, frsRaised, frsSingle, frsDouble}) {
        DrawFrame(bmp.Canvas(), style, x, 10, x + 59, 69, clWhite, clSilver, clGray, clBlack,
                  clNavy);
        bmp.Canvas().Brush().SetStyle(bsClear);
        bmp.Canvas().TextOut(x + 8, 32, "style " + std::to_string(int(style)));
        x += 70;
    }
    bmp.SaveToPNGFile(orvtest::OutputFile("drawframe_styles.png"));
}
