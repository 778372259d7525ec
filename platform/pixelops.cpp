// Pixel operations and the clipping raster: how a pen or brush value combines with a pixel, and the
// single place where drawing is clipped to the bitmap and stored in its pixel format.
#include "platform/graphics_internal.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {
// Truth tables of the pen modes, bit 3: P=1 D=1, bit 2: P=1 D=0, bit 1: P=0 D=1, bit 0: P=0 D=0.
constexpr std::array<uint8_t, 16> PenModeTable = {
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
} // namespace

// With D = 1 the result is A, with D = 0 it is B; so D' = (D & A) | (~D & B) = ((A ^ B) & D) ^ B.
TPixelOp TPixelOp::Make(TPenMode Mode, uint32_t Value) {
    const uint8_t t = PenModeTable[Mode];
    const uint32_t p = Value & 0xFFFFFF, np = ~Value & 0xFFFFFF;
    const uint32_t a = ((t & 8) ? p : 0) | ((t & 2) ? np : 0);
    const uint32_t b = ((t & 4) ? p : 0) | ((t & 1) ? np : 0);
    return TPixelOp{a ^ b, b};
}

TRaster::TRaster(TBitmap& Bitmap)
    : FPixels(TBitmapAccess::Pixels(Bitmap).data()), FWidth(Bitmap.Width()),
      FHeight(Bitmap.Height()), FQuantizer(Bitmap) {}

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

void TRaster::Pixel(int64_t X, int64_t Y, const TPixelOp& Op) {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return;
    uint32_t& p = Row(static_cast<int32_t>(Y))[X];
    p = FQuantizer(Op.Apply(p));
}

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
