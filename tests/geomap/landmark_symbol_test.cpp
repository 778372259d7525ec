// The landmark symbols pixel by pixel, and the placement of captions.
#include "geomap/Landmark.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <vector>

using namespace orv;

namespace {
constexpr TColor kPaper = 0x808080; // neither FG nor BG

struct TSymbolFixture : testing::Test {
    TBitmap B;
    TSymbolFixture() {
        B.SetPixelFormat(pf24bit);
        B.SetSize(100, 100);
        Clear();
    }
    void Clear() {
        B.Canvas().Brush().SetStyle(bsSolid);
        B.Canvas().Brush().SetColor(kPaper);
        B.Canvas().FillRect({0, 0, 100, 100});
    }
    // The pixels of a colour as (x, y) pairs.
    std::set<std::pair<int, int>> PixelsOf(TColor C) const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (B.Canvas().Pixels(x, y) == C)
                    s.insert({x, y});
        return s;
    }
    // The caption ABC in black, 10 points, without a box.
    static TLMTextProperties BlackCaption() {
        TLMTextProperties c;
        c.Text = "ABC";
        c.Size = 10;
        c.FontName = "DejaVu Sans";
        c.FGColor = clBlack;
        c.Transparent = true;
        return c;
    }
    // A bitmap of the fixture's size and paper, to draw the expected pixels on.
    static void MakePaper(TBitmap& Bitmap) {
        Bitmap.SetPixelFormat(pf24bit);
        Bitmap.SetSize(100, 100);
        Bitmap.Canvas().Brush().SetColor(kPaper);
        Bitmap.Canvas().FillRect({0, 0, 100, 100});
    }
    // How many pixels of B differ from Expected.
    size_t DifferingFrom(const TBitmap& Expected) const {
        size_t differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                differing += B.Canvas().Pixels(x, y) != Expected.Canvas().Pixels(x, y) ? 1 : 0;
        return differing;
    }
    void Draw(TLandMarkElement E, int X, int Y, int Size, int Direction, int Length,
              bool Transparent) {
        DrawLandMarkSymbolOnCanvas(B.Canvas(), X, Y, E, clBlack, clWhite, Size, Direction, Length,
                                   Transparent);
    }
};
} // namespace

TEST_F(TSymbolFixture, PlusWithHalo) {
    Draw(lmPlus, 10, 10, 3, 0, 0, false);
    std::set<std::pair<int, int>> black, white;
    for (int i = 7; i <= 13; ++i) {
        black.insert({10, i});
        black.insert({i, 10});
    }
    // The halo: three-pixel-wide arms from 6 to 14 each way.
    for (int a = 6; a <= 14; ++a)
        for (int b = 9; b <= 11; ++b) {
            white.insert({b, a});
            white.insert({a, b});
        }
    for (const auto& p : black)
        white.erase(p);
    EXPECT_EQ(PixelsOf(clBlack), black);
    EXPECT_EQ(PixelsOf(clWhite), white);
    Clear();
    Draw(lmPlus, 10, 10, 3, 0, 0, true);
    EXPECT_EQ(PixelsOf(clBlack), black);
    EXPECT_TRUE(PixelsOf(clWhite).empty());
}

TEST_F(TSymbolFixture, SquareOutlineThenFilledRectangle) {
    Draw(lmSquare, 10, 10, 5, 0, 0, false);
    // The BG outline at x = 5 and 15, y = 5 and 15; the FG rectangle 6..14 inside, filled white.
    EXPECT_EQ(B.Canvas().Pixels(5, 10), clWhite);
    EXPECT_EQ(B.Canvas().Pixels(15, 10), clWhite);
    EXPECT_EQ(B.Canvas().Pixels(10, 5), clWhite);
    EXPECT_EQ(B.Canvas().Pixels(6, 10), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(14, 10), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(10, 14), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(10, 10), clWhite);
    EXPECT_EQ(B.Canvas().Pixels(16, 10), kPaper);
}

TEST_F(TSymbolFixture, TriangleAndArrowDirections) {
    Draw(lmTriangle, 50, 50, 10, 0, 0, true);
    EXPECT_EQ(B.Canvas().Pixels(50, 40), clBlack); // points up
    Clear();
    Draw(lmTriangle, 50, 50, 10, 90, 0, true);
    EXPECT_EQ(B.Canvas().Pixels(60, 50), clBlack); // points right
    Clear();
    Draw(lmArrowFrom, 50, 50, 4, 0, 10, true);
    EXPECT_EQ(B.Canvas().Pixels(50, 50), clBlack); // the shaft from the position
    EXPECT_EQ(B.Canvas().Pixels(50, 41), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(50, 39), kPaper);
    EXPECT_EQ(B.Canvas().Pixels(49, 43), clBlack); // barbs towards (49, 44) and (51, 44)
    EXPECT_EQ(B.Canvas().Pixels(51, 43), clBlack);
    Clear();
    Draw(lmArrowTo, 50, 50, 4, 0, 10, true);
    EXPECT_EQ(B.Canvas().Pixels(50, 40), clBlack); // the shaft from the tail
    EXPECT_EQ(B.Canvas().Pixels(50, 49), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(51, 47), clBlack); // barbs towards (51, 46) and (49, 46)
    EXPECT_EQ(B.Canvas().Pixels(49, 47), clBlack);
}

// At direction 170 the barb 20 degrees back has 5 * sin 150 degrees, a half that the radians
// (170 / 180) * pi put just above 2.5: the barb ends one pixel further out than 2.
TEST_F(TSymbolFixture, ArrowBarbsOnAHalfPixelRoundOutwards) {
    struct TCase {
        TLandMarkElement Kind;
        std::vector<TPoint> Shaft, Head;
    };
    const TCase cases[] = {
        {lmArrowFrom, {{50, 50}, {52, 60}}, {{52, 60}, {53, 55}, {49, 56}}},
        {lmArrowTo, {{52, 60}, {50, 50}}, {{50, 50}, {49, 55}, {53, 54}}},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(int(tc.Kind));
        Clear();
        Draw(tc.Kind, 50, 50, 5, 170, 10, false);
        TBitmap expected;
        MakePaper(expected);
        TCanvas& c = expected.Canvas();
        c.Pen().SetColor(clBlack);
        c.MoveTo(tc.Shaft[0].X, tc.Shaft[0].Y);
        c.LineTo(tc.Shaft[1].X, tc.Shaft[1].Y);
        c.Brush().SetColor(clWhite);
        c.Polygon(tc.Head);
        EXPECT_EQ(DifferingFrom(expected), 0u);
    }
}

// Sizes, shaft lengths and caption offsets anywhere in their range (a landmark file may hold
// any) draw the part of the figure that lies on the canvas.
TEST_F(TSymbolFixture, HugeSymbolsDrawTheirVisiblePart) {
    const int32_t big = std::numeric_limits<int32_t>::max(), low = -big - 1;
    for (int kind = 0; kind <= 10; ++kind)
        for (const int32_t extent : {big, low})
            for (const int32_t direction : {0, 90, 180, 270})
                for (const bool transparent : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " extent " << extent
                                                    << " direction " << direction);
                    EXPECT_NO_THROW(Draw(static_cast<TLandMarkElement>(kind), 50, 50, extent,
                                         direction, extent, transparent));
                }
    // A transparent plus as large as the range: its arms cross the whole canvas.
    Clear();
    Draw(lmPlus, 50, 50, big, 0, 0, true);
    EXPECT_EQ(PixelsOf(clBlack).size(), 199u);
    EXPECT_EQ(B.Canvas().Pixels(0, 50), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(50, 99), clBlack);
    // An arrow pointing down with the longest shaft: from its position to the bottom edge.
    Clear();
    Draw(lmArrowFrom, 50, 50, 4, 180, big, true);
    std::set<std::pair<int, int>> shaft;
    for (int y = 50; y < 100; ++y)
        shaft.insert({50, y});
    EXPECT_EQ(PixelsOf(clBlack), shaft);

    TLMTextProperties c = BlackCaption();
    c.dx = big;
    c.dy = big;
    c.HAlignment = taRightJustify;
    c.VAlignment = vaBottom;
    Clear();
    DrawLandMarkCaption(B.Canvas(), {50, 50}, c);
    EXPECT_TRUE(PixelsOf(clBlack).empty());
    // 2147483647 degrees are 127 degrees past whole turns.
    c.dx = c.dy = 0;
    c.Direction = big;
    DrawLandMarkCaption(B.Canvas(), {50, 50}, c);
    EXPECT_EQ(B.Canvas().Font().Orientation(), 1270);
}

TEST_F(TSymbolFixture, CircleSpadeCrossAndTheRest) {
    Draw(lmCircle, 50, 50, 6, 0, 0, true);
    EXPECT_EQ(B.Canvas().Brush().Style(), bsClear); // left clear afterwards
    EXPECT_EQ(B.Canvas().Pixels(50, 50), kPaper);
    EXPECT_EQ(B.Canvas().Pixels(44, 50), clBlack);
    Clear();
    Draw(lmSpade, 50, 50, 6, 0, 0, false);
    EXPECT_EQ(B.Canvas().Pixels(50, 50), clWhite);
    EXPECT_EQ(B.Canvas().Pixels(50, 44), clBlack);
    Clear();
    Draw(lmCross, 50, 50, 4, 0, 0, false);
    EXPECT_EQ(B.Canvas().Pixels(46, 46), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(54, 54), clBlack);
    EXPECT_EQ(B.Canvas().Pixels(47, 46), clWhite); // halo beside the arm
    Clear();
    Draw(lmUserDef, 50, 50, 4, 0, 0, false);
    EXPECT_TRUE(PixelsOf(clBlack).empty());
    Draw(static_cast<TLandMarkElement>(42), 50, 50, 4, 0, 0, false);
    EXPECT_EQ(PixelsOf(clBlack).size(), 17u); // a plus of 9 pixels each way
}

TEST_F(TSymbolFixture, CaptionPlacementFollowsTheAlignments) {
    TLMTextProperties c = BlackCaption();
    c.dy = 8;
    c.HAlignment = taCenter;
    // The same text written with TextOut at the expected origin gives the same pixels.
    auto expectTextAt = [&](int32_t X, int32_t Y) {
        TBitmap expected;
        expected.Assign(B);
        expected.Canvas().Brush().SetStyle(bsSolid);
        expected.Canvas().Brush().SetColor(kPaper);
        expected.Canvas().FillRect({0, 0, 100, 100});
        expected.Canvas().Font().Assign(B.Canvas().Font());
        expected.Canvas().Brush().SetStyle(bsClear);
        expected.Canvas().TextOut(X, Y, "ABC");
        EXPECT_EQ(DifferingFrom(expected), 0u);
        EXPECT_FALSE(PixelsOf(clBlack).empty());
    };
    DrawLandMarkCaption(B.Canvas(), {50, 30}, c);
    const int32_t w = B.Canvas().TextWidth("ABC") / 2;
    expectTextAt(50 - w, 38); // centred, 8 pixels below

    // Right alignment shifts by twice the halved width; bottom alignment by twice the half height.
    Clear();
    c.HAlignment = taRightJustify;
    c.VAlignment = vaBottom;
    c.dy = 0;
    DrawLandMarkCaption(B.Canvas(), {90, 60}, c);
    const int32_t h = B.Canvas().TextHeight("ABC") / 2;
    expectTextAt(90 - 2 * w, 60 - 2 * h);

    // A rotated caption gets its font through the logical description, and an alignment outside
    // the range writes nothing.
    Clear();
    c.Direction = 90;
    c.HAlignment = taLeftJustify;
    c.VAlignment = vaTop;
    DrawLandMarkCaption(B.Canvas(), {50, 80}, c);
    EXPECT_EQ(B.Canvas().Font().LogFont().lfEscapement, 900);
    int top = 100;
    for (const auto& [x, y] : PixelsOf(clBlack))
        top = std::min(top, y);
    EXPECT_LT(top, 75); // written upwards from the reference point
    Clear();
    c.HAlignment = static_cast<TAlignment>(3);
    DrawLandMarkCaption(B.Canvas(), {50, 50}, c);
    EXPECT_TRUE(PixelsOf(clBlack).empty());
}

// The halos of the two crosses are eighteen pen moves, drawn in one canvas call; the pixels must
// be those of the moves one by one, also where the pen mode makes overlaps visible.
TEST_F(TSymbolFixture, CrossHalosGiveThePixelsOfTheirPenMoves) {
    struct Case {
        int X, Y, S;
    };
    // Sizes from the smallest up, and a symbol cut by the bitmap's corner.
    const Case cases[] = {{30, 40, 6}, {30, 40, 0}, {30, 40, 1}, {2, 3, 6}};
    for (const TLandMarkElement kind : {lmPlus, lmCross})
        for (const TPenMode mode : {pmCopy, pmXor})
            for (const Case& k : cases) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " mode " << int(mode)
                                                << " at " << k.X << "," << k.Y << " size " << k.S);
                Clear();
                B.Canvas().Pen().SetMode(mode);
                Draw(kind, k.X, k.Y, k.S, 0, 0, false);
                TBitmap expected;
                MakePaper(expected);
                TCanvas& c = expected.Canvas();
                c.Pen().SetMode(mode);
                const int x = k.X, y = k.Y, S = k.S;
                auto line = [&c](int x0, int y0, int x1, int y1) {
                    c.MoveTo(x0, y0);
                    c.LineTo(x1, y1);
                };
                c.Pen().SetColor(clWhite);
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j)
                        if (kind == lmPlus) {
                            line(x + i, y + j - S, x + i, y + j + S + 1);
                            line(x + i - S, y + j, x + i + S + 1, y + j);
                        } else {
                            line(x + S + i, y + j - S, x - S + i - 1, y + j + S + 1);
                            line(x + i - S, y - S + j, x + i + S + 1, y + S + j + 1);
                        }
                c.Pen().SetColor(clBlack);
                if (kind == lmPlus) {
                    line(x, y - S, x, y + S + 1);
                    line(x - S, y, x + S + 1, y);
                } else {
                    line(x - S, y - S, x + S + 1, y + S + 1);
                    line(x - S, y + S, x + S + 1, y - S - 1);
                }
                EXPECT_EQ(DifferingFrom(expected), 0u);
                EXPECT_EQ(B.Canvas().PenPos(), c.PenPos());
                B.Canvas().Pen().SetMode(pmCopy);
            }
}
