// The pixel buffer of TBitmap: size, pixel formats with their quantisation and palettes, deep
// assignment; and the file protocol of TGraphic.
#include "platform/graphics_internal.h"

#include <algorithm>

namespace orv {

// ---------------------------------------------------------------------------------------------
// TGraphic
// ---------------------------------------------------------------------------------------------

void ReadGraphicFile(const std::string& FileName, const std::function<void(TStream&)>& Read) {
    // The stream is opened outside the try block, so a failure to open propagates as it is. Only
    // EInvalidGraphic raised while reading reaches RaiseForFile, together with the file name.
    TFileStream stream(FileName, fmOpenRead);
    try {
        Read(stream);
    } catch (const EInvalidGraphic& e) {
        e.RaiseForFile(FileName);
    }
}

void TGraphic::LoadFromFile(const std::string& FileName) {
    ReadGraphicFile(FileName, [this](TStream& Stream) { LoadFromStream(Stream); });
}

void TGraphic::SaveToFile(const std::string& FileName) const {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(stream);
}

// The handler receives a non-const sender, the flag argument false and an empty message.
void TGraphic::Progress(TProgressStage Stage, uint8_t PercentDone, const TRect& R) const {
    if (OnProgress)
        OnProgress(const_cast<TGraphic*>(this), Stage, PercentDone, false, R, std::string());
}

// ---------------------------------------------------------------------------------------------
// Palettes and quantisation
// ---------------------------------------------------------------------------------------------

const std::vector<uint32_t>& MonochromePalette() {
    static const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
    return palette;
}

// The 16 colours of the standard VGA palette in their customary order.
const std::vector<uint32_t>& VGAPalette() {
    static const std::vector<uint32_t> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return palette;
}

// The 16 VGA colours, a 6x6x6 colour cube (levels 0, 51, ..., 255) and 24 greys between them.
const std::vector<uint32_t>& DefaultPalette256() {
    // The palette is built once, on first use: 16 + 216 + 24 = 256 entries, so every 8-bit index
    // has a colour.
    static const std::vector<uint32_t> palette = [] {
        std::vector<uint32_t> p = VGAPalette();
        for (uint32_t r = 0; r < 6; ++r)
            for (uint32_t g = 0; g < 6; ++g)
                for (uint32_t b = 0; b < 6; ++b)
                    p.push_back((r * 51) << 16 | (g * 51) << 8 | b * 51);
        for (uint32_t i = 0; i < 24; ++i) {
            // Greys run from 8 (i = 0) to 238 (i = 23) in steps of 10, which stays off 0 and 255,
            // since the cube already holds those two.
            const uint32_t v = 8 + i * 10; // 8 .. 238
            p.push_back(v << 16 | v << 8 | v);
        }
        return p;
    }();
    return palette;
}

// This finds the nearest palette entry by squared RGB distance, and the first entry wins ties. The
// answer for the most recent value is remembered, so runs of equal pixels skip the search. An
// empty palette yields index 0.
int TPaletteMatcher::Index(uint32_t Value) {
    if (Value == FLastValue)
        return FLastIndex;
    const int r = static_cast<int>(Value >> 16 & 0xFF), g = static_cast<int>(Value >> 8 & 0xFF),
              b = static_cast<int>(Value & 0xFF);
    int best = 0;
    // This is larger than any real distance, which is at most 3 * 255 * 255 = 195075.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < FPalette.size(); ++i) {
        const uint32_t p = FPalette[i];
        const int dr = r - static_cast<int>(p >> 16 & 0xFF),
                  dg = g - static_cast<int>(p >> 8 & 0xFF), db = b - static_cast<int>(p & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            // An exact match cannot be beaten, so the search stops.
            if (distance == 0)
                break;
        }
    }
    FLastValue = Value;
    FLastIndex = best;
    return best;
}

TQuantizer::TQuantizer(const TBitmap& Bitmap) : FMatcher(Bitmap.Palette()) {
    switch (Bitmap.PixelFormat()) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
        // An indexed format with no palette has nothing to match against, so it is treated as
        // kExact.
        FKind = Bitmap.Palette().empty() ? kExact : kPalette;
        break;
    case pf15bit:
        FKind = k555;
        break;
    case pf16bit:
        FKind = k565;
        break;
    default:
        FKind = kExact;
    }
}

// ---------------------------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------------------------

void CheckBitmapSize(int64_t Width, int64_t Height) {
    // The 64-bit parameters let Width * Height be formed without overflow for any two int32_t
    // sizes.
    if (Width < 0 || Height < 0)
        throw EInvalidGraphicOperation("Invalid bitmap size " + IntToStr(Width) + " x " +
                                       IntToStr(Height));
    if (Width * Height > MaxBitmapPixels)
        throw EInvalidGraphicOperation("Bitmap size " + IntToStr(Width) + " x " + IntToStr(Height) +
                                       " exceeds the limit of " + IntToStr(MaxBitmapPixels) +
                                       " pixels");
}

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
    // An unchanged size returns before CheckBitmapSize runs and before the pixels are reallocated.
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    CheckBitmapSize(AWidth, AHeight);
    // New pixels start as white, in the form the current pixel format stores it.
    std::vector<uint32_t> pixels(static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight),
                                 StoredValue(0xFFFFFF));
    // Only the overlap of the old and new sizes is copied. ScanLine still reads the old buffer and
    // width, because FPixels and FWidth are replaced only after the copy.
    const int32_t keepWidth = std::min(AWidth, FWidth), keepHeight = std::min(AHeight, FHeight);
    for (int32_t y = 0; y < keepHeight; ++y)
        std::copy_n(ScanLine(y), keepWidth, pixels.data() + static_cast<size_t>(y) * AWidth);
    FPixels = std::move(pixels);
    FWidth = AWidth;
    FHeight = AHeight;
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FPixelFormat)
        return;
    FPixelFormat = Value;
    switch (Value) {
    case pf1bit:
        FPalette = MonochromePalette();
        break;
    case pf4bit:
        FPalette = VGAPalette();
        break;
    case pf8bit:
        FPalette = DefaultPalette256();
        break;
    default:
        FPalette.clear();
    }
    // The quantiser is built only after the palette has changed, because it reads the bitmap's new
    // format and palette. Exact kinds leave the stored values untouched.
    TQuantizer quantize(*this);
    if (!quantize.Exact())
        for (uint32_t& p : FPixels)
            p = quantize(p);
}

// A fresh quantiser is built on each call, so it always follows the current format and palette.
uint32_t TBitmap::StoredValue(uint32_t Value) const {
    TQuantizer quantize(*this);
    return quantize(Value);
}

void TBitmap::Assign(const TPersistent& Source) {
    // Self-assignment returns early. Another bitmap's size, format, palette and pixels are copied
    // directly, without CheckBitmapSize, and any other source goes to TGraphic::Assign.
    if (const auto* other = dynamic_cast<const TBitmap*>(&Source)) {
        if (other == this)
            return;
        FWidth = other->FWidth;
        FHeight = other->FHeight;
        FPixelFormat = other->FPixelFormat;
        FPalette = other->FPalette;
        FPixels = other->FPixels;
        return;
    }
    TGraphic::Assign(Source);
}

// The buffers are taken as they are, with no size check and no quantisation. Pixels must hold
// exactly AWidth * AHeight values, as the BMP reader supplies.
void TBitmap::Adopt(int32_t AWidth, int32_t AHeight, TPixelFormat Format,
                    std::vector<uint32_t> Palette, std::vector<uint32_t> Pixels) {
    FWidth = AWidth;
    FHeight = AHeight;
    FPixelFormat = Format;
    FPalette = std::move(Palette);
    FPixels = std::move(Pixels);
}

} // namespace orv
