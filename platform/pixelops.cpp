// Pixel operations and the clipping raster: how a pen or brush value combines with a pixel, and the
// single place where drawing is clipped to the bitmap and stored in its pixel format.
#include "platform/graphics_internal.h"

#include <algorithm>
#include <array>

namespace orv {

// Converts Count pixels: kExact only clears the top byte, k555 and k565 quantize each pixel, and
// any other kind maps each colour through FMatcher.Nearest.
void TQuantizer::Row(const uint32_t* Source, uint32_t* Dest, int64_t Count) {
    switch (FKind) {
    case kExact:
        for (int64_t i = 0; i < Count; ++i)
            Dest[i] = Source[i] & 0xFFFFFF;
        break;
    case k555:
        for (int64_t i = 0; i < Count; ++i)
            Dest[i] = Quantize555(Source[i]);
        break;
    case k565:
        for (int64_t i = 0; i < Count; ++i)
            Dest[i] = Quantize565(Source[i]);
        break;
    default:
        for (int64_t i = 0; i < Count; ++i)
            Dest[i] = FMatcher.Nearest(Source[i] & 0xFFFFFF);
    }
}

// The pixel pointer and sizes are taken once, so the bitmap's pixel storage must keep the same
// size while the raster is used.
TRaster::TRaster(TBitmap& Bitmap)
    : FPixels(TBitmapAccess::Pixels(Bitmap).data()), FWidth(Bitmap.Width()),
      FHeight(Bitmap.Height()), FQuantizer(Bitmap) {}

// The span is half-open, [X0, X1), clipped to the row. A fill writes one quantized value, and
// exact formats skip quantizing.
void TRaster::HSpan(int32_t Y, int64_t X0, int64_t X1, const TPixelOp& Op) {
    if (Y < 0 || Y >= FHeight)
        return;
    X0 = std::max<int64_t>(X0, 0);
    X1 = std::min<int64_t>(X1, FWidth);
    if (X0 >= X1)
        return;
    uint32_t* p = Row(Y) + X0;
    uint32_t* const end = Row(Y) + X1;
    if (Op.IsFill()) {
        std::fill(p, end, FQuantizer(Op.Xor));
    } else if (FQuantizer.Exact()) {
        for (; p != end; ++p)
            *p = Op.Apply(*p);
    } else {
        for (; p != end; ++p)
            *p = FQuantizer(Op.Apply(*p));
    }
}

void TRaster::VSpan(int32_t X, int64_t Y0, int64_t Y1, const TPixelOp& Op) {
    if (X < 0 || X >= FWidth)
        return;
    Y0 = std::max<int64_t>(Y0, 0);
    Y1 = std::min<int64_t>(Y1, FHeight);
    if (Y0 >= Y1)
        return;
    // The pointer moves down one row, FWidth pixels, per step.
    uint32_t* p = Row(static_cast<int32_t>(Y0)) + X;
    if (Op.IsFill()) {
        const uint32_t value = FQuantizer(Op.Xor);
        for (int64_t y = Y0; y < Y1; ++y, p += FWidth)
            *p = value;
    } else {
        for (int64_t y = Y0; y < Y1; ++y, p += FWidth)
            Put(*p, Op);
    }
}

// An error-term walk: Rem grows by Inc at each pixel, and when it reaches Wrap the walk takes a
// minor step as well. From SolidLine with dx = 5, dy = 2: Rem = 5, Inc = 4, Wrap = 10, and the
// minor steps come after pixels 2 and 4, giving rows 0, 0, 1, 1, 2 for the five pixels.
void TRaster::Walk(uint32_t* P, ptrdiff_t Major, ptrdiff_t Minor, int64_t Rem, int64_t Inc,
                   int64_t Wrap, int64_t Count, const TPixelOp& Op) {
    // A pointer walk: a pixel costs its write, an add and a compare.
    auto walk = [&](auto&& Write) {
        if (Inc == Wrap) { // a diagonal: every move is also a minor one
            const ptrdiff_t step = Major + Minor;
            for (; Count > 0; --Count, P += step)
                Write(*P);
            return;
        }
        for (; Count > 0; --Count) {
            Write(*P);
            P += Major;
            Rem += Inc;
            if (Rem >= Wrap) {
                Rem -= Wrap;
                P += Minor;
            }
        }
    };
    if (Op.IsFill()) {
        const uint32_t value = FQuantizer(Op.Xor);
        walk([value](uint32_t& d) { d = value; });
    } else if (FQuantizer.Exact()) {
        walk([&Op](uint32_t& d) { d = Op.Apply(d); });
    } else {
        walk([this, &Op](uint32_t& d) { d = FQuantizer(Op.Apply(d)); });
    }
}

// The end point is never drawn: X0 = 5 to X1 = 2 fills [3, 6), pixels 3, 4 and 5, and a line of
// zero length draws nothing.
void TRaster::SolidLine(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, const TPixelOp& Op) {
    if (X0 == X1 && Y0 == Y1)
        return;
    if (Y0 == Y1) {
        HSpan(static_cast<int32_t>(Y0), std::min(X0, X1 + 1), std::max(X0 + 1, X1), Op);
        return;
    }
    if (X0 == X1) {
        VSpan(static_cast<int32_t>(X0), std::min(Y0, Y1 + 1), std::max(Y0 + 1, Y1), Op);
        return;
    }
    auto inside = [this](int64_t X, int64_t Y) {
        return X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
    };
    TLineWalk w;
    if (inside(X0, Y0) && inside(X1, Y1)) {
        // Both ends inside, so every pixel between them is too: the walk from the start, as
        // ClipLineWalk would set it up, without its clipping.
        const int64_t dx = X1 - X0, dy = Y1 - Y0;
        const int64_t adx = std::abs(dx), ady = std::abs(dy);
        const ptrdiff_t stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -FWidth : FWidth;
        const bool xMajor = adx >= ady;
        // n pixels are walked, so the end point (X1, Y1) is excluded; starting Rem at n puts the
        // minor steps at the midpoints.
        const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
        Walk(Row(static_cast<int32_t>(Y0)) + X0, xMajor ? stepX : stepY, xMajor ? stepY : stepX, n,
             2 * m, 2 * n, n, Op);
    } else if (ClipLineWalk(X0, Y0, X1, Y1, FWidth, FHeight, w)) {
        Walk(Row(static_cast<int32_t>(w.Y)) + w.X,
             w.MajorX + static_cast<ptrdiff_t>(w.MajorY) * FWidth,
             w.MinorX + static_cast<ptrdiff_t>(w.MinorY) * FWidth, w.Rem, w.Inc, w.Wrap,
             w.Last - w.First + 1, Op);
    }
}

// Coverage runs up to 255, where the colour is stored as is. Otherwise each channel is mixed with
// rounding: d = 0, c = 255, Coverage = 128 gives (32640 + 127) / 255 = 128. Points outside the
// bitmap are ignored.
void TRaster::Blend(int32_t X, int32_t Y, uint32_t Color, uint32_t Coverage) {
    if (Coverage == 0 || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return;
    uint32_t& p = Row(Y)[X];
    if (Coverage >= 255) {
        p = FQuantizer(Color);
        return;
    }
    const uint32_t inverse = 255 - Coverage;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t d = p >> shift & 0xFF, c = Color >> shift & 0xFF;
        result |= ((d * inverse + c * Coverage + 127) / 255) << shift;
    }
    p = FQuantizer(result);
}

} // namespace orv
