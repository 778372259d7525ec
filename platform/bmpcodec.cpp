// The BMP codec of TBitmap. Reading is hardened: every size is checked against the data the stream
// holds before anything is allocated, and no index, run or offset can reach outside a buffer.
//
// Byte order: little-endian throughout.
//
// File header                      Info header (offsets from its start; 40 bytes or more)
// OFFSET SIZE MEANING              OFFSET SIZE MEANING
//   0     2   "BM"                   0     4   header size: 12 (core), 40, 52, 56, 64, 108, 124
//   2     4   file size (ignored)    4     4   width (core: 2 bytes, unsigned)
//   6     4   reserved               8     4   height; negative = rows top-down (core: 2 bytes)
//  10     4   offset of the pixels  12     2   planes (core: at 8)
//              from the file start  14     2   bits per pixel: 1, 4, 8, 16, 24, 32 (core: at 10)
//                                   16     4   compression: 0 none, 1 RLE8, 2 RLE4, 3 bit fields
//                                   20     4   size of the pixel data (0 allowed when uncompressed)
//                                   24     8   resolution (ignored)
//                                   32     4   colours used (0 = 2^bits)
//                                   36     4   important colours (ignored)
//                                   40    12   red, green, blue masks (header of 52 bytes or more;
//                                              after a 40-byte header when compression is 3)
// The palette follows the header (and masks): 4 bytes blue, green, red, 0 per entry (core: 3).
// Rows are padded to 4 bytes and stored bottom-up unless the height is negative.
#include "platform/graphics_internal.h"

#include <bit>
#include <cstring>

namespace orv {

namespace {

// Every format error goes through here, so all messages share one prefix and one exception type.
[[noreturn]] void Invalid(const std::string& Reason) {
    throw EInvalidGraphic("Bitmap image is not valid: " + Reason);
}

// The bytes are combined one by one, so neither host byte order nor alignment matters.
uint16_t Get16(const uint8_t* P) {
    return static_cast<uint16_t>(P[0] | P[1] << 8);
}
uint32_t Get32(const uint8_t* P) {
    return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 |
           static_cast<uint32_t>(P[2]) << 16 | static_cast<uint32_t>(P[3]) << 24;
}
void Put16(std::vector<uint8_t>& Out, uint32_t V) {
    Out.push_back(static_cast<uint8_t>(V));
    Out.push_back(static_cast<uint8_t>(V >> 8));
}
// The low half is written first, keeping the little-endian order.
void Put32(std::vector<uint8_t>& Out, uint32_t V) {
    Put16(Out, V & 0xFFFF);
    Put16(Out, V >> 16);
}

// A channel described by a bit mask, expanded to 8 bits by repeating its top bits.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // A zero mask gives a 0-bit channel that expands to 0. Masks with bits above BitCount, or with
    // gaps, are rejected. For example, 0x07E0 gives Shift 5 and Bits 6.
    static TChannel FromMask(uint32_t Mask, int BitCount) {
        TChannel c;
        if (Mask == 0)
            return c;
        if (BitCount < 32 && (Mask >> BitCount) != 0)
            Invalid("bit field mask " + IntToStr(Mask) + " exceeds " + IntToStr(BitCount) +
                    " bits");
        c.Mask = Mask;
        c.Shift = std::countr_zero(Mask);
        c.Bits = std::popcount(Mask);
        // Once the trailing zeros are shifted out, a contiguous mask is a run of ones as long as
        // its bit count. 0x0F0 becomes 0xF, with 4 ones and 4 bits, but 0x0B0 becomes 0xB, with 2
        // trailing ones but 3 bits.
        if (std::countr_one(Mask >> c.Shift) != c.Bits)
            Invalid("bit field mask " + IntToStr(Mask) + " is not contiguous");
        return c;
    }
    // Channels of 8 bits or more keep their top 8 bits. Narrower ones move to the top, and their
    // bits are repeated downwards until 8 are filled. A 5-bit 0x1F gives 0xF8 | 0x07 = 0xFF, and a
    // 5-bit 0x10 gives 0x80 | 0x04 = 0x84.
    uint32_t Expand(uint32_t Pixel) const {
        if (Bits == 0)
            return 0;
        const uint32_t v = (Pixel & Mask) >> Shift;
        if (Bits >= 8)
            return v >> (Bits - 8);
        uint32_t out = v << (8 - Bits);
        for (int filled = Bits; filled < 8; filled += Bits)
            out |= out >> Bits;
        return out & 0xFF;
    }
};

// Width and Height are 64-bit, so their product and the row arithmetic cannot overflow.
// PaletteOffset counts from the start of the file.
struct THeader {
    int64_t Width = 0, Height = 0;
    // This is set when the stored height was negative; Height itself is then made positive.
    bool TopDown = false;
    int BitCount = 0;
    uint32_t Compression = 0;
    uint32_t DataSize = 0;
    uint32_t ColorsUsed = 0;
    uint32_t PixelOffset = 0;
    size_t PaletteOffset = 0;
    int PaletteEntrySize = 4;
    uint32_t Masks[3] = {0, 0, 0};
};

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// Reads exactly Count bytes; a short stream is a truncated bitmap.
void ReadExactly(TStream& Stream, uint8_t* Buffer, int64_t Count, const char* What) {
    // Stream.Read may return fewer bytes than asked for, and the message reports both counts.
    const int64_t got = Stream.Read(Buffer, Count);
    if (got != Count)
        Invalid(std::string("the file is truncated (") + What + " needs " + IntToStr(Count) +
                " bytes, " + IntToStr(got) + " available)");
}

// File points at the 14-byte file header, and Info points at the info header, starting with its
// size field.
THeader ParseHeader(const uint8_t* File, uint32_t InfoSize, const uint8_t* Info) {
    THeader h;
    h.PixelOffset = Get32(File + 10);
    // The core header has 16-bit unsigned sizes and 3-byte palette entries, and its palette starts
    // right after it at byte 26.
    if (InfoSize == 12) {
        h.Width = Get16(Info + 4);
        h.Height = Get16(Info + 6);
        h.BitCount = Get16(Info + 10);
        h.PaletteEntrySize = 3;
        h.PaletteOffset = 14 + 12;
    } else {
        // The value is cast through int32_t, so a negative height sign-extends into the 64-bit
        // field.
        h.Width = static_cast<int32_t>(Get32(Info + 4));
        h.Height = static_cast<int32_t>(Get32(Info + 8));
        h.BitCount = Get16(Info + 14);
        h.Compression = Get32(Info + 16);
        h.DataSize = Get32(Info + 20);
        h.ColorsUsed = Get32(Info + 32);
        // For a 40-byte header with bit fields, LoadFromStream moves this offset past the masks.
        h.PaletteOffset = 14 + InfoSize;
        if (InfoSize >= 52)
            for (int i = 0; i < 3; ++i)
                h.Masks[i] = Get32(Info + 40 + 4 * i);
    }
    if (h.Height < 0) {
        h.TopDown = true;
        // The negation cannot overflow, because even the smallest int32_t fits in int64_t once
        // negated.
        h.Height = -h.Height;
    }
    switch (h.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        Invalid("unsupported bit count " + IntToStr(h.BitCount));
    }
    const bool bitFields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;
    // The accepted combinations are uncompressed data at any bit count, RLE8 only at 8 bits, RLE4
    // only at 4 bits, and bit fields only at 16 or 32 bits.
    if (!(h.Compression == BI_RGB || (h.Compression == BI_RLE8 && h.BitCount == 8) ||
          (h.Compression == BI_RLE4 && h.BitCount == 4) ||
          (bitFields && (h.BitCount == 16 || h.BitCount == 32))))
        Invalid("unsupported compression " + IntToStr(h.Compression) + " with " +
                IntToStr(h.BitCount) + " bits per pixel");
    // Run-length data is always decoded bottom-up, so a negative height is rejected for it.
    if (h.TopDown && h.Compression != BI_RGB && !bitFields)
        Invalid("a compressed bitmap cannot be stored top-down");
    if (h.Width <= 0 || h.Height <= 0)
        Invalid("invalid size " + IntToStr(h.Width) + " x " + IntToStr(h.Height));
    // Each side is at most 2^31, so the product fits in int64_t.
    if (h.Width * h.Height > MaxBitmapPixels)
        Invalid("size " + IntToStr(h.Width) + " x " + IntToStr(h.Height) +
                " exceeds the limit of " + IntToStr(MaxBitmapPixels) + " pixels");
    return h;
}

// This is the number of bytes per row, rounded up to 4. Width 3 at 24 bits is 72 bits, and (72 +
// 31) / 32 * 4 = 12 bytes.
int64_t RowStride(int64_t Width, int BitCount) {
    return (Width * BitCount + 31) / 32 * 4;
}

// Decodes run-length data of 8 (Nibbles false) or 4 bits per pixel. Put(x, y, index) stores a
// pixel of file row y (counted from the bottom); pixels the data skips keep their value.
template <class F>
void DecodeRLE(const uint8_t* Data, size_t Size, int64_t Width, int64_t Height, bool Nibbles,
               F&& Put) {

    size_t pos = 0;
    int64_t x = 0, y = 0;
    // Each advance of pos is preceded by a check for the same amount, so pos never passes Size and
    // Size - pos never wraps.
    auto need = [&](size_t n) {
        if (Size - pos < n)
            Invalid("the RLE data is truncated at row " + IntToStr(y));
    };
    auto put = [&](uint8_t index) {
        // A run past the row end or below the last row is an error rather than wrapping onto the
        // next row.
        if (x >= Width || y >= Height)
            Invalid("the RLE data writes outside the image at row " + IntToStr(y));
        Put(x, y, index);
        ++x;
    };
    while (y < Height) {
        need(2);
        const uint8_t count = Data[pos], value = Data[pos + 1];
        pos += 2;
        // This is an encoded run. In 4-bit data the high and low nibbles alternate, so count 5
        // with value 0x12 gives 1, 2, 1, 2, 1.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(Nibbles ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            // End of bitmap: the rows not yet reached keep their earlier fill.
            break;
        } else if (value == 2) {
            // A delta moves right and down by two unsigned bytes. The bounds are checked only when
            // the next pixel is written.
            need(2);
            x += Data[pos];
            y += Data[pos + 1];
            pos += 2;
        } else {
            // Absolute mode stores value pixels literally, padded to an even byte count. With 4
            // bits, value 5 takes 3 bytes, padded to 4.
            const size_t bytes = Nibbles ? (value + 1u) / 2 : value;
            need(bytes + (bytes & 1));
            for (int i = 0; i < value; ++i) {
                const uint8_t b = Data[pos + (Nibbles ? i / 2 : i)];
                put(Nibbles ? ((i % 2 == 0) ? b >> 4 : b & 0x0F) : b);
            }
            pos += bytes + (bytes & 1);
        }
    }
}

// This is only reached with 1, 4 or 8 bits.
TPixelFormat IndexedFormat(int BitCount) {
    return BitCount == 1 ? pf1bit : BitCount == 4 ? pf4bit : pf8bit;
}

} // namespace

void TBitmap::LoadFromStream(TStream& Stream) {
    // The buffer holds the 14-byte file header, the largest accepted info header (124 bytes) and
    // 12 bytes of masks.
    uint8_t file[14 + 124 + 12] = {};
    // The first read covers the file header plus the 4-byte size of the info header, which decides
    // how much more to read.
    ReadExactly(Stream, file, 18, "the file header");
    if (file[0] != 'B' || file[1] != 'M')
        Invalid("the data does not start with the signature BM");
    const uint32_t infoSize = Get32(file + 14);
    // The size is checked before it is used as a read length, so infoSize - 4 always fits in the
    // buffer.
    if (!(infoSize == 12 || (infoSize >= 40 && infoSize <= 124)))
        Invalid("unsupported header size " + IntToStr(infoSize));
    ReadExactly(Stream, file + 18, infoSize - 4, "the bitmap header");
    THeader h = ParseHeader(file, infoSize, file + 14);
    size_t headerEnd = 14 + infoSize;
    // After a 40-byte header with bit fields, the three masks follow the header, and the palette
    // comes after them.
    if (infoSize == 40 && (h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS)) {
        ReadExactly(Stream, file + headerEnd, 12, "the bit field masks");
        for (int i = 0; i < 3; ++i)
            h.Masks[i] = Get32(file + headerEnd + 4 * i);
        headerEnd += 12;
        h.PaletteOffset = headerEnd;
    }

    // Everything from the end of the header to the end of the pixel data, size checked first.
    if (h.PixelOffset < headerEnd)
        Invalid("the pixel data offset " + IntToStr(h.PixelOffset) + " lies inside the header");
    // Stride is computed only now because ParseHeader has bounded both the width and the height.
    const int64_t stride = RowStride(h.Width, h.BitCount);
    int64_t dataSize;
    if (h.Compression == BI_RLE8 || h.Compression == BI_RLE4) {
        // With no stored size, RLE data runs from the pixel offset to the end of the stream. The
        // stream position is at headerEnd here.
        dataSize = h.DataSize != 0 ? h.DataSize
                                   : Stream.Size() - Stream.Position() -
                                         (h.PixelOffset - static_cast<int64_t>(headerEnd));
        if (dataSize < 2)
            Invalid("the RLE data is missing");
    } else {
        // The last row may come without its padding.
        dataSize = stride * (h.Height - 1) + (h.Width * h.BitCount + 7) / 8;
    }
    // restSize covers the gap holding the palette plus the pixel data. For width 3, height 2 at 24
    // bits, dataSize is 12 + 9 = 21. The total is compared with what the stream holds before
    // anything is allocated.
    const int64_t restSize = h.PixelOffset - static_cast<int64_t>(headerEnd) + dataSize;
    const int64_t available = Stream.Size() - Stream.Position();
    if (restSize > available)
        Invalid("the pixel data is truncated (needs " + IntToStr(dataSize) + " bytes, " +
                IntToStr(std::max<int64_t>(
                    available - (h.PixelOffset - static_cast<int64_t>(headerEnd)), 0)) +
                " available)");
    // A single read brings in both parts. The palette sits at the start of rest, and the pixels
    // start at PixelOffset - headerEnd.
    std::vector<uint8_t> rest(static_cast<size_t>(restSize));
    ReadExactly(Stream, rest.data(), restSize, "the pixel data");
    const uint8_t* pixelData = rest.data() + (h.PixelOffset - headerEnd);

    // Palette: what fits between the header and the pixel data, up to 2^bits entries.
    std::vector<uint32_t> palette;
    if (h.BitCount <= 8) {
        const size_t maxColors = size_t(1) << h.BitCount;
        // ColorsUsed is capped at 2^bits and then at what fits in the gap. At 8 bits, ColorsUsed 0
        // and a 64-byte gap with 4-byte entries, this gives 16 colours.
        size_t colors = h.ColorsUsed != 0 ? std::min<size_t>(h.ColorsUsed, maxColors) : maxColors;
        colors = std::min<size_t>(colors, (h.PixelOffset - headerEnd) / h.PaletteEntrySize);
        if (colors == 0)
            Invalid("the palette is missing");
        for (size_t i = 0; i < colors; ++i) {
            const uint8_t* e = rest.data() + i * h.PaletteEntrySize;
            palette.push_back(static_cast<uint32_t>(e[2]) << 16 | e[1] << 8 | e[0]);
        }
    }
    // Indices beyond the palette read as black.
    auto color = [&](uint32_t index) { return index < palette.size() ? palette[index] : 0u; };

    const TRect bounds = Rect(0, 0, static_cast<int32_t>(h.Width), static_cast<int32_t>(h.Height));
    Progress(psStarting, 0, bounds);
    // The pixel count was bounded by MaxBitmapPixels in ParseHeader.
    std::vector<uint32_t> pixels(static_cast<size_t>(h.Width * h.Height));
    TPixelFormat format = pf24bit;
    int lastPercent = 0;
    // Events are sent in steps of at least 5 percentage points and never at 100, which is left to
    // psEnding.
    auto rowDone = [&](int64_t done) {
        const int percent = static_cast<int>(done * 100 / h.Height);
        if (percent >= lastPercent + 5 && percent < 100) {
            lastPercent = percent;
            Progress(psRunning, static_cast<uint8_t>(percent), bounds);
        }
    };
    auto destRow = [&](int64_t fileRow) {
        // Bottom-up files store the last image row first, so file row 0 lands at y = Height - 1.
        const int64_t y = h.TopDown ? fileRow : h.Height - 1 - fileRow;
        return pixels.data() + y * h.Width;
    };

    if (h.Compression == BI_RLE8 || h.Compression == BI_RLE4) {
        format = IndexedFormat(h.BitCount);
        // Skipped pixels have the first palette colour.
        std::fill(pixels.begin(), pixels.end(), color(0));
        DecodeRLE(pixelData, static_cast<size_t>(dataSize), h.Width, h.Height,
                  h.Compression == BI_RLE4,
                  [&](int64_t X, int64_t Row, uint8_t Index) { destRow(Row)[X] = color(Index); });
        rowDone(h.Height);
    } else {
        TChannel red, green, blue;
        if (h.BitCount == 16 || h.BitCount == 32) {
            // Uncompressed 16-bit data uses 5-5-5 masks, and 32-bit data uses 8-8-8 masks with the
            // top byte ignored.
            const bool fields = h.Compression != BI_RGB;
            const uint32_t rm = fields ? h.Masks[0] : h.BitCount == 16 ? 0x7C00 : 0xFF0000;
            const uint32_t gm = fields ? h.Masks[1] : h.BitCount == 16 ? 0x03E0 : 0x00FF00;
            const uint32_t bm = fields ? h.Masks[2] : h.BitCount == 16 ? 0x001F : 0x0000FF;
            red = TChannel::FromMask(rm, h.BitCount);
            green = TChannel::FromMask(gm, h.BitCount);
            blue = TChannel::FromMask(bm, h.BitCount);
            // A 16-bit image becomes pf15bit or pf16bit only for these exact masks; any other
            // masks leave it as pf24bit.
            if (h.BitCount == 32)
                format = pf32bit;
            else if (rm == 0x7C00 && gm == 0x03E0 && bm == 0x001F)
                format = pf15bit;
            else if (rm == 0xF800 && gm == 0x07E0 && bm == 0x001F)
                format = pf16bit;
        } else if (h.BitCount <= 8) {
            format = IndexedFormat(h.BitCount);
        }
        for (int64_t r = 0; r < h.Height; ++r) {
            // The last row may be shorter than the stride, but only (Width * BitCount + 7) / 8
            // bytes of it are read, which dataSize guaranteed.
            const uint8_t* in = pixelData + r * stride;
            uint32_t* out = destRow(r);
            switch (h.BitCount) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / h.BitCount;
                const uint32_t mask = (1u << h.BitCount) - 1;
                for (int64_t x = 0; x < h.Width; ++x) {
                    // The leftmost pixel sits in the high bits. At 4 bits, x = 0 uses shift 4 and
                    // x = 1 uses shift 0.
                    const int shift = 8 - h.BitCount * (static_cast<int>(x % perByte) + 1);
                    out[x] = color(in[x / perByte] >> shift & mask);
                }
                break;
            }
            case 16:
                for (int64_t x = 0; x < h.Width; ++x) {
                    const uint32_t v = Get16(in + 2 * x);
                    out[x] = red.Expand(v) << 16 | green.Expand(v) << 8 | blue.Expand(v);
                }
                break;
            case 24:
                for (int64_t x = 0; x < h.Width; ++x)
                    out[x] =
                        static_cast<uint32_t>(in[3 * x + 2]) << 16 | in[3 * x + 1] << 8 | in[3 * x];
                break;
            case 32:
                for (int64_t x = 0; x < h.Width; ++x) {
                    const uint32_t v = Get32(in + 4 * x);
                    out[x] = red.Expand(v) << 16 | green.Expand(v) << 8 | blue.Expand(v);
                }
                break;
            }
            rowDone(r + 1);
        }
    }
    // The bitmap changes only after the whole file has decoded, so an error leaves the previous
    // image intact.
    Adopt(static_cast<int32_t>(h.Width), static_cast<int32_t>(h.Height), format, std::move(palette),
          std::move(pixels));
    Progress(psEnding, 100, bounds);
}

void TBitmap::SaveToStream(TStream& Stream) const {
    int bitCount;
    uint32_t compression = BI_RGB;
    std::vector<uint32_t> palette;
    // pf15bit is written as plain 16-bit, whose masks default to 5-5-5. pf16bit needs explicit
    // 5-6-5 masks. pf32bit and formats not listed map to the bit counts chosen below.
    switch (FPixelFormat) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
        bitCount = FPixelFormat == pf1bit ? 1 : FPixelFormat == pf4bit ? 4 : 8;
        palette = FPalette;
        break;
    case pf15bit:
        bitCount = 16;
        break;
    case pf16bit:
        bitCount = 16;
        compression = BI_BITFIELDS;
        break;
    case pf32bit:
        bitCount = 32;
        break;
    default:
        bitCount = 24;
    }
    const int64_t stride = RowStride(FWidth, bitCount);
    const uint32_t masksSize = compression == BI_BITFIELDS ? 12 : 0;
    // The offset is the file header plus a 40-byte info header, 12 mask bytes when they are
    // present, and 4 bytes per palette entry.
    const uint32_t offset = 14 + 40 + masksSize + static_cast<uint32_t>(palette.size()) * 4;
    const int64_t fileSize = offset + stride * FHeight;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(fileSize));
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(fileSize));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(FWidth));
    // The positive height marks the rows as bottom-up, which is why the loop below starts at the
    // last row.
    Put32(out, static_cast<uint32_t>(FHeight));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bitCount));
    Put32(out, compression);
    Put32(out, static_cast<uint32_t>(stride * FHeight));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    if (compression == BI_BITFIELDS) {
        Put32(out, 0xF800);
        Put32(out, 0x07E0);
        Put32(out, 0x001F);
    }
    // 0x00RRGGBB written little-endian gives the bytes blue, green, red, 0, which is the palette
    // entry layout.
    for (uint32_t c : palette)
        Put32(out, c);
    // Pixels hold colours, so each one is mapped to the nearest palette index, with repeated
    // colours answered from the matcher's cache.
    TPaletteMatcher matcher(palette);
    for (int32_t y = FHeight - 1; y >= 0; --y) {
        const uint32_t* row = ScanLine(y);
        const size_t start = out.size();
        switch (bitCount) {
        case 1:
        case 4:
        case 8: {
            const int perByte = 8 / bitCount;
            for (int32_t x = 0; x < FWidth; x += perByte) {
                uint8_t byte = 0;
                for (int k = 0; k < perByte && x + k < FWidth; ++k)
                    byte |=
                        static_cast<uint8_t>(matcher.Index(row[x + k]) << (8 - bitCount * (k + 1)));
                out.push_back(byte);
            }
            break;
        }
        case 16:
            for (int32_t x = 0; x < FWidth; ++x) {
                const uint32_t p = row[x];
                const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
                // White 0xFFFFFF becomes 0xFFFF as 5-6-5 and 0x7FFF as 5-5-5.
                Put16(out, compression == BI_BITFIELDS ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                                       : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            }
            break;
        case 24:
            for (int32_t x = 0; x < FWidth; ++x) {
                out.push_back(static_cast<uint8_t>(row[x]));
                out.push_back(static_cast<uint8_t>(row[x] >> 8));
                out.push_back(static_cast<uint8_t>(row[x] >> 16));
            }
            break;
        default:
            for (int32_t x = 0; x < FWidth; ++x)
                Put32(out, row[x] & 0xFFFFFF);
        }
        // Each row is padded with zeros to its 4-byte stride.
        out.resize(start + static_cast<size_t>(stride), 0);
    }
    // The whole file is built in memory and written with one WriteBuffer call.
    Stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

} // namespace orv
