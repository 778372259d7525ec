// Text through the font engine: measuring, drawing, opaque cells, rotation, fonts by family name.
#include "platform/graphics.h"

#include "PixelPicture.h"

#include <gtest/gtest.h>

using namespace orv;
using orvtest::Clear;

namespace {
// The bounding box of every pixel that is not Background (Right and Bottom exclusive).
TRect Ink(const TBitmap& Bmp, TColor Background) {
    // The box starts inverted, with Left and Top at the bitmap size and Right and Bottom at -1, so
    // the first ink pixel sets all four. With no ink, Right stays -1, which
    // SolidBrushFillsExactlyTheCellAndClearBrushNothing relies on.
    TRect box{Bmp.Width(), Bmp.Height(), -1, -1};
    for (int y = 0; y < Bmp.Height(); ++y)
        for (int x = 0; x < Bmp.Width(); ++x)
            if (Bmp.Canvas().Pixels(x, y) != Background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}
} // namespace

// Height is the negative pixel height, size * 96 / 72 rounded: 8 pt gives 10.67 -> -11, 10 pt
// gives 13.33 -> -13, and 72 pt gives -96. Size must read back unchanged after each SetSize.
TEST(Text, SizesArePointsAt96Dpi) {
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Height(), -11);
    for (auto [size, height] : {std::pair{9, -12}, {10, -13}, {12, -16}, {72, -96}}) {
        font.SetSize(size);
        EXPECT_EQ(font.Height(), height);
        EXPECT_EQ(font.Size(), size);
    }
}

// For each style, TextExtent must equal the TextWidth and TextHeight pair. The drawn ink must stay
// inside the cell that starts at the TextOut origin, and must still cover more than half its
// width.
TEST(Text, DrawnPixelsLieInsideTheMeasuredCell) {
    TBitmap bmp;
    for (TFontStyles style :
         {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic | fsUnderline)}) {
        SCOPED_TRACE(int(style));
        Clear(bmp, 200, 60, clWhite);
        TCanvas& c = bmp.Canvas();
        c.Font().SetSize(14);
        c.Font().SetStyle(style);
        c.Brush().SetStyle(bsClear);
        const TPoint extent = c.TextExtent("Hallo Welt");
        EXPECT_EQ(extent.X, c.TextWidth("Hallo Welt"));
        EXPECT_EQ(extent.Y, c.TextHeight("Hallo Welt"));
        EXPECT_GT(extent.X, 60);
        EXPECT_GE(extent.Y, 18);
        c.TextOut(20, 10, "Hallo Welt");
        const TRect ink = Ink(bmp, clWhite);
        EXPECT_GE(ink.Left, 20);
        EXPECT_GE(ink.Top, 10);
        EXPECT_LE(ink.Right, 20 + extent.X + 1); // the last glyph may overhang by a pixel
        EXPECT_LE(ink.Bottom, 10 + extent.Y);
        EXPECT_GT(ink.Right - ink.Left, extent.X / 2);
        // TextOut leaves the pen at the end of the text on the same line, advanced by exactly the
        // measured width.
        EXPECT_EQ(c.PenPos(), Point(20 + extent.X, 10));
    }
}

// With the default solid brush, text made only of spaces leaves just the brush fill, so the ink is
// exactly the measured cell. With bsClear the same text leaves no pixel changed.
TEST(Text, SolidBrushFillsExactlyTheCellAndClearBrushNothing) {
    TBitmap bmp;
    Clear(bmp, 80, 40, clWhite);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clRed);
    c.Font().SetColor(clBlue);
    const TPoint extent = c.TextExtent("  ");
    c.TextOut(5, 7, "  ");
    EXPECT_EQ(Ink(bmp, clWhite), Rect(5, 7, 5 + extent.X, 7 + extent.Y));
    EXPECT_EQ(c.Pixels(5, 7), clRed);
    Clear(bmp, 80, 40, clWhite);
    c.Brush().SetStyle(bsClear);
    c.TextOut(5, 7, "  ");
    EXPECT_EQ(Ink(bmp, clWhite).Right, -1);
}

// lfEscapement and lfOrientation are in tenths of a degree, so 900 writes the text upwards from
// the origin. The cell therefore spans from (50, 100) up by the text width and right by the text
// height, within one pixel.
TEST(Text, EscapementRotatesTheCellAboutTheOrigin) {
    TBitmap bmp;
    Clear(bmp, 120, 120, clWhite);
    TCanvas& c = bmp.Canvas();
    c.Font().SetSize(12);
    c.Brush().SetColor(clRed);
    const TPoint extent = c.TextExtent("Rotated");
    // Rotation is set by reading the logical font, changing its angles and handing it back.
    TLogFont lf = c.Font().LogFont();
    lf.lfEscapement = lf.lfOrientation = 900;
    c.Font().SetLogFont(lf);
    EXPECT_EQ(c.Font().Orientation(), 900);
    EXPECT_EQ(c.TextWidth("Rotated"), extent.X); // measures stay those of the unrotated text
    c.TextOut(50, 100, "Rotated");
    // Written upwards: the cell now spans the text height to the right and its width upwards.
    const TRect ink = Ink(bmp, clWhite);
    EXPECT_NEAR(ink.Left, 50, 1);
    EXPECT_NEAR(ink.Right, 50 + extent.Y, 1);
    EXPECT_NEAR(ink.Bottom, 100, 1);
    EXPECT_NEAR(ink.Top, 100 - extent.X, 1);
    // (60, 90) lies 10 pixels right of and 10 above the origin, inside the rotated cell, so the
    // red brush fill must be there.
    EXPECT_EQ(c.Pixels(60, 90), clRed);
    // Setting a property of the font makes it unrotated again.
    c.Font().SetSize(12);
    EXPECT_EQ(c.Font().Orientation(), 0);
}

// Ten points give lfHeight -13, and bold gives weight 700. SetLogFont on another font must bring
// back name, size, style and orientation, while the colour set on that font beforehand stays.
TEST(Text, LogicalFontRoundTrip) {
    TFont font;
    font.SetName("Courier New");
    font.SetSize(10);
    font.SetStyle(fsBold | fsStrikeOut);
    const TLogFont lf = font.LogFont();
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfFaceName, "Courier New");
    TFont copy;
    copy.SetColor(clRed);
    TLogFont rotated = lf;
    rotated.lfEscapement = rotated.lfOrientation = 450;
    copy.SetLogFont(rotated);
    EXPECT_EQ(copy.Name(), "Courier New");
    EXPECT_EQ(copy.Size(), 10);
    EXPECT_EQ(copy.Style(), fsBold | fsStrikeOut);
    EXPECT_EQ(copy.Orientation(), 450);
    EXPECT_EQ(copy.Color(), clRed);
}

// Only widths are compared. Equal widths of narrow and wide letters show a monospaced face. The
// generic family must measure exactly like the default face, be proportional, and widen when bold.
TEST(Text, DesktopFamilyNamesResolveToInstalledFaces) {
    TBitmap bmp;
    TCanvas& c = bmp.Canvas();
    c.Font().SetName("Courier New");
    EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("WWWW")); // a monospaced face
    c.Font().SetName("MS Sans Serif");
    const int32_t windowsName = c.TextWidth("Sample text");
    c.Font().SetName("sans-serif");
    EXPECT_EQ(c.TextWidth("Sample text"), windowsName);
    EXPECT_LT(c.TextWidth("iiii"), c.TextWidth("WWWW"));
    c.Font().SetStyle(fsBold);
    EXPECT_GT(c.TextWidth("Sample text"), windowsName);
}

// Two drawings of the same text must match pixel for pixel. The extra empty TextOut must change
// nothing.
TEST(Text, DrawingTheSameTextAgainGivesTheSamePixels) {
    TBitmap a, b;
    Clear(a, 100, 30, clWhite);
    Clear(b, 100, 30, clWhite);
    a.Canvas().TextOut(3, 4, "Z\xC3\xBCrich 47\xC2\xB0");
    b.Canvas().TextOut(3, 4, "Z\xC3\xBCrich 47\xC2\xB0");
    b.Canvas().TextOut(3, 4, ""); // empty text: nothing but the pen move
    EXPECT_EQ(orvtest::Picture(a, {{clWhite, '.'}, {clBlack, '#'}}),
              orvtest::Picture(b, {{clWhite, '.'}, {clBlack, '#'}}));
}

// No assertions: the picture is written to the output folder to be looked at. Each line moves down
// by TextHeight of the current face. The eight labels share one origin, and their leading spaces
// push each angle's number away from the centre.
TEST(Text, PictureOfFontsStylesAndRotations) {
    TBitmap bmp;
    Clear(bmp, 420, 260, clWhite);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetStyle(bsClear);
    int y = 5;
    for (const char* name : {"MS Sans Serif", "Times New Roman", "Courier New"}) {
        for (TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic),
                                  TFontStyles(fsUnderline | fsStrikeOut)}) {
            c.Font().SetName(name);
            c.Font().SetSize(10);
            c.Font().SetStyle(style);
            c.TextOut(5, y, std::string(name) + " 47\xC2\xB0 30' N");
            y += c.TextHeight("X");
        }
    }
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(RGB(255, 255, 160));
    for (int angle = 0; angle < 360; angle += 45) {
        c.Font().SetName("MS Sans Serif");
        c.Font().SetSize(9);
        TLogFont lf = c.Font().LogFont();
        lf.lfEscapement = lf.lfOrientation = angle * 10;
        c.Font().SetLogFont(lf);
        c.TextOut(330, 130, "        " + std::to_string(angle) + "\xC2\xB0");
    }
    bmp.SaveToPNGFile(orvtest::OutputFile("text_fonts.png"));
}
