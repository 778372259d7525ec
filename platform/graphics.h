// Graphics of the platform layer: bitmaps with their pixel formats and file codecs, and the canvas
// with its pen, brush and font that everything the map and atlas draw goes through.
//
// Pixels are 32-bit values 0x00RRGGBB in memory; TColor ($00BBGGRR) is converted at the API. The
// canvas follows the raster semantics desktop programs expect, pixel-exact:
//   - integer coordinates name pixels; (0, 0) is the top-left pixel of the bitmap;
//   - LineTo draws from the pen position up to, not including, its end point;
//   - rectangles, ellipses and fills cover Left..Right-1 and Top..Bottom-1 (right and bottom edges
//     exclusive);
//   - everything is clipped to the bitmap; nothing outside it is touched.
//
// Text glossary: the *origin* of a text is the top-left corner of its unrotated cell; the
// *baseline* lies Ascent pixels below it; each glyph moves the pen along the baseline by its
// *advance*. TextWidth is the sum of the advances, TextHeight the cell height (ascent + descent).
#pragma once

#include "platform/classes.h"
#include "platform/color.h"
#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------------------------

// Image data that cannot be decoded (damaged, truncated, unsupported or too large).
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    // Raises the same error, as the same class, with "FILENAME": before its message.
    [[noreturn]] virtual void RaiseForFile(const std::string& FileName) const {
        throw EInvalidGraphic("\"" + FileName + "\": " + Message());
    }
};

// An operation a graphic cannot perform (a bitmap size beyond the limit, no usable font).
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// The largest number of pixels a bitmap may hold (2^28); larger sizes raise before allocating.
constexpr int64_t MaxBitmapPixels = int64_t(1) << 28;

// ---------------------------------------------------------------------------------------------
// Graphics base: progress reporting and the file and stream protocol
// ---------------------------------------------------------------------------------------------

enum TProgressStage : uint8_t { psStarting, psRunning, psEnding };

// Raised while an image is loaded (and while a JPEG is written): psStarting with 0, psRunning as
// the percentage grows, psEnding with 100. R is the image's rectangle.
using TProgressEvent =
    std::function<void(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                       const TRect& R, const std::string& Msg)>;

class TGraphic : public TPersistent {
public:
    const char* ClassName() const override { return "TGraphic"; }
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }

    // Loading keeps the previous image when the data is invalid (EInvalidGraphic) or the file
    // cannot be read (EInOutError).
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) const = 0;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

    TProgressEvent OnProgress;

protected:
    // Raises OnProgress when assigned.
    void Progress(TProgressStage Stage, uint8_t PercentDone, const TRect& R) const;
};

// ---------------------------------------------------------------------------------------------
// Pen, brush, font
// ---------------------------------------------------------------------------------------------

enum TPenStyle : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

// The 16 ways of combining the pen (P) with the pixel (D), bitwise on the colour value.
enum TPenMode : uint8_t {
    pmBlack,       // 0
    pmWhite,       // all ones
    pmNop,         // D
    pmNot,         // ~D
    pmCopy,        // P
    pmNotCopy,     // ~P
    pmMergePenNot, // P | ~D
    pmMaskPenNot,  // P & ~D
    pmMergeNotPen, // ~P | D
    pmMaskNotPen,  // ~P & D
    pmMerge,       // P | D
    pmNotMerge,    // ~(P | D)
    pmMask,        // P & D
    pmNotMask,     // ~(P & D)
    pmXor,         // P ^ D
    pmNotXor,      // ~(P ^ D)
};

enum TBrushStyle : uint8_t { bsSolid, bsClear };

// Font styles: a one-byte bit set, bits 0..3 in this order.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

class TPen : public TPersistent {
public:
    const char* ClassName() const override { return "TPen"; }
    void Assign(const TPersistent& Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // Width in pixels; values below 1 draw as 1. Wider pens draw solid whatever the style.
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value) { FStyle = Value; }
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value) { FMode = Value; }

private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

class TBrush : public TPersistent {
public:
    const char* ClassName() const override { return "TBrush"; }
    void Assign(const TPersistent& Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value) { FStyle = Value; }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// The logical description of a font, field by field as desktop programs exchange it. Height < 0 is
// the character (em) height in pixels, Height > 0 the cell height; Escapement and Orientation are
// in tenths of a degree, counter-clockwise.
struct TLogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400; // 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 1;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;
};

// A font by family name, size and style. Sizes are points at 96 dpi (Height = -round(Size * 96 /
// 72) pixels, halves away from zero). Changing the name, size, height or style makes an unrotated
// font again; a rotated one comes only from SetLogFont.
class TFont : public TPersistent {
public:
    const char* ClassName() const override { return "TFont"; }
    void Assign(const TPersistent& Source) override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    int32_t Size() const;
    void SetSize(int32_t Value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // Rotation of the baseline in tenths of a degree, counter-clockwise (0 for a new font).
    int32_t Orientation() const { return FEscapement; }

    // The description of this font; and the font made from a description (name, height, weight,
    // italic, underline, strike-out and escapement are used; the colour is kept).
    TLogFont LogFont() const;
    void SetLogFont(const TLogFont& Value);

private:
    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11; // 8 points
    TFontStyles FStyle = 0;
    TColor FColor = clBlack;
    int32_t FEscapement = 0;
};

// ---------------------------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------------------------

// Raster operations of CopyRect (the combination of source S and destination D).
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;   // 0
constexpr TCopyMode cmDstInvert = 0x00550009;   // ~D
constexpr TCopyMode cmMergeCopy = 0x00C000CA;   // S & brush
constexpr TCopyMode cmMergePaint = 0x00BB0226;  // ~S | D
constexpr TCopyMode cmNotSrcCopy = 0x00330008;  // ~S
constexpr TCopyMode cmNotSrcErase = 0x001100A6; // ~(S | D)
constexpr TCopyMode cmPatCopy = 0x00F00021;     // brush
constexpr TCopyMode cmSrcAnd = 0x008800C6;      // S & D
constexpr TCopyMode cmSrcCopy = 0x00CC0020;     // S
constexpr TCopyMode cmSrcErase = 0x00440328;    // S & ~D
constexpr TCopyMode cmSrcInvert = 0x00660046;   // S ^ D
constexpr TCopyMode cmSrcPaint = 0x00EE0086;    // S | D
constexpr TCopyMode cmWhiteness = 0x00FF0062;   // all ones

// Stretch modes of CopyRect when the two rectangles differ in size. Colour-on-colour takes the
// source pixel under each destination pixel's centre; halftone averages the source area a
// destination pixel covers when shrinking and interpolates linearly when enlarging.
enum TStretchMode : int32_t {
    BLACKONWHITE = 1, // treated as COLORONCOLOR
    WHITEONBLACK = 2, // treated as COLORONCOLOR
    COLORONCOLOR = 3,
    HALFTONE = 4,
};

class TBitmap;

// Draws on a bitmap. The canvas belongs to its bitmap (TBitmap::Canvas) and lives as long as it.
class TCanvas : public TPersistent {
public:
    explicit TCanvas(TBitmap& Bitmap);
    const char* ClassName() const override { return "TCanvas"; }

    TPen& Pen() { return FPen; }
    const TPen& Pen() const { return FPen; }
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TBitmap& Bitmap() const { return FBitmap; }

    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    // Returns the previous mode, like the desktop call of the same name.
    TStretchMode StretchBltMode() const { return FStretchMode; }
    TStretchMode SetStretchBltMode(TStretchMode Value);

    // Pen moves. LineTo draws from the pen position up to, not including, (X, Y) and moves the pen
    // there; the dash pattern of a styled pen runs on across consecutive LineTo calls. Gaps of a
    // styled pen are filled with the brush colour when the brush is solid.
    TPoint PenPos() const { return FPenPos; }
    void MoveTo(int32_t X, int32_t Y);
    void LineTo(int32_t X, int32_t Y);
    // Strokes from each point to the next like LineTo (the dash pattern runs on); the pen position
    // is not changed.
    void Polyline(const std::vector<TPoint>& Points);
    // Strokes each pair of points (the first and second, the third and fourth, ...) as MoveTo the
    // first and LineTo the second would, the dash pattern starting afresh at each; an odd last
    // point is ignored and the pen position is not changed. One call for many separate lines.
    void Segments(std::span<const TPoint> Points);

    // Outline (pen) and interior (brush unless clear) of the box X1..X2-1, Y1..Y2-1; the corners
    // may come in any order. A pen wider than 1 lies inside the box. As in every figure, the pen
    // mode combines outline and interior with the pixels, and each pixel is written once.
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    // The ellipse inscribed in the box X1..X2-1, Y1..Y2-1, outlined and filled like Rectangle.
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    // A closed polygon: the interior (pixel centres inside, even-odd rule, edges on the left and
    // top included) in the brush, the closed outline in the pen; every pixel is written once.
    void Polygon(const std::vector<TPoint>& Points);
    // Fills R with the brush in copy mode (ignores the pen); nothing when the brush is clear.
    void FillRect(const TRect& R);
    // A one-pixel frame around R in the brush colour.
    void FrameRect(const TRect& R);

    // Text with its origin at (X, Y), rotated by the font's orientation about that point. With a
    // solid brush the cell behind the text is first filled with the brush colour (copy mode; the
    // pen mode does not apply to text). The pen moves to (X + TextWidth(Text), Y).
    void TextOut(int32_t X, int32_t Y, const std::string& Text);
    // Measures in the current font (unrotated): sum of advances, and cell height.
    int32_t TextWidth(const std::string& Text);
    int32_t TextHeight(const std::string& Text);
    TPoint TextExtent(const std::string& Text);

    // Copies Source's rectangle SourceRect onto DestRect of this canvas with CopyMode. Equal sizes
    // copy unscaled; different sizes stretch with this canvas's StretchBltMode. Pixels whose source
    // lies outside the source bitmap keep their value; empty or reversed rectangles copy nothing.
    void CopyRect(const TRect& DestRect, const TCanvas& Source, const TRect& SourceRect);
    // Copies the whole of Source with its top-left at (X, Y).
    void Draw(int32_t X, int32_t Y, const TBitmap& Source);

    // The colour of a pixel; 0xFFFFFFFF outside the bitmap. Setting writes the colour as the
    // bitmap's pixel format stores it; outside the bitmap nothing happens.
    TColor Pixels(int32_t X, int32_t Y) const;
    void SetPixels(int32_t X, int32_t Y, TColor Value);

private:
    TBitmap& FBitmap;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
    int32_t FDashPhase = 0;
    TCopyMode FCopyMode = cmSrcCopy;
    TStretchMode FStretchMode = BLACKONWHITE;
};

// ---------------------------------------------------------------------------------------------
// Bitmap
// ---------------------------------------------------------------------------------------------

// The depth a bitmap represents; the stored pixels always follow it:
//   pf1bit, pf4bit, pf8bit  the nearest colour of the bitmap's palette (black and white; the 16
//                           standard VGA colours; 16 VGA colours, a 6x6x6 cube and 24 greys) unless
//                           a file brought its own palette;
//   pf15bit                 5 bits per channel, expanded by repeating the top bits (black and white
//                           stay exact);  pf16bit  5-6-5 bits, expanded the same way;
//   pf24bit, pf32bit, pfDevice, pfCustom  exact.
enum TPixelFormat : uint8_t {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    const char* ClassName() const override { return "TBitmap"; }
    // Deep copy of another bitmap (size, pixel format, palette and pixels); the canvas's drawing
    // state stays. Other graphics assign through their AssignTo.
    void Assign(const TPersistent& Source) override;

    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    // Resizing keeps the overlapping top-left pixels and makes new pixels white. Negative sizes and
    // more than MaxBitmapPixels raise EInvalidGraphicOperation.
    void SetWidth(int32_t Value) { SetSize(Value, FHeight); }
    void SetHeight(int32_t Value) { SetSize(FWidth, Value); }
    void SetSize(int32_t AWidth, int32_t AHeight);

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the stored pixels to the new format (see TPixelFormat).
    void SetPixelFormat(TPixelFormat Value);
    // The palette of pf1bit, pf4bit and pf8bit bitmaps as 0x00RRGGBB values; empty otherwise.
    const std::vector<uint32_t>& Palette() const { return FPalette; }

    TCanvas& Canvas() { return *FCanvas; }
    const TCanvas& Canvas() const { return *FCanvas; }

    // Row Y of the pixels (0x00RRGGBB, Width() values), for fast access.
    uint32_t* ScanLine(int32_t Y) { return FPixels.data() + static_cast<size_t>(Y) * FWidth; }
    const uint32_t* ScanLine(int32_t Y) const {
        return FPixels.data() + static_cast<size_t>(Y) * FWidth;
    }

    // BMP files: 1, 4, 8, 16 (5-5-5 and bit fields), 24 and 32 bits, bottom-up and top-down, RLE4
    // and RLE8 are read; the pixel format follows the file. Written as: pf1bit, pf4bit, pf8bit with
    // the palette; pf15bit 16-bit 5-5-5; pf16bit 16-bit 5-6-5 bit fields; pf32bit 32 bits;
    // others 24.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) const override;
    using TGraphic::LoadFromFile;
    using TGraphic::SaveToFile;

    // PNG files, 8-bit RGB; loading accepts every PNG colour type (alpha is dropped) as pf24bit.
    void LoadFromPNGStream(TStream& Stream);
    void SaveToPNGStream(TStream& Stream) const;
    void LoadFromPNGFile(const std::string& FileName);
    void SaveToPNGFile(const std::string& FileName) const;

    // The pixel format a value is stored in (what SetPixels stores for Value, as 0x00RRGGBB).
    uint32_t StoredValue(uint32_t Value) const;

private:
    friend class TCanvas;
    friend struct TBitmapAccess;
    // Replaces size, format, palette and pixels in one step (used by the decoders).
    void Adopt(int32_t AWidth, int32_t AHeight, TPixelFormat Format, std::vector<uint32_t> Palette,
               std::vector<uint32_t> Pixels);

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    std::vector<uint32_t> FPalette;
    std::vector<uint32_t> FPixels;
    std::unique_ptr<TCanvas> FCanvas;
};

// Conversions between TColor ($00BBGGRR) and pixel values (0x00RRGGBB).
constexpr uint32_t ColorToPixel(TColor C) {
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}
constexpr TColor PixelToColor(uint32_t P) {
    return ColorToPixel(P);
}

} // namespace orv
