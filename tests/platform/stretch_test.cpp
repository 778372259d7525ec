// Rectangle copies: unscaled with raster operations, and stretch copies in both modes.
#include "platform/graphics.h"

#include "PixelPicture.h"

#include <gtest/gtest.h>

using namespace orv;
using orvtest::Clear;

namespace {
// A bitmap whose pixel (x, y) has the grey level Levels[y][x].
void Grey(TBitmap& Bmp, const std::vector<std::vector<int>>& Levels) {
    Bmp.SetSize(static_cast<int32_t>(Levels[0].size()), static_cast<int32_t>(Levels.size()));
    for (size_t y = 0; y < Levels.size(); ++y)
        for (size_t x = 0; x < Levels[y].size(); ++x) {
            const auto v = static_cast<uint8_t>(Levels[y][x]);
            Bmp.Canvas().SetPixels(static_cast<int32_t>(x), static_cast<int32_t>(y), RGB(v, v, v));
        }
}

// The blue channel of every pixel, row by row.
std::vector<std::vector<int>> Levels(const TBitmap& Bmp) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < Bmp.Height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < Bmp.Width(); ++x)
            rows.back().push_back(Bmp.ScanLine(y)[x] & 0xFF);
    }
    return rows;
}

void Stretch(TBitmap& Dest, const TRect& D, const TBitmap& Source, const TRect& S,
             TStretchMode Mode) {
    Dest.Canvas().SetStretchBltMode(Mode);
    Dest.Canvas().CopyRect(D, Source.Canvas(), S);
}
} // namespace

TEST(CopyRect, UnscaledCopyClipsToBothBitmapsAndLeavesTheRest) {
    TBitmap src, dst;
    Grey(src, {{1, 2, 3}, {4, 5, 6}});
    Clear(dst, 4, 3, RGB(9, 9, 9));
    // Source rectangle starting left of the source and reaching below the destination.
    dst.Canvas().CopyRect(Rect(1, 1, 5, 4), src.Canvas(), Rect(-1, 0, 3, 3));
    EXPECT_EQ(Levels(dst),
              (std::vector<std::vector<int>>{{9, 9, 9, 9}, {9, 9, 1, 2}, {9, 9, 4, 5}}));
    // Extents beyond 2^30 per side are refused rather than overflowing the mappings.
    try {
        dst.Canvas().CopyRect(Rect(-2000000000, 0, 2000000000, 3), src.Canvas(), Rect(0, 0, 3, 2));
        FAIL() << "no exception";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot copy between rectangles of 3 x 2 and 4000000000 x 3 pixels (at "
                  "most 1073741824 per side)");
    }
    // Empty and reversed rectangles copy nothing.
    dst.Canvas().CopyRect(Rect(0, 0, 0, 3), src.Canvas(), Rect(0, 0, 0, 3));
    dst.Canvas().CopyRect(Rect(3, 0, 0, 3), src.Canvas(), Rect(3, 0, 0, 3));
    EXPECT_EQ(Levels(dst)[0], (std::vector<int>{9, 9, 9, 9}));
}

TEST(CopyRect, CopyModesCombineSourceAndDestination) {
    const TColor S = 0x00F0CC33, D = 0x0055AA0F;
    struct Case {
        TCopyMode Mode;
        TColor Expected;
    };
    const Case cases[] = {
        {cmSrcCopy, S},
        {cmSrcInvert, S ^ D},
        {cmSrcAnd, S & D},
        {cmSrcPaint, S | D},
        {cmNotSrcCopy, ~S & 0xFFFFFF},
        {cmDstInvert, ~D & 0xFFFFFF},
        {cmBlackness, 0},
        {cmWhiteness, 0xFFFFFF},
        {cmSrcErase, S & ~D & 0xFFFFFF},
        {cmMergePaint, (~S | D) & 0xFFFFFF},
        {cmNotSrcErase, ~(S | D) & 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Mode);
        TBitmap src, dst;
        Clear(src, 1, 1, S);
        Clear(dst, 1, 1, D);
        dst.Canvas().SetCopyMode(c.Mode);
        dst.Canvas().CopyRect(Rect(0, 0, 1, 1), src.Canvas(), Rect(0, 0, 1, 1));
        EXPECT_EQ(dst.Canvas().Pixels(0, 0), c.Expected);
    }
}

TEST(CopyRect, OverlappingCopyWithinOneBitmap) {
    TBitmap bmp;
    Grey(bmp, {{1, 2, 3, 4, 5}});
    bmp.Canvas().CopyRect(Rect(1, 0, 5, 1), bmp.Canvas(), Rect(0, 0, 4, 1));
    EXPECT_EQ(Levels(bmp)[0], (std::vector<int>{1, 1, 2, 3, 4}));
}

TEST(CopyRect, NearestTakesTheSourcePixelUnderEachDestinationCentre) {
    TBitmap src;
    Grey(src, {{10, 20, 30, 40, 50, 60}});
    struct Case {
        int DestWidth;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {3, {20, 40, 60}},                                      // 0.5: the second of each pair
        {2, {20, 50}},                                          // 1/3: the middle of each three
        {4, {10, 30, 40, 60}},                                  // 6 -> 4
        {12, {10, 10, 20, 20, 30, 30, 40, 40, 50, 50, 60, 60}}, // doubled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DestWidth);
        for (TStretchMode mode : {COLORONCOLOR, BLACKONWHITE}) {
            TBitmap dst;
            Clear(dst, c.DestWidth, 1, clWhite);
            Stretch(dst, Rect(0, 0, c.DestWidth, 1), src, Rect(0, 0, 6, 1), mode);
            EXPECT_EQ(Levels(dst)[0], c.Expected);
        }
    }
}

TEST(CopyRect, HalftoneShrinkAveragesTheCoveredArea) {
    TBitmap src, dst;
    // 2x2 blocks: exact averages, halves to even (10.5 -> 10, 11.5 -> 12).
    Grey(src, {{0, 255, 10, 11, 11, 12, 100, 100}, {255, 0, 11, 10, 12, 11, 100, 101}});
    Clear(dst, 4, 1, clWhite);
    Stretch(dst, Rect(0, 0, 4, 1), src, Rect(0, 0, 8, 2), HALFTONE);
    EXPECT_EQ(Levels(dst)[0], (std::vector<int>{128, 10, 12, 100})); // 127.5 -> 128
    // 3 -> 2 weighs the middle pixel half to each side: (30 + 60/2) / 1.5 = 40.
    Grey(src, {{30, 60, 90}});
    Clear(dst, 2, 1, clWhite);
    Stretch(dst, Rect(0, 0, 2, 1), src, Rect(0, 0, 3, 1), HALFTONE);
    EXPECT_EQ(Levels(dst)[0], (std::vector<int>{40, 80}));
    // A uniform image stays uniform at any factor.
    Clear(src, 100, 70, RGB(37, 200, 3));
    Clear(dst, 30, 21, clWhite);
    Stretch(dst, Rect(0, 0, 30, 21), src, Rect(0, 0, 100, 70), HALFTONE);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(dst.Canvas().Pixels(x, y), RGB(37, 200, 3));
}

TEST(CopyRect, HalftoneEnlargementInterpolatesLinearly) {
    TBitmap src, dst;
    Grey(src, {{0, 255}});
    Clear(dst, 4, 2, clWhite);
    Stretch(dst, Rect(0, 0, 4, 2), src, Rect(0, 0, 2, 1), HALFTONE);
    // Centres at -0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
    EXPECT_EQ(Levels(dst), (std::vector<std::vector<int>>{{0, 64, 191, 255}, {0, 64, 191, 255}}));
}

TEST(CopyRect, HalftoneEnlargementInterpolatesDownAsAcrossRows) {
    // Destination rows that start at the same source row (two per source row when doubling) must
    // each take their own weights; the vertical result equals the horizontal one transposed.
    TBitmap src, across, down;
    Grey(src, {{0, 0, 80, 80, 160}});
    Clear(across, 10, 1, clWhite);
    Stretch(across, Rect(0, 0, 10, 1), src, Rect(0, 0, 5, 1), HALFTONE);
    Grey(src, {{0}, {0}, {80}, {80}, {160}});
    Clear(down, 1, 10, clWhite);
    Stretch(down, Rect(0, 0, 1, 10), src, Rect(0, 0, 1, 5), HALFTONE);
    EXPECT_EQ(Levels(across)[0], (std::vector<int>{0, 0, 0, 20, 60, 80, 80, 100, 140, 160}));
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(Levels(down)[static_cast<size_t>(y)][0],
                  Levels(across)[0][static_cast<size_t>(y)])
            << y;
}

TEST(CopyRect, StretchLeavesPixelsWhoseSourceIsOutsideTheImage) {
    TBitmap src;
    Grey(src, {{10, 20}, {30, 40}});
    for (TStretchMode mode : {COLORONCOLOR, HALFTONE}) {
        SCOPED_TRACE(mode);
        TBitmap dst;
        Clear(dst, 6, 2, RGB(9, 9, 9));
        // Source from x = -1 to 2: the first third of the destination maps outside the image.
        Stretch(dst, Rect(0, 0, 6, 2), src, Rect(-1, 0, 2, 1), mode);
        const auto levels = Levels(dst);
        EXPECT_EQ(levels[0][0], 9);
        EXPECT_EQ(levels[0][1], 9);
        EXPECT_EQ(levels[0][2], 10);
        EXPECT_EQ(levels[0][5], 20);
    }
}

TEST(CopyRect, TheStretchModeIsTheDestinationCanvasAndResultsFollowItsFormat) {
    TBitmap src, dst;
    Grey(src, {{0, 255}, {255, 0}});
    dst.SetPixelFormat(pf15bit);
    dst.SetSize(1, 1);
    EXPECT_EQ(dst.Canvas().SetStretchBltMode(HALFTONE), BLACKONWHITE); // the default
    EXPECT_EQ(dst.Canvas().StretchBltMode(), HALFTONE);
    src.Canvas().SetStretchBltMode(COLORONCOLOR); // the source's mode plays no part
    dst.Canvas().CopyRect(Rect(0, 0, 1, 1), src.Canvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(dst.ScanLine(0)[0], 0x848484u); // 128 stored with 5 bits
}
