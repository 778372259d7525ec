// Pen strokes: end points, pen modes, styles, widths and clipping.
#include "platform/graphics.h"

#include "PixelPicture.h"

#include <gtest/gtest.h>
#include <random>

using namespace orv;
using orvtest::Clear;
using orvtest::Picture;

namespace {
// Maps each colour these tests draw to a character so that Picture can render a bitmap as rows of
// text.
const std::map<TColor, char> BW = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}};
} // namespace

TEST(CanvasLines, LineToExcludesTheEndPointInEveryDirection) {
    struct Case {
        TPoint From, To;
        std::vector<std::string> Expected;
    };
    // Worked example for the shallow case: from (0,0) to (4,2), y is 0.5 at x = 1 and rounds away
    // from the start to 1, and y = 1.5 at x = 3 rounds to 2. That gives pixels (0,0), (1,1), (2,1)
    // and (3,2), with the end (4,2) excluded. A zero-length line draws nothing.
    const Case cases[] = {
        {{1, 1}, {5, 1}, {".....", ".####", ".....", ".....", "....."}},
        {{4, 3}, {0, 3}, {".....", ".....", ".....", ".####", "....."}},
        {{2, 0}, {2, 4}, {"..#..", "..#..", "..#..", "..#..", "....."}},
        {{0, 0}, {4, 4}, {"#....", ".#...", "..#..", "...#.", "....."}},
        {{0, 4}, {4, 0}, {".....", "...#.", "..#..", ".#...", "#...."}},
        // Shallow: the minor step happens at the nearest pixel, halves away from the start.
        {{0, 0}, {4, 2}, {"#....", ".##..", "...#.", ".....", "....."}},
        {{2, 2}, {2, 2}, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.From.X << "," << c.From.Y << ")-(" << c.To.X
                                        << "," << c.To.Y << ")");
        TBitmap bmp;
        Clear(bmp, 5, 5, clWhite);
        bmp.Canvas().MoveTo(c.From.X, c.From.Y);
        bmp.Canvas().LineTo(c.To.X, c.To.Y);
        EXPECT_EQ(Picture(bmp, BW), c.Expected);
        EXPECT_EQ(bmp.Canvas().PenPos(), c.To);
    }
}

TEST(CanvasLines, PenModesCombinePenAndPixelBitwise) {
    const uint32_t D = 0x00336699, P = 0x000F0F0F; // TColor values
    struct Case {
        TPenMode Mode;
        TColor Expected;
    };
    // Results are masked to 24 bits because the complemented values would otherwise set the top
    // byte. The line runs from x = 1 to x = 2, and its end is excluded, so only pixel 1 changes
    // and pixels 0 and 2 must keep D.
    const Case cases[] = {
        {pmBlack, 0},
        {pmWhite, 0xFFFFFF},
        {pmNop, D},
        {pmNot, ~D & 0xFFFFFF},
        {pmCopy, P},
        {pmNotCopy, ~P & 0xFFFFFF},
        {pmMerge, P | D},
        {pmMask, P & D},
        {pmXor, P ^ D},
        {pmNotXor, ~(P ^ D) & 0xFFFFFF},
        {pmMaskPenNot, P & ~D & 0xFFFFFF},
        {pmMergeNotPen, (~P | D) & 0xFFFFFF},
        {pmNotMask, ~(P & D) & 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        TBitmap bmp;
        Clear(bmp, 3, 1, D);
        bmp.Canvas().Pen().SetColor(P);
        bmp.Canvas().Pen().SetMode(c.Mode);
        bmp.Canvas().MoveTo(1, 0);
        bmp.Canvas().LineTo(2, 0);
        EXPECT_EQ(bmp.Canvas().Pixels(1, 0), c.Expected);
        EXPECT_EQ(bmp.Canvas().Pixels(0, 0), D);
        EXPECT_EQ(bmp.Canvas().Pixels(2, 0), D);
    }
}

TEST(CanvasLines, XorAndNotXorDrawnTwiceRestoreEveryFigure) {
    // Each of these modes undoes itself when applied twice. Two identical passes must therefore
    // restore every pixel, including where the figures cross the bitmap's edges and are clipped.
    // The pf15bit case also needs each result to stay representable after quantising.
    for (TPenMode mode : {pmXor, pmNotXor, pmNot}) {
        for (TPixelFormat format : {pf24bit, pf15bit}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " format " << int(format));
            TBitmap bmp;
            bmp.SetPixelFormat(format);
            bmp.SetSize(40, 30);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    bmp.Canvas().SetPixels(x, y, RGB(x * 6, y * 8, (x * y) & 0xFF));
            TBitmap before;
            before.Assign(bmp);
            TCanvas& c = bmp.Canvas();
            c.Pen().SetColor(clWhite);
            c.Pen().SetMode(mode);
            c.Brush().SetColor(RGB(0x12, 0x34, 0x56));
            for (int pass = 0; pass < 2; ++pass) {
                // With a dotted pen and bsClear, the gaps stay untouched, so the dotted outline
                // hits only the dash pixels.
                c.Pen().SetStyle(psDot);
                c.Brush().SetStyle(bsClear);
                c.Rectangle(-3, 2, 20, 25);
                c.Pen().SetStyle(psSolid);
                c.Brush().SetStyle(bsSolid);
                c.MoveTo(-5, 40);
                c.LineTo(45, -3);
                c.Ellipse(10, 5, 38, 29);
                c.Polygon({{2, 2}, {35, 8}, {12, 28}, {30, 20}});
                c.Rectangle(25, 3, 45, 12);
            }
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(c.Pixels(x, y), before.Canvas().Pixels(x, y)) << x << "," << y;
        }
    }
}

TEST(CanvasLines, StyledPensRepeatTheirPatternAndFillGapsWithASolidBrush) {
    struct Case {
        TPenStyle Style;
        TBrushStyle Brush;
        std::string Expected;
    };
    // Worked patterns, in pixels: dot is 3 on, 3 off. Dash is 18 on, 6 off. Dash-dot is 9, 6, 3,
    // 6. Dash-dot-dot is 9, 3, 3, 3, 3, 3. Each pattern restarts when its period ends, as the last
    // four pixels show. A solid brush fills the gaps with its colour. psClear draws nothing even
    // with a solid brush.
    const Case cases[] = {
        {psDot, bsClear, "###...###...###...###...###."},
        {psDot, bsSolid, "###rrr###rrr###rrr###rrr###r"},
        {psDash, bsClear, "##################......####"},
        {psDashDot, bsClear, "#########......###......####"},
        {psDashDotDot, bsClear, "#########...###...###...####"},
        {psClear, bsSolid, "............................"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        TBitmap bmp;
        Clear(bmp, 28, 1, clWhite);
        bmp.Canvas().Pen().SetStyle(c.Style);
        bmp.Canvas().Brush().SetStyle(c.Brush);
        bmp.Canvas().Brush().SetColor(clRed);
        bmp.Canvas().MoveTo(0, 0);
        bmp.Canvas().LineTo(28, 0);
        EXPECT_EQ(Picture(bmp, BW)[0], c.Expected);
    }
}

TEST(CanvasLines, DashPatternRunsOnAcrossLineToAndRestartsAtMoveTo) {
    TBitmap bmp;
    Clear(bmp, 12, 2, clWhite);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetStyle(psDot);
    c.Brush().SetStyle(bsClear);
    // The first LineTo covers pattern pixels 0 to 3, and the second continues at pattern pixel 4,
    // so row 0 reads as one unbroken dot pattern. MoveTo(4, 1) restarts the pattern at x = 4.
    c.MoveTo(0, 0);
    c.LineTo(4, 0);
    c.LineTo(12, 0);
    c.MoveTo(4, 1);
    c.LineTo(12, 1);
    EXPECT_EQ(Picture(bmp, BW), (std::vector<std::string>{"###...###...", "....###...##"}));
}

TEST(CanvasLines, WidePenCoversItsWidthWithRoundEnds) {
    TBitmap bmp;
    Clear(bmp, 9, 7, clWhite);
    // With width 3 the stroke covers rows 2 to 4, and its round ends reach one pixel past both end
    // points, x = 1 to 7. Unlike the thin pen, it does not leave out the end point.
    bmp.Canvas().Pen().SetWidth(3);
    bmp.Canvas().MoveTo(2, 3);
    bmp.Canvas().LineTo(6, 3);
    EXPECT_EQ(Picture(bmp, BW), (std::vector<std::string>{
                                    ".........",
                                    ".........",
                                    ".#######.",
                                    ".#######.",
                                    ".#######.",
                                    ".........",
                                    ".........",
                                }));
}

// A line drawn on a small bitmap must give exactly the pixels the same line gives on a large one
// where nothing is clipped: clipping may drop pixels, never move them.
TEST(CanvasLines, ClippingAtEveryEdgeKeepsThePixelsOfTheUnclippedLine) {
    // A fixed seed makes any failing line reproducible. Coordinates from -40 to 60 cross every
    // edge of the 20 x 16 bitmap. Shifted by 100 they stay within 60..160, inside the 220 x 220
    // bitmap, where nothing is clipped.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-40, 60);
    const int offset = 100;
    for (int i = 0; i < 400; ++i) {
        const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random),
                  y1 = coordinate(random);
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " " << x1 << "," << y1);
        TBitmap small, large;
        Clear(small, 20, 16, clWhite);
        Clear(large, 220, 220, clWhite);
        small.Canvas().MoveTo(x0, y0);
        small.Canvas().LineTo(x1, y1);
        large.Canvas().MoveTo(x0 + offset, y0 + offset);
        large.Canvas().LineTo(x1 + offset, y1 + offset);
        ASSERT_EQ(Picture(small, BW),
                  Picture(large, BW, Rect(offset, offset, offset + 20, offset + 16)));
    }
}

TEST(CanvasLines, FarCoordinatesAreClippedWithoutWalkingThem) {
    TBitmap bmp;
    Clear(bmp, 10, 10, clWhite);
    TCanvas& c = bmp.Canvas();
    // The coordinate differences here exceed the int32 range: 2147483647 - (-2147483647) is
    // 4294967294. The third line stays above row 0 along its whole length, so row 0 holds only the
    // vertical line's pixel at x = 3.
    c.MoveTo(-2000000000, 5);
    c.LineTo(2000000000, 5); // a horizontal line through the whole bitmap
    c.MoveTo(3, -2147483647);
    c.LineTo(3, 2147483647);
    c.MoveTo(-2147483647, -2147483647);
    c.LineTo(2147483647, -2147483600); // far above: nothing
    const auto picture = Picture(bmp, BW);
    EXPECT_EQ(picture[5], "##########");
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(picture[y][3], '#');
    EXPECT_EQ(picture[0], "...#......");
}

// Solid thin lines take their own pixel walk; a dashed pen over a solid brush of the same colour
// takes the general one. Both must give the same pixels, inside the bitmap and clipped at its
// edges.
TEST(CanvasLines, SolidLinesGiveThePixelsOfTheGeneralWalk) {
    // The dash-dot gaps are filled with a black brush, so every pixel of the general walk ends up
    // black, just like the solid line.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-30, 50);
    for (int i = 0; i < 400; ++i) {
        const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random),
                  y1 = coordinate(random);
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " " << x1 << "," << y1);
        TBitmap solid, dashed;
        Clear(solid, 24, 20, clWhite);
        Clear(dashed, 24, 20, clWhite);
        solid.Canvas().Pen().SetColor(clBlack);
        solid.Canvas().MoveTo(x0, y0);
        solid.Canvas().LineTo(x1, y1);
        TCanvas& d = dashed.Canvas();
        d.Pen().SetColor(clBlack);
        d.Pen().SetStyle(psDashDot);
        d.Brush().SetStyle(bsSolid);
        d.Brush().SetColor(clBlack);
        d.MoveTo(x0, y0);
        d.LineTo(x1, y1);
        ASSERT_EQ(Picture(solid, BW), Picture(dashed, BW));
    }
}

// Segments strokes each pair as MoveTo and LineTo would: the pen mode applies stroke by stroke
// (XOR twice over a shared pixel restores it), the dash pattern restarts at every pair, and the pen
// position stays where it was.
TEST(CanvasLines, SegmentsDrawEachPairAsMoveToAndLineTo) {
    // Nine points make four pairs. The loop below pairs i = 1, 3, 5 and 7 and never uses the
    // unpaired (3,3), so the pictures match only if Segments ignores it too. The first two and the
    // next two segments cross each other, which puts shared pixels under XOR.
    const std::vector<TPoint> ends = {{0, 0},  {15, 9}, {15, 0}, {0, 9}, {2, 5},
                                      {14, 5}, {7, 0},  {7, 10}, {3, 3}};
    for (const TPenStyle style : {psSolid, psDash, psDot}) {
        for (const TPenMode mode : {pmCopy, pmXor}) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << " mode " << int(mode));
            TBitmap batch, single;
            Clear(batch, 16, 10, clWhite);
            Clear(single, 16, 10, clWhite);
            for (TBitmap* b : {&batch, &single}) {
                b->Canvas().Pen().SetStyle(style);
                b->Canvas().Pen().SetMode(mode);
                b->Canvas().Pen().SetColor(clRed);
                // MoveTo(1,2) sets a pen position that Segments must leave unchanged.
                b->Canvas().MoveTo(1, 2);
            }
            batch.Canvas().Segments(ends);
            for (size_t i = 1; i < ends.size(); i += 2) {
                single.Canvas().MoveTo(ends[i - 1].X, ends[i - 1].Y);
                single.Canvas().LineTo(ends[i].X, ends[i].Y);
            }
            // Red over white, and red XOR white.
            const std::map<TColor, char> colours = {{clWhite, '.'}, {clRed, 'r'}, {0xFFFF00, 'c'}};
            const auto picture = Picture(batch, colours);
            EXPECT_EQ(picture, Picture(single, colours));
            EXPECT_NE(picture[5].find(mode == pmXor ? 'c' : 'r'), std::string::npos);
            EXPECT_EQ(batch.Canvas().PenPos(), Point(1, 2));
        }
    }
}
