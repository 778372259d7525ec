// The pixel buffer: sizes and their limits, pixel formats and what they store, assignment.
#include "platform/graphics.h"

#include "PixelPicture.h"

#include <gtest/gtest.h>

using namespace orv;

// Pixels added by SetWidth(4) read as white. SetHeight(1) drops row 1 for good, so growing back to
// two rows brings white, not the blue pixel, at (2,1).
TEST(Bitmap, NewPixelsAreWhiteAndResizingKeepsTheTopLeft) {
    TBitmap bmp;
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.PixelFormat(), pfDevice);
    bmp.SetSize(3, 2);
    bmp.Canvas().SetPixels(0, 0, clRed);
    bmp.Canvas().SetPixels(2, 1, clBlue);
    bmp.SetWidth(4);
    bmp.SetHeight(1);
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.Height(), 1);
    EXPECT_EQ(bmp.Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(bmp.Canvas().Pixels(3, 0), clWhite);
    bmp.SetHeight(2);
    EXPECT_EQ(bmp.Canvas().Pixels(2, 1), clWhite); // the blue pixel was cut off before
}

TEST(Bitmap, SizesBeyondTheLimitRaiseBeforeAllocating) {
    TBitmap bmp;
    bmp.SetSize(2, 2);
    struct Case {
        int32_t W, H;
        const char* Message;
    };
    // The limit 268435456 is 16384 x 16384 pixels, so 16385 x 16384 is one column over. After each
    // failed SetSize the bitmap keeps its 2 x 2 size.
    const Case cases[] = {
        {-1, 5, "Invalid bitmap size -1 x 5"},
        {70000, 70000, "Bitmap size 70000 x 70000 exceeds the limit of 268435456 pixels"},
        {16385, 16384, "Bitmap size 16385 x 16384 exceeds the limit of 268435456 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            bmp.SetSize(c.W, c.H);
            FAIL() << "no exception";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(bmp.Width(), 2);
        EXPECT_EQ(bmp.Height(), 2);
    }
}

TEST(Bitmap, PixelFormatsStoreWhatTheyCanRepresent) {
    struct Case {
        TPixelFormat Format;
        uint32_t Value, Stored; // 0x00RRGGBB
    };
    // Worked example for pf15bit: each channel keeps its top 5 bits, and the top bits are repeated
    // into the low 3. 0x34 = 00110100 keeps 00110, which becomes 00110001 = 0x31, and 0xF8 becomes
    // 0xFF. pf16bit keeps 6 bits of green, so 0x34 survives. pf1bit splits between 0x60 (black)
    // and 0x90 (white).
    const Case cases[] = {
        {pf15bit, 0x000000, 0x000000}, {pf15bit, 0xFFFFFF, 0xFFFFFF},
        {pf15bit, 0x123456, 0x103152}, // 5 bits each, top bits repeated: 0x34->0x31
        {pf15bit, 0x07F808, 0x00FF08}, {pf16bit, 0x123456, 0x103452}, // green keeps 6 bits
        {pf16bit, 0xFFFFFF, 0xFFFFFF}, {pf4bit, 0x7F7F7F, 0x808080},  // nearest VGA colour
        {pf4bit, 0xC8C8C8, 0xC0C0C0},  {pf4bit, 0xF01010, 0xFF0000},
        {pf4bit, 0x102000, 0x000000},  {pf1bit, 0x909090, 0xFFFFFF},
        {pf1bit, 0x606060, 0x000000},  {pf8bit, 0x336699, 0x336699}, // on the colour cube
        {pf24bit, 0x123456, 0x123456}, {pf32bit, 0xABCDEF, 0xABCDEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "format " << int(c.Format) << " value " << std::hex << c.Value);
        TBitmap bmp;
        bmp.SetSize(2, 1);
        // The pixel is set while the bitmap has its default format, so SetPixelFormat must convert
        // an existing value. The next SetPixels checks that drawing in the new format quantises
        // the same way. StoredValue must predict both results.
        bmp.Canvas().SetPixels(1, 0, PixelToColor(c.Value));
        bmp.SetPixelFormat(c.Format); // converts what is there
        EXPECT_EQ(bmp.ScanLine(0)[1], c.Stored);
        bmp.Canvas().SetPixels(0, 0, PixelToColor(c.Value)); // and stores new values alike
        EXPECT_EQ(bmp.ScanLine(0)[0], c.Stored);
        EXPECT_EQ(bmp.StoredValue(c.Value), c.Stored);
    }
}

// Every primitive must quantise its colour like SetPixels does. The pen outline stores 0x103152.
// The brush's 0x07 channels drop to 0 inside the rectangle. FillRect covers only the corner pixel
// (5,3), where 0x88 becomes 10001 repeated, which is 0x8C.
TEST(Bitmap, DrawingOnA15BitBitmapQuantisesEveryPrimitive) {
    TBitmap bmp;
    bmp.SetPixelFormat(pf15bit);
    bmp.SetSize(6, 4);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetColor(RGB(0x12, 0x34, 0x56));
    c.Brush().SetColor(RGB(0x07, 0x07, 0x07));
    c.Rectangle(0, 0, 6, 4);
    c.Brush().SetColor(RGB(0xFF, 0x08, 0x88));
    c.FillRect(Rect(5, 3, 6, 4));
    EXPECT_EQ(bmp.ScanLine(0)[0], 0x103152u);
    EXPECT_EQ(bmp.ScanLine(1)[1], 0x000000u);
    EXPECT_EQ(bmp.ScanLine(3)[5], 0xFF088Cu);
}

TEST(Bitmap, AssignIsDeepAndConvertsOtherGraphicsThroughThem) {
    TBitmap a, b;
    a.SetPixelFormat(pf4bit);
    a.SetSize(2, 2);
    a.Canvas().SetPixels(1, 1, clRed);
    // Assign copies the format, the 16-entry palette and the pixels. The later blue pixel in a
    // must not show in b.
    b.Assign(a);
    a.Canvas().SetPixels(1, 1, clBlue);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.PixelFormat(), pf4bit);
    EXPECT_EQ(b.Palette().size(), 16u);
    EXPECT_EQ(b.Canvas().Pixels(1, 1), clRed);
    try {
        // Assigning a pen fails with EConvertError, and the message names both classes.
        b.Assign(b.Canvas().Pen());
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPen to a TBitmap");
    }
}
