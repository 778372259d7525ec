// The BMP codec: fixtures of every layout it reads, round trips at every depth, damaged files.
#include "platform/graphics.h"

#include "PixelPicture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace orv;
using orvtest::Clear;
using orvtest::Picture;

namespace {

using Bytes = std::vector<uint8_t>;

// 2 x 2, 24 bits, bottom-up: red, white over blue, green.
const Bytes Bmp24 = {
    0x42, 0x4D, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00, // file
    0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, // info
    0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00,
    0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,             // bottom row: blue, green, padding
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, // top row: red, white, padding
};

// 4 x 3, RLE8 with a palette of black, red, blue: a run, an absolute run, a delta, end of line
// and end of bitmap.
const Bytes BmpRle8 = {
    0x42, 0x4D, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00, // file
    0x28, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, // info
    0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, // palette
    0x04, 0x01, 0x00, 0x00,                                     // row 0: four red, end of line
    0x00, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00, // row 1: blue red blue (padded), end of line
    0x00, 0x02, 0x03, 0x00, 0x01, 0x02, 0x00, 0x01, // row 2: skip 3, one blue, end of bitmap
};

// Maps each expected colour to a character so that Picture can render a bitmap as rows of text.
const std::map<TColor, char> Legend = {
    {clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}};

// Writes V in little-endian order, low byte first, over bytes that already exist, so B must
// already be long enough. Put16 writes only the low two bytes of V.
void Put32(Bytes& B, size_t At, uint32_t V) {
    for (int i = 0; i < 4; ++i)
        B[At + i] = static_cast<uint8_t>(V >> (8 * i));
}
void Put16(Bytes& B, size_t At, uint32_t V) {
    B[At] = static_cast<uint8_t>(V);
    B[At + 1] = static_cast<uint8_t>(V >> 8);
}

// A BMP file: header of InfoSize bytes, optional masks after a 40-byte header, palette, data.
Bytes MakeBmp(int32_t Width, int32_t Height, int Bits, uint32_t Compression,
              const std::vector<uint32_t>& Palette, const Bytes& Data, uint32_t InfoSize = 40,
              const std::vector<uint32_t>& Masks = {}) {
    // A 12-byte core header uses 3-byte palette entries and 16-bit width and height fields. Every
    // larger header uses 4-byte entries. The pixel offset is 14 + InfoSize, plus the masks only
    // when they follow a 40-byte header, plus the palette. For a 40-byte header with three masks
    // and no palette that is 14 + 40 + 12 = 66.
    const size_t entry = InfoSize == 12 ? 3 : 4;
    const size_t offset =
        14 + InfoSize + (InfoSize == 40 ? Masks.size() * 4 : 0) + Palette.size() * entry;
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(offset + Data.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, InfoSize);
    if (InfoSize == 12) {
        Put16(b, 18, static_cast<uint32_t>(Width));
        Put16(b, 20, static_cast<uint32_t>(Height));
        Put16(b, 22, 1);
        Put16(b, 24, static_cast<uint32_t>(Bits));
    } else {
        // A negative height is stored in two's complement, which marks the bitmap as top-down.
        Put32(b, 18, static_cast<uint32_t>(Width));
        Put32(b, 22, static_cast<uint32_t>(Height));
        Put16(b, 26, 1);
        Put16(b, 28, static_cast<uint32_t>(Bits));
        Put32(b, 30, Compression);
        Put32(b, 34, static_cast<uint32_t>(Data.size()));
        // The palette size goes into the colours-used field, so the reader takes exactly the
        // entries written here.
        Put32(b, 46, static_cast<uint32_t>(Palette.size()));
    }
    size_t at = 14 + InfoSize;
    // Headers of 52 bytes or more hold the masks themselves, at byte 54 right after the first 40
    // header bytes. The palette still starts after the whole header.
    if (InfoSize >= 52)
        for (size_t i = 0; i < Masks.size(); ++i)
            Put32(b, 14 + 40 + 4 * i, Masks[i]);
    else
        for (uint32_t m : Masks) {
            Put32(b, at, m);
            at += 4;
        }
    // Entries are given as 0x00RRGGBB and written low byte first, which puts blue, green and red
    // in that order in the file.
    for (uint32_t c : Palette) {
        b[at] = static_cast<uint8_t>(c);
        b[at + 1] = static_cast<uint8_t>(c >> 8);
        b[at + 2] = static_cast<uint8_t>(c >> 16);
        at += entry;
    }
    b.insert(b.end(), Data.begin(), Data.end());
    return b;
}

void Load(TBitmap& Bmp, const Bytes& Data) {
    TMemoryStream stream;
    stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
    // Rewinds the stream so that LoadFromStream reads from the first byte it was given.
    stream.SetPosition(0);
    Bmp.LoadFromStream(stream);
}

Bytes Save(const TBitmap& Bmp) {
    TMemoryStream stream;
    Bmp.SaveToStream(stream);
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

} // namespace

TEST(BmpRead, LayoutsAndDepths) {
    const uint32_t red = 0xFF0000, blue = 0x0000FF, black = 0; // 0x00RRGGBB
    struct Case {
        const char* Name;
        Bytes File;
        TPixelFormat Format;
        std::vector<std::string> Expected;
    };
    // The loaded format follows the file. Plain 16-bit data loads as pf15bit and 5-6-5 masks give
    // pf16bit. A negative height means the first data row is the top row. The core-header case
    // shows that 8-bit data with a 2-entry palette still loads as pf8bit.
    const Case cases[] = {
        {"24 bits bottom-up", Bmp24, pf24bit, {"r.", "bg"}},
        {"RLE8", BmpRle8, pf8bit, {"###b", "brb#", "rrrr"}},
        {"RLE4",
         MakeBmp(5, 2, 4, 2, {black, red, blue},
                 {0x05, 0x12, 0x00, 0x00, 0x00, 0x03, 0x21, 0x20, 0x02, 0x01, 0x00, 0x01}),
         pf4bit,
         {"brb#r", "rbrbr"}},
        {"1 bit top-down",
         MakeBmp(10, -2, 1, 0, {black, 0xFFFFFF}, {0xA5, 0x40, 0, 0, 0x00, 0xC0, 0, 0}),
         pf1bit,
         {".#.##.#.#.", "########.."}},
        {"4 bits", MakeBmp(3, 1, 4, 0, {black, red, blue}, {0x12, 0x00, 0, 0}), pf4bit, {"rb#"}},
        {"16 bits 5-5-5", MakeBmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0xFF, 0x7F}), pf15bit, {"r."}},
        {"16 bits 5-6-5 fields",
         MakeBmp(2, 1, 16, 3, {}, {0xE0, 0x07, 0x1F, 0x00}, 40, {0xF800, 0x07E0, 0x001F}),
         pf16bit,
         {"gb"}},
        {"32 bits fields in a V4 header, top-down",
         MakeBmp(2, -1, 32, 3, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0}, 108, {0xFF0000, 0xFF00, 0xFF}),
         pf32bit,
         {"rb"}},
        {"core header", MakeBmp(2, 1, 8, 0, {red, blue}, {0x01, 0x00, 0, 0}, 12), pf8bit, {"br"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bmp;
        Load(bmp, c.File);
        EXPECT_EQ(bmp.PixelFormat(), c.Format);
        EXPECT_EQ(Picture(bmp, Legend), c.Expected);
    }
}

TEST(BmpRoundTrip, EveryDepthKeepsPixelsFormatAndPalette) {
    struct Case {
        TPixelFormat Format, Loaded;
        int Bits;
    };
    const Case cases[] = {
        {pf1bit, pf1bit, 1},    {pf4bit, pf4bit, 4},     {pf8bit, pf8bit, 8},
        {pf15bit, pf15bit, 16}, {pf16bit, pf16bit, 16},  {pf24bit, pf24bit, 24},
        {pf32bit, pf32bit, 32}, {pfDevice, pf24bit, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Format));
        TBitmap bmp;
        bmp.SetPixelFormat(c.Format);
        // 13 pixels of 1, 2, 3 or 4 bytes are never a multiple of 4 bytes, so every row needs
        // padding at every byte depth.
        bmp.SetSize(13, 7); // odd width: every row is padded
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                bmp.Canvas().SetPixels(x, y, RGB(x * 19, y * 37, (x * y * 11) & 0xFF));
        const Bytes file = Save(bmp);
        // Byte 28 is the low byte of the bit count: the 14-byte file header plus the field's
        // offset 14 in the info header. pf15bit and pf16bit both save as 16 bits and must still
        // come back as distinct formats. pfDevice saves as 24 bits and reloads as pf24bit.
        EXPECT_EQ(file[28], c.Bits);
        TBitmap loaded;
        Load(loaded, file);
        EXPECT_EQ(loaded.PixelFormat(), c.Loaded);
        EXPECT_EQ(loaded.Palette(), bmp.Palette());
        ASSERT_EQ(loaded.Width(), 13);
        ASSERT_EQ(loaded.Height(), 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(loaded.ScanLine(y)[x], bmp.ScanLine(y)[x]) << x << "," << y;
    }
}

TEST(BmpRoundTrip, FilesAndTheirErrorsNameTheFile) {
    orvtest::TTempDir dir;
    TBitmap bmp;
    // Errors raised through LoadFromFile start with the quoted file name. A missing file raises
    // EInOutError, not EInvalidGraphic. After the failed load, the 2 x 2 image is still there.
    Load(bmp, Bmp24);
    bmp.SaveToFile(dir.File("a.bmp"));
    TBitmap loaded;
    loaded.LoadFromFile(dir.File("a.bmp"));
    EXPECT_EQ(Picture(loaded, Legend), (std::vector<std::string>{"r.", "bg"}));
    EXPECT_THROW(loaded.LoadFromFile(dir.File("missing.bmp")), EInOutError);
    TMemoryStream junk;
    junk.WriteBuffer("GIF89a..........................", 32);
    junk.SaveToFile(dir.File("junk.bmp"));
    try {
        loaded.LoadFromFile(dir.File("junk.bmp"));
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(),
                  "\"" + dir.File("junk.bmp") +
                      "\": Bitmap image is not valid: the data does not start with the "
                      "signature BM");
    }
    EXPECT_EQ(loaded.Width(), 2);
}

TEST(BmpRead, DamagedFilesRaiseAClearErrorAndKeepThePreviousImage) {
    auto with = [](Bytes B, auto Change) {
        Change(B);
        return B;
    };
    const std::string prefix = "Bitmap image is not valid: ";
    struct Case {
        Bytes File;
        std::string Message;
    };
    // Worked numbers for these cases. An empty file needs 18 bytes: the 14-byte file header plus
    // the 4-byte header size. Cut at 30 bytes, it has 12 of the remaining 36 header bytes. With
    // the last 10 bytes cut, 6 data bytes remain. Two 8-byte rows need 8 + 6 = 14, because the
    // last row's padding is not required. 1000 x 1000 at 24 bits needs 3000 x 1000 bytes. A height
    // of 0x80000000 is the most negative signed value, and the message shows its magnitude.
    const std::vector<Case> cases = {
        {{}, "the file is truncated (the file header needs 18 bytes, 0 available)"},
        {with(Bmp24, [](Bytes& b) { b[1] = 'X'; }),
         "the data does not start with the signature BM"},
        {with(Bmp24, [](Bytes& b) { Put32(b, 14, 200); }), "unsupported header size 200"},
        {Bytes(Bmp24.begin(), Bmp24.begin() + 30),
         "the file is truncated (the bitmap header needs 36 bytes, 12 available)"},
        {Bytes(Bmp24.begin(), Bmp24.end() - 10),
         "the pixel data is truncated (needs 14 bytes, 6 available)"},
        {with(Bmp24,
              [](Bytes& b) {
                  Put32(b, 18, 70000);
                  Put32(b, 22, 70000);
              }),
         "size 70000 x 70000 exceeds the limit of 268435456 pixels"},
        {with(Bmp24,
              [](Bytes& b) {
                  Put32(b, 18, 1000);
                  Put32(b, 22, 1000);
              }),
         "the pixel data is truncated (needs 3000000 bytes, 16 available)"},
        {with(Bmp24, [](Bytes& b) { Put32(b, 18, 0); }), "invalid size 0 x 2"},
        {with(Bmp24, [](Bytes& b) { Put32(b, 22, 0x80000000); }),
         "size 2 x 2147483648 exceeds the limit of 268435456 pixels"},
        {with(Bmp24, [](Bytes& b) { Put16(b, 28, 7); }), "unsupported bit count 7"},
        {with(Bmp24, [](Bytes& b) { Put32(b, 30, 4); }),
         "unsupported compression 4 with 24 bits per pixel"},
        {with(Bmp24, [](Bytes& b) { Put32(b, 10, 20); }),
         "the pixel data offset 20 lies inside the header"},
        {with(Bmp24, [](Bytes& b) { Put32(b, 10, 0x7FFFFFF0); }),
         "the pixel data is truncated (needs 14 bytes, 0 available)"},
        {with(Bytes(BmpRle8.begin(), BmpRle8.end() - 4), [](Bytes& b) { Put32(b, 34, 16); }),
         "the RLE data is truncated at row 2"},
        {with(BmpRle8, [](Bytes& b) { b[66] = 5; }),
         "the RLE data writes outside the image at row 0"},
        {with(BmpRle8, [](Bytes& b) { b[80] = 9; }),
         "the RLE data writes outside the image at row 2"},
        {with(BmpRle8, [](Bytes& b) { Put32(b, 22, static_cast<uint32_t>(-3)); }),
         "a compressed bitmap cannot be stored top-down"},
        {with(BmpRle8, [](Bytes& b) { Put32(b, 34, 5000); }),
         "the pixel data is truncated (needs 5000 bytes, 20 available)"},
        {MakeBmp(2, 1, 16, 3, {}, {0, 0, 0, 0}, 40, {0x0B00, 0x00F0, 0x000F}),
         "bit field mask 2816 is not contiguous"},
        {MakeBmp(2, 1, 16, 3, {}, {0, 0, 0, 0}, 40, {0x1F0000, 0x00F0, 0x000F}),
         "bit field mask 2031616 exceeds 16 bits"},
        {MakeBmp(2, 1, 8, 0, {}, {0, 0, 0, 0}), "the palette is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TBitmap bmp;
        // Each damaged file is loaded over a good image. The picture must be unchanged after the
        // exception, so a load that fails must not touch the bitmap.
        Load(bmp, Bmp24);
        try {
            Load(bmp, c.File);
            FAIL() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), prefix + c.Message);
        }
        EXPECT_EQ(Picture(bmp, Legend), (std::vector<std::string>{"r.", "bg"}));
    }
}

TEST(BmpRead, ProgressRunsFromStartToEnd) {
    TBitmap source;
    source.SetSize(8, 100);
    const Bytes file = Save(source);
    TBitmap bmp;
    std::vector<std::pair<TProgressStage, int>> events;
    // Every event must come from the bitmap being loaded and cover the whole 8 x 100 image.
    bmp.OnProgress = [&](TObject* Sender, TProgressStage Stage, uint8_t Percent, bool,
                         const TRect& R, const std::string&) {
        EXPECT_EQ(Sender, &bmp);
        EXPECT_EQ(R, Rect(0, 0, 8, 100));
        events.emplace_back(Stage, Percent);
    };
    Load(bmp, file);
    // At least four events means at least two running events between psStarting at 0 and psEnding
    // at 100. The running percentages must rise strictly.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), std::make_pair(psStarting, 0));
    EXPECT_EQ(events.back(), std::make_pair(psEnding, 100));
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].first, psRunning);
        EXPECT_GT(events[i].second, events[i - 1].second);
    }
}
