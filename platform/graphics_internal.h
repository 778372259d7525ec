// Internals shared by the graphics implementation files: access to a bitmap's storage, the pixel
// formats' quantisers, the pixel operations and the clipping raster that every primitive writes
// through. Not installed.
//
// Layers, bottom up: TBitmap storage -> TQuantizer (what a format stores) -> TPixelOp (how a value
// combines with the pixel) -> TRaster (the one place that clips) -> primitives, text, copies.
#pragma once

#include "platform/graphics.h"

#include <algorithm>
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

private:
    enum { kExact, k555, k565, kPalette } FKind;
    TPaletteMatcher FMatcher;
};

// A pen mode applied to one value: every binary raster operation reduces to D' = (D & Mask) ^ Xor.
struct TPixelOp {
    uint32_t Mask = 0;
    uint32_t Xor = 0;
    static TPixelOp Make(TPenMode Mode, uint32_t Value);
    bool IsFill() const { return Mask == 0; }
    uint32_t Apply(uint32_t D) const { return (D & Mask) ^ Xor; }
};

// The bitmap as a clipped drawing surface. Every primitive writes through HSpan or Pixel, which
// clip to the bitmap and store what the pixel format allows.
class TRaster {
public:
    explicit TRaster(TBitmap& Bitmap);
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // Pixels X0..X1-1 of row Y; any part outside the bitmap is skipped.
    void HSpan(int32_t Y, int64_t X0, int64_t X1, const TPixelOp& Op);
    void Pixel(int64_t X, int64_t Y, const TPixelOp& Op);
    // Mixes Color into the pixel with coverage 0..255 (text).
    void Blend(int32_t X, int32_t Y, uint32_t Color, uint32_t Coverage);
    uint32_t* Row(int32_t Y) { return FPixels + static_cast<size_t>(Y) * FWidth; }
    TQuantizer& Quantizer() { return FQuantizer; }

private:
    uint32_t* FPixels;
    int32_t FWidth;
    int32_t FHeight;
    TQuantizer FQuantizer;
};

// Pixel positions of a pen stroke from (X0, Y0) to (X1, Y1), end point excluded, clipped to
// Width x Height; calls Plot(x, y, step) for each visible one, step counting from the start.
// Coordinates must lie within +-2^30 (callers pre-clip larger ones).
template <class F>
void ForEachLinePixel(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int32_t Width, int32_t Height,
                      F&& Plot);

// Row spans of a filled polygon (even-odd rule, pixel centres, top and left edges inside) clipped
// to rows 0..Height-1; calls Span(y, x0, x1) for each (x1 exclusive, not clipped horizontally).
void ForEachPolygonSpan(const std::vector<TPoint>& Points, int32_t Height,
                        const std::function<void(int32_t, int64_t, int64_t)>& Span);

// Left and right (inclusive) of the ellipse row Y in the box X1..X2-1, Y1..Y2-1 (ordered); false
// when the row is outside the ellipse.
bool EllipseRow(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, int64_t Y, int64_t& Left,
                int64_t& Right);

// ---------------------------------------------------------------------------------------------
// Template definitions
// ---------------------------------------------------------------------------------------------

namespace detail {
// floor(A / B) for B > 0.
constexpr int64_t FloorDiv(int64_t A, int64_t B) {
    return A >= 0 ? A / B : -((-A + B - 1) / B);
}
constexpr int64_t CeilDiv(int64_t A, int64_t B) {
    return -FloorDiv(-A, B);
}
} // namespace detail

// Bresenham in closed form: along the major axis step k (0 <= k < n) moves by k, the minor axis by
// floor((2*k*m + n) / (2*n)) (the nearest pixel, halves away from the start). The visible range of
// k is solved for directly, so a line far outside the bitmap costs nothing.
template <class F>
void ForEachLinePixel(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int32_t Width, int32_t Height,
                      F&& Plot) {
    using detail::CeilDiv;
    using detail::FloorDiv;
    const int64_t dx = X1 - X0, dy = Y1 - Y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady; // number of pixels drawn
    if (n == 0)
        return;
    const int64_t m = xMajor ? ady : adx;
    const int64_t majorStart = xMajor ? X0 : Y0, minorStart = xMajor ? Y0 : X0;
    const int64_t majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorDir = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t majorLimit = xMajor ? Width : Height, minorLimit = xMajor ? Height : Width;

    // Major axis: 0 <= majorStart + majorDir*k < majorLimit.
    int64_t kLo = 0, kHi = n - 1;
    if (majorDir > 0) {
        kLo = std::max(kLo, -majorStart);
        kHi = std::min(kHi, majorLimit - 1 - majorStart);
    } else {
        kLo = std::max(kLo, majorStart - (majorLimit - 1));
        kHi = std::min(kHi, majorStart);
    }
    // Minor axis: offset(k) = floor((2km + n) / 2n) must lie in [lo, hi] (relative, along
    // minorDir).
    if (m > 0) {
        int64_t lo, hi;
        if (minorDir > 0) {
            lo = -minorStart;
            hi = minorLimit - 1 - minorStart;
        } else {
            lo = minorStart - (minorLimit - 1);
            hi = minorStart;
        }
        // offset(k) >= lo  <=>  2km + n >= 2n*lo  <=>  k >= (2n*lo - n) / 2m
        // offset(k) <= hi  <=>  2km + n < 2n*(hi+1)  <=>  k <= (2n*(hi+1) - n - 1) / 2m
        kLo = std::max(kLo, CeilDiv(2 * n * lo - n, 2 * m));
        kHi = std::min(kHi, FloorDiv(2 * n * (hi + 1) - n - 1, 2 * m));
    } else if (minorStart < 0 || minorStart >= minorLimit) {
        return;
    }
    if (kLo > kHi)
        return;
    // Incremental walk from kLo: offset and remainder of (2km + n) / 2n.
    const int64_t num0 = 2 * kLo * m + n;
    int64_t offset = num0 / (2 * n), rem = num0 % (2 * n);
    for (int64_t k = kLo; k <= kHi; ++k) {
        const int64_t major = majorStart + majorDir * k;
        const int64_t minor = minorStart + minorDir * offset;
        if (xMajor)
            Plot(static_cast<int32_t>(major), static_cast<int32_t>(minor), k);
        else
            Plot(static_cast<int32_t>(minor), static_cast<int32_t>(major), k);
        rem += 2 * m;
        if (rem >= 2 * n) {
            rem -= 2 * n;
            ++offset;
        }
    }
}

} // namespace orv
