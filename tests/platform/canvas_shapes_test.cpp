// Filled figures: rectangles, ellipses, polygons, fills, and pixel access.
#include "platform/graphics.h"

#include "PixelPicture.h"

#include <gtest/gtest.h>

using namespace orv;
using orvtest::Clear;
using orvtest::Picture;

namespace {
// Each colour the tests draw with maps to one character, so Picture can turn a bitmap into rows of
// text that are compared as whole strings.
const std::map<TColor, char> Legend = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}};

// Resets the state each figure depends on: white background, solid black pen, solid red brush. It
// returns the bitmap so that a drawing call can follow in the same expression.
TBitmap& Fresh(TBitmap& Bmp, int W, int H) {
    Clear(Bmp, W, H, clWhite);
    Bmp.Canvas().Pen().SetColor(clBlack);
    Bmp.Canvas().Pen().SetStyle(psSolid);
    Bmp.Canvas().Brush().SetColor(clRed);
    Bmp.Canvas().Brush().SetStyle(bsSolid);
    return Bmp;
}
} // namespace

TEST(CanvasShapes, RectangleOutlinesWithThePenAndFillsWithTheBrushRightAndBottomExclusive) {
    TBitmap bmp;
    // Right and bottom are exclusive: Rectangle(1, 1, 7, 5) covers columns 1..6 and rows 1..4. The
    // pen outlines that area and the brush fills the 4 x 2 inside, which is columns 2..5 and rows
    // 2..3.
    Fresh(bmp, 8, 6).Canvas().Rectangle(1, 1, 7, 5);
    EXPECT_EQ(Picture(bmp, Legend), (std::vector<std::string>{
                                        "........",
                                        ".######.",
                                        ".#rrrr#.",
                                        ".#rrrr#.",
                                        ".######.",
                                        "........",
                                    }));
    // Corners in any order give the same figure; a clear brush leaves the inside alone.
    Fresh(bmp, 8, 6).Canvas().Brush().SetStyle(bsClear);
    // Swapped corners still give columns 1..6 and rows 1..4. Row 2 crosses the inside, so with a
    // clear brush only the two pen columns, 1 and 6, are inked.
    bmp.Canvas().Rectangle(7, 5, 1, 1);
    EXPECT_EQ(Picture(bmp, Legend)[2], ".#....#.");
    // A clear pen fills the whole box.
    Fresh(bmp, 8, 6).Canvas().Pen().SetStyle(psClear);
    // With a clear pen the brush covers all of columns 1..6 and rows 1..4, including where the
    // outline would be.
    bmp.Canvas().Rectangle(1, 1, 7, 5);
    EXPECT_EQ(Picture(bmp, Legend)[1], ".rrrrrr.");
    // Row 5 stays white, which shows the bottom coordinate is exclusive for the fill as well.
    EXPECT_EQ(Picture(bmp, Legend)[5], "........");
}

TEST(CanvasShapes, ThinAndEmptyRectangles) {
    TBitmap bmp;
    // This figure is wiped by the next Fresh, so only the XOR drawing below reaches the picture.
    Fresh(bmp, 6, 4).Canvas().Rectangle(1, 1, 5, 2);
    Fresh(bmp, 6, 4);
    // A white pen XORed onto white turns a pixel black. A pixel written a second time turns white
    // again, so the all-'#' row 1 proves that the top and bottom edges of a box one row high are
    // not both drawn.
    bmp.Canvas().Pen().SetMode(pmXor); // a one-pixel-high box is written once, not twice
    bmp.Canvas().Pen().SetColor(clWhite);
    bmp.Canvas().Rectangle(1, 1, 5, 2);
    // Left equals right, so the box has zero width and nothing is drawn, even though its bottom
    // lies past the 4-row bitmap.
    bmp.Canvas().Rectangle(2, 3, 2, 9); // empty: nothing
    EXPECT_EQ(Picture(bmp, Legend),
              (std::vector<std::string>{"......", ".####.", "......", "......"}));
}

TEST(CanvasShapes, WidePenRectangleLiesInsideTheBox) {
    TBitmap bmp;
    Fresh(bmp, 8, 7).Canvas().Pen().SetWidth(2);
    // The box covers columns and rows 1..6. A pen two pixels wide is laid inward from the edges,
    // so only columns 3..4 of rows 3..4 remain for the brush and nothing is inked outside the box.
    bmp.Canvas().Rectangle(1, 1, 7, 7);
    EXPECT_EQ(Picture(bmp, Legend), (std::vector<std::string>{
                                        "........",
                                        ".######.",
                                        ".######.",
                                        ".##rr##.",
                                        ".##rr##.",
                                        ".######.",
                                        ".######.",
                                    }));
}

TEST(CanvasShapes, EllipseFillsItsBoxSymmetricallyWithAThinOutline) {
    TBitmap bmp;
    // The box covers columns 1..9 and rows 1..7, so the expected picture is mirror-symmetric about
    // column 5 and about row 4.
    Fresh(bmp, 11, 9).Canvas().Ellipse(1, 1, 10, 8);
    EXPECT_EQ(Picture(bmp, Legend), (std::vector<std::string>{
                                        "...........",
                                        "...#####...",
                                        "..#rrrrr#..",
                                        ".#rrrrrrr#.",
                                        ".#rrrrrrr#.",
                                        ".#rrrrrrr#.",
                                        "..#rrrrr#..",
                                        "...#####...",
                                        "...........",
                                    }));
    // Each of the four edges of the box is touched; nothing outside it.
    for (auto box : {Rect(0, 0, 8, 8), Rect(3, 1, 20, 6), Rect(2, 2, 3, 3), Rect(1, 1, 3, 7)}) {
        // The boxes include a single pixel (2,2)-(3,3), a narrow tall one 2 x 6, and a wide one 17
        // x 5. All lie inside the 24 x 10 bitmap, so p can be indexed anywhere in the box.
        SCOPED_TRACE(testing::Message()
                     << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom);
        Fresh(bmp, 24, 10).Canvas().Ellipse(box);
        const auto p = Picture(bmp, Legend);
        // Outline and fill both count as ink, because only the white background maps to '.'.
        auto ink = [&](int x, int y) { return p[y][x] != '.'; };
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool inside =
                    x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
                // An ASSERT inside the loop stops the test at the first inked pixel outside the
                // box. The streamed coordinates name that pixel.
                ASSERT_TRUE(inside || !ink(x, y)) << x << "," << y;
                left |= ink(x, y) && x == box.Left;
                // Because right and bottom are exclusive, the last inked column is Right - 1 and
                // the last inked row is Bottom - 1.
                right |= ink(x, y) && x == box.Right - 1;
                top |= ink(x, y) && y == box.Top;
                bottom |= ink(x, y) && y == box.Bottom - 1;
                // Mirror symmetry in both axes.
                const int mx = box.Left + box.Right - 1 - x, my = box.Top + box.Bottom - 1 - y;
                // When x and y lie inside the box, mx and my do too, so the mirrored reads stay
                // inside the bitmap.
                if (inside) {
                    ASSERT_EQ(p[y][x], p[y][mx]);
                    ASSERT_EQ(p[y][x], p[my][x]);
                }
            }
        // For the one-pixel box, all four flags can only be true if that single pixel is inked.
        EXPECT_TRUE(left && right && top && bottom);
    }
}

TEST(CanvasShapes, PolygonFillsInsideAndOutlinesEveryEdge) {
    TBitmap bmp;
    // Unlike Rectangle, the polygon outline passes through its vertices, so column 7 and row 5 are
    // inked. The figure covers columns 1..7 and rows 1..5 inclusive.
    Fresh(bmp, 9, 7).Canvas().Polygon({{1, 1}, {7, 1}, {7, 5}, {1, 5}});
    EXPECT_EQ(Picture(bmp, Legend), (std::vector<std::string>{
                                        ".........",
                                        ".#######.",
                                        ".#rrrrr#.",
                                        ".#rrrrr#.",
                                        ".#rrrrr#.",
                                        ".#######.",
                                        ".........",
                                    }));
    // A filled triangle pointing up with a clear pen: the pixel centres inside, the left edges in,
    // the right edges and the bottom out.
    Fresh(bmp, 9, 7).Canvas().Pen().SetStyle(psClear);
    // The expected rows treat each pixel centre as its integer coordinate. On row 3 the edges
    // cross at x = 2 and x = 6; the left edge counts as inside and the right edge does not, which
    // gives columns 2..5. On row 0 both edges meet at x = 4, so nothing is filled there.
    bmp.Canvas().Polygon({{4, 0}, {8, 6}, {0, 6}});
    EXPECT_EQ(Picture(bmp, Legend), (std::vector<std::string>{
                                        ".........",
                                        "....r....",
                                        "...rrr...",
                                        "..rrrr...",
                                        "..rrrrr..",
                                        ".rrrrrrr.",
                                        ".........",
                                    }));
}

TEST(CanvasShapes, FiguresAreClippedAtEveryEdge) {
    // The same figures drawn on a bitmap and, shifted, on a larger one agree on the overlap.
    auto draw = [](TCanvas& c, int dx, int dy) {
        c.Pen().SetColor(clBlack);
        c.Brush().SetColor(clRed);
        // Every figure here runs past some edge of the 16 x 12 bitmap. The rectangle starts at
        // (-4, -3), the ellipse reaches y = -5 and x = 19, the polygon reaches x = -6 and y = 20,
        // and the blue rectangle reaches 30.
        c.Rectangle(-4 + dx, -3 + dy, 5 + dx, 4 + dy);
        c.Ellipse(8 + dx, -5 + dy, 19 + dx, 6 + dy);
        c.Polygon({{-6 + dx, 6 + dy}, {6 + dx, 14 + dy}, {-2 + dx, 20 + dy}});
        c.Brush().SetColor(clBlue);
        c.Rectangle(12 + dx, 9 + dy, 30 + dx, 30 + dy);
    };
    TBitmap small, large;
    Clear(small, 16, 12, clWhite);
    Clear(large, 60, 60, clWhite);
    draw(small.Canvas(), 0, 0);
    // Shifting by 20 keeps every figure inside the 60 x 60 bitmap: the largest coordinate becomes
    // 50. The 16 x 12 region at (20, 20) then matches the whole small bitmap pixel for pixel.
    draw(large.Canvas(), 20, 20);
    EXPECT_EQ(Picture(small, Legend), Picture(large, Legend, Rect(20, 20, 36, 32)));
}

TEST(CanvasShapes, FillRectAndFrameRectUseTheBrushOnly) {
    TBitmap bmp;
    Fresh(bmp, 6, 5);
    bmp.Canvas().Pen().SetMode(pmXor);
    // The pen is set to XOR, yet the fill is plain red: FillRect covers columns 1..3 and rows 1..2
    // with the brush alone.
    bmp.Canvas().FillRect(Rect(1, 1, 4, 3));
    bmp.Canvas().Brush().SetColor(clBlue);
    // FrameRect draws a one-pixel border in the brush colour around columns 2..5 and rows 2..4. It
    // overwrites the red at (2,2) and (3,2) and leaves the inside white.
    bmp.Canvas().FrameRect(Rect(2, 2, 6, 5));
    bmp.Canvas().Brush().SetStyle(bsClear);
    bmp.Canvas().FillRect(Rect(0, 0, 6, 5)); // clear brush: nothing
    EXPECT_EQ(Picture(bmp, Legend), (std::vector<std::string>{
                                        "......",
                                        ".rrr..",
                                        ".rbbbb",
                                        "..b..b",
                                        "..bbbb",
                                    }));
}

TEST(CanvasShapes, PixelsOutsideTheBitmapAreInvalidAndIgnored) {
    TBitmap bmp;
    Fresh(bmp, 3, 2);
    bmp.Canvas().SetPixels(1, 1, RGB(1, 2, 3));
    // x = 3 is one past the last column of a 3-wide bitmap, and x = -1 is before the first. Both
    // writes are dropped, so row 0 stays white.
    bmp.Canvas().SetPixels(3, 0, clBlack);
    bmp.Canvas().SetPixels(-1, 0, clBlack);
    EXPECT_EQ(bmp.Canvas().Pixels(1, 1), RGB(1, 2, 3));
    EXPECT_EQ(bmp.ScanLine(1)[1], 0x010203u); // stored as 0x00RRGGBB
    // 0xFFFFFFFF has its top byte set, so it can never equal a stored 0x00RRGGBB colour. That
    // makes it usable as the invalid-pixel result.
    EXPECT_EQ(bmp.Canvas().Pixels(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bmp.Canvas().Pixels(0, -1), 0xFFFFFFFFu);
    EXPECT_EQ(Picture(bmp, Legend)[0], "...");
}
