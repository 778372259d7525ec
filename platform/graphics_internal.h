// Internals shared by the graphics implementation files: access to a bitmap's storage, the pixel
// formats' quantisers, the pixel operations and the clipping raster that every primitive writes
// through. Not installed.
//
// Layers, bottom up: TBitmap storage -> TQuantizer (what a format stores) -> TPixelOp (how a value
// combines with the pixel) -> TRaster (the one place that clips) -> primitives, text, copies.
#pragma once

#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orv {

// Reaches into a bitmap for the implementation files.
struct TBitmapAccess {
    static std::vector<uint32_t>& Pixels(TBitmap& B) { return B.FPixels; }
    static void Adopt(TBitmap& B, int32_t Width, int32_t Height, TPixelFormat Format,
                      std::vector<uint32_t> Palette, std::vector<uint32_t> Pixels) {
        B.Adopt(Width, Height, Format, std::move(Palette), std::move(Pixels));
    }
};

// Opens FileName and reads it with Read; an invalid image is raised again with the file name.
void ReadGraphicFile(const std::string& FileName, const std::function<void(TStream&)>& Read);

// Raises EInvalidGraphicOperation when a bitmap of Width x Height may not be created.
void CheckBitmapSize(int64_t Width, int64_t Height);

// The default palettes of the indexed formats.
const std::vector<uint32_t>& MonochromePalette();
const std::vector<uint32_t>& VGAPalette();
const std::vector<uint32_t>& DefaultPalette256();

// Expansion of n-bit channel values to 8 bits by repeating the top bits.
constexpr uint32_t Quantize555(uint32_t V) {
    return (V & 0xF8F8F8) | ((V >> 5) & 0x070707);
}
constexpr uint32_t Quantize565(uint32_t V) {
    return (V & 0xF8FCF8) | ((V >> 5) & 0x070007) | ((V >> 6) & 0x000300);
}

// Finds the nearest palette entry (squared RGB distance, the lowest index on ties). Remembers the
// last answer, so runs of one colour cost one comparison.
class TPaletteMatcher {
public:
    explicit TPaletteMatcher(const std::vector<uint32_t>& Palette) : FPalette(Palette) {}
    int Index(uint32_t Value);
    uint32_t Nearest(uint32_t Value) { return FPalette[static_cast<size_t>(Index(Value))]; }

private:
    const std::vector<uint32_t>& FPalette;
    uint32_t FLastValue = 0xFFFFFFFF;
    int FLastIndex = 0;
};

// What a pixel format stores for a value.
class TQuantizer {
public:
    explicit TQuantizer(const TBitmap& Bitmap);
    bool Exact() const { return FKind == kExact; }
    uint32_t operator()(uint32_t V) {
        switch (FKind) {
        case kExact:
            return V & 0xFFFFFF;
        case k555:
            return Quantize555(V);
        case k565:
            return Quantize565(V);
        default:
            return FMatcher.Nearest(V & 0xFFFFFF);
        }
    }

    // Stores Count source values into Dest; the format is decided once, so the loops vectorise.
    void Row(const uint32_t* Source, uint32_t* Dest, int64_t Count);

private:
    enum { kExact, k555, k565, kPalette } FKind;
    TPaletteMatcher FMatcher;
};

// Truth tables of the pen modes, bit 3: P=1 D=1, bit 2: P=1 D=0, bit 1: P=0 D=1, bit 0: P=0 D=0.
inline constexpr std::array<uint8_t, 16> PenModeTable = {
    0b0000, // pmBlack
    0b1111, // pmWhite
    0b1010, // pmNop
    0b0101, // pmNot
    0b1100, // pmCopy
    0b0011, // pmNotCopy
    0b1101, // pmMergePenNot
    0b0100, // pmMaskPenNot
    0b1011, // pmMergeNotPen
    0b0010, // pmMaskNotPen
    0b1110, // pmMerge
    0b0001, // pmNotMerge
    0b1000, // pmMask
    0b0111, // pmNotMask
    0b0110, // pmXor
    0b1001, // pmNotXor
};
static_assert(PenModeTable.size() == pmNotXor + 1);

// A pen mode applied to one value: every binary raster operation reduces to D' = (D & Mask) ^ Xor.
struct TPixelOp {
    uint32_t Mask = 0;
    uint32_t Xor = 0;
    // With D = 1 the result is A, with D = 0 it is B; so D' = (D & A) | (~D & B) =
    // ((A ^ B) & D) ^ B.
    static TPixelOp Make(TPenMode Mode, uint32_t Value) {
        const uint8_t t = PenModeTable[Mode];
        const uint32_t p = Value & 0xFFFFFF, np = ~Value & 0xFFFFFF;
        const uint32_t a = ((t & 8) ? p : 0) | ((t & 2) ? np : 0);
        const uint32_t b = ((t & 4) ? p : 0) | ((t & 1) ? np : 0);
        return TPixelOp{a ^ b, b};
    }
    bool IsFill() const { return Mask == 0; }
    uint32_t Apply(uint32_t D) const { return (D & Mask) ^ Xor; }
};

namespace detail {
// floor(A / B) for B > 0.
constexpr int64_t FloorDiv(int64_t A, int64_t B) {
    return A >= 0 ? A / B : -((-A + B - 1) / B);
}
constexpr int64_t CeilDiv(int64_t A, int64_t B) {
    return -FloorDiv(-A, B);
}
} // namespace detail

// The visible part of a thin pen stroke from (X0, Y0) to (X1, Y1), end point excluded, as a walk:
// step K from First to Last is at (X, Y) after K - First moves; each move goes one pixel along the
// major axis and, when the remainder reaches Wrap, one along the minor axis.
struct TLineWalk {
    int64_t First = 0, Last = -1; // visible steps; none when First > Last
    int64_t X = 0, Y = 0;         // the pixel of step First
    int32_t MajorX = 0, MajorY = 0, MinorX = 0, MinorY = 0;
    int64_t Rem = 0, Inc = 0, Wrap = 1;
};

// The bitmap as a clipped drawing surface. Every primitive writes through HSpan, VSpan, SolidLine
// or Pixel, which clip to the bitmap and store what the pixel format allows.
class TRaster {
public:
    explicit TRaster(TBitmap& Bitmap);
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // Pixels X0..X1-1 of row Y; any part outside the bitmap is skipped.
    void HSpan(int32_t Y, int64_t X0, int64_t X1, const TPixelOp& Op);
    // Pixels Y0..Y1-1 of column X; any part outside the bitmap is skipped.
    void VSpan(int32_t X, int64_t Y0, int64_t Y1, const TPixelOp& Op);
    // The visible pixels of a thin solid pen stroke from (X0, Y0) to (X1, Y1), end point excluded
    // (see TLineWalk); coordinates within +-2^30.
    void SolidLine(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, const TPixelOp& Op);
    void Pixel(int64_t X, int64_t Y, const TPixelOp& Op) {
        if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
            return;
        Put(Row(static_cast<int32_t>(Y))[X], Op);
    }
    // Combines Op with a pixel known to lie inside the bitmap.
    void Put(uint32_t& P, const TPixelOp& Op) {
        P = FQuantizer(Op.Apply(P));
    }
    // Mixes Color into the pixel with coverage 0..255 (text).
    void Blend(int32_t X, int32_t Y, uint32_t Color, uint32_t Coverage);
    uint32_t* Row(int32_t Y) { return FPixels + static_cast<size_t>(Y) * FWidth; }
    TQuantizer& Quantizer() { return FQuantizer; }

private:
    // Count pixels from P: each move goes Major, and Minor too whenever Rem += Inc reaches Wrap.
    void Walk(uint32_t* P, ptrdiff_t Major, ptrdiff_t Minor, int64_t Rem, int64_t Inc, int64_t Wrap,
              int64_t Count, const TPixelOp& Op);

    uint32_t* FPixels;
    int32_t FWidth;
    int32_t FHeight;
    TQuantizer FQuantizer;
};

// Clips the stroke to Width x Height; false when no pixel is visible. Coordinates must lie within
// +-2^30 (callers pre-clip larger ones).
bool ClipLineWalk(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int32_t Width, int32_t Height,
                  TLineWalk& Walk);

// Calls Plot(x, y, step) for each visible pixel of the stroke, step counting from the start.
template <class F>
void ForEachLinePixel(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int32_t Width, int32_t Height,
                      F&& Plot) {
    TLineWalk w;
    if (!ClipLineWalk(X0, Y0, X1, Y1, Width, Height, w))
        return;
    int64_t x = w.X, y = w.Y, rem = w.Rem;
    for (int64_t k = w.First; k <= w.Last; ++k) {
        Plot(static_cast<int32_t>(x), static_cast<int32_t>(y), k);
        x += w.MajorX;
        y += w.MajorY;
        rem += w.Inc;
        if (rem >= w.Wrap) {
            rem -= w.Wrap;
            x += w.MinorX;
            y += w.MinorY;
        }
    }
}

// Row spans of a filled polygon (even-odd rule, pixel centres, top and left edges inside) clipped
// to rows 0..Height-1; calls Span(y, x0, x1) for each (x1 exclusive, not clipped horizontally).
void ForEachPolygonSpan(const std::vector<TPoint>& Points, int32_t Height,
                        const std::function<void(int32_t, int64_t, int64_t)>& Span);

// Left and right (inclusive) of the ellipse row Y in the box X1..X2-1, Y1..Y2-1 (ordered); false
// when the row is outside the ellipse.
bool EllipseRow(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, int64_t Y, int64_t& Left,
                int64_t& Right);

} // namespace orv
