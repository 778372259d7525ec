// JPEG and PNG images: round trips, the progress event, damaged data.
#include "platform/graphics.h"
#include "platform/jpeg.h"

#include "PixelPicture.h"
#include "TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orv;

namespace {

using Bytes = std::vector<uint8_t>;

// A smooth test image: gradients and a soft disc.
void Scene(TBitmap& Bmp, int W, int H) {
    Bmp.SetSize(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // d is the distance from the centre in units of half the height. disc is 120 at the
            // centre and about 16 at d = 1. Each channel averages a gradient with the disc, so
            // every value stays between 0 and 187.
            const double d = std::hypot(x - W / 2.0, y - H / 2.0) / (H / 2.0);
            const int disc = static_cast<int>(120 * std::exp(-d * d * 2));
            Bmp.Canvas().SetPixels(x, y,
                                   RGB((x * 255 / W + disc) / 2, (y * 255 / H + disc) / 2,
                                       (255 - x * 255 / W + disc) / 2));
        }
}

// Compares the three 8-bit channels of each 0x00RRGGBB pixel. The size is taken from A, so B must
// be at least as large. Identical images give mse 0 and so an infinite result, which the PNG test
// relies on.
double PSNR(const TBitmap& A, const TBitmap& B) {
    double sum = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            for (int shift : {0, 8, 16}) {
                const double d = double(A.ScanLine(y)[x] >> shift & 0xFF) -
                                 double(B.ScanLine(y)[x] >> shift & 0xFF);
                sum += d * d;
            }
    const double mse = sum / (3.0 * A.Width() * A.Height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

Bytes Encode(const TGraphic& G) {
    TMemoryStream stream;
    G.SaveToStream(stream);
    // Copies exactly Size() bytes of the stream, so the result holds only what SaveToStream wrote.
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

template <class G> void Decode(G& Graphic, const Bytes& Data) {
    TMemoryStream stream;
    stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
    // WriteBuffer leaves the position at the end, so the stream is rewound before LoadFromStream
    // reads it.
    stream.SetPosition(0);
    Graphic.LoadFromStream(stream);
}

} // namespace

TEST(JPEG, RoundTripAtTheDefaultQualityKeepsAPsnrOfAtLeast35dB) {
    TBitmap original;
    Scene(original, 96, 64);
    TJPEGImage jpeg;
    EXPECT_EQ(jpeg.CompressionQuality(), 90);
    jpeg.Assign(original);
    const Bytes data = Encode(jpeg);
    ASSERT_GT(data.size(), 100u);
    TJPEGImage loaded;
    Decode(loaded, data);
    EXPECT_EQ(loaded.Width(), 96);
    EXPECT_EQ(loaded.Height(), 64);
    TBitmap decoded;
    decoded.Assign(loaded);
    EXPECT_EQ(decoded.PixelFormat(), pf24bit);
    // Encoding is lossy, so the test checks a minimum quality instead of equal pixels.
    EXPECT_GE(PSNR(original, decoded), 35.0);
    // An unchanged loaded image is written back as it was read.
    EXPECT_EQ(Encode(loaded), data);
    // A lower quality gives a smaller file.
    jpeg.SetCompressionQuality(30);
    // Only the compression quality differs from the first encoding of the same bitmap.
    EXPECT_LT(Encode(jpeg).size(), data.size());
}

TEST(JPEG, FilesAndProgressWhileLoadingAndSaving) {
    orvtest::TTempDir dir;
    TBitmap original;
    Scene(original, 64, 400);
    TJPEGImage jpeg;
    jpeg.Assign(original);
    std::vector<std::pair<TProgressStage, int>> events;
    // Every event must name the image itself and its full 64 x 400 rectangle. Only the stage and
    // percentage are recorded.
    jpeg.OnProgress = [&](TObject* Sender, TProgressStage Stage, uint8_t Percent, bool,
                          const TRect& R, const std::string&) {
        EXPECT_EQ(Sender, &jpeg);
        EXPECT_EQ(R, Rect(0, 0, 64, 400));
        events.emplace_back(Stage, Percent);
    };
    // The load pass reads the file written by the save pass, so the order of passes matters.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "saving" : "loading");
        events.clear();
        if (pass == 0)
            jpeg.SaveToFile(dir.File("scene.jpg"));
        else
            jpeg.LoadFromFile(dir.File("scene.jpg"));
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front(), std::make_pair(psStarting, 0));
        EXPECT_EQ(events.back(), std::make_pair(psEnding, 100));
        // Every event between the first and the last must be psRunning.
        for (size_t i = 1; i + 1 < events.size(); ++i)
            EXPECT_EQ(events[i].first, psRunning);
    }
}

TEST(JPEG, AnExceptionFromTheProgressHandlerStopsDecodingAndKeepsTheImage) {
    TBitmap large, small;
    Scene(large, 64, 400);
    Scene(small, 10, 10);
    TJPEGImage source;
    source.Assign(large);
    // The 64 x 400 data is tall enough that decoding it raises psRunning events.
    const Bytes data = Encode(source);
    TJPEGImage jpeg;
    jpeg.Assign(small);
    jpeg.OnProgress = [](TObject*, TProgressStage Stage, uint8_t, bool, const TRect&,
                         const std::string&) {
        if (Stage == psRunning)
            throw std::runtime_error("cancelled");
    };
    // The handler's std::runtime_error comes through unchanged rather than as EJPEG.
    EXPECT_THROW(Decode(jpeg, data), std::runtime_error);
    // The height is still 10, so the image already held is not replaced with a partly decoded one.
    EXPECT_EQ(jpeg.Height(), 10);
}

TEST(JPEG, DamagedDataRaisesAndKeepsThePreviousImage) {
    TBitmap original;
    Scene(original, 40, 30);
    TJPEGImage source;
    source.Assign(original);
    const Bytes good = Encode(source);
    // The frame header (SOF0) holds the height and width after its length and precision.
    Bytes huge = good;
    // The i + 8 bound keeps every byte written below inside the buffer. Only the first 0xFF 0xC0
    // pair found is changed.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 0x4E; // 20000 x 20000
            huge[i + 6] = huge[i + 8] = 0x20;
            break;
        }
    Bytes badMarker = good;
    // The two bytes in the middle of the data are overwritten in place; the length of the data
    // does not change.
    badMarker[good.size() / 2] = 0xFF;
    badMarker[good.size() / 2 + 1] = 0xD9; // an end-of-image marker inside the data
    const std::string prefix = "JPEG image is not valid: ";
    struct Case {
        Bytes Data;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "Premature end of JPEG file"},
        {Bytes(good.begin(), good.begin() + 20), "Premature end of JPEG file"},
        {huge, "size 20000 x 20000 exceeds the limit of 268435456 pixels"},
        {{0x89, 'P', 'N', 'G'}, "the data does not start with a JPEG marker"},
        {{}, "the data does not start with a JPEG marker"},
    };
    // Each case starts from an image holding the 40 x 30 original. After the failure it must still
    // be 40 wide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TJPEGImage jpeg;
        jpeg.Assign(original);
        try {
            Decode(jpeg, c.Data);
            FAIL() << "no exception";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message(), prefix + c.Message);
        }
        EXPECT_EQ(jpeg.Width(), 40);
    }
    TJPEGImage jpeg;
    // For this data only the exception class is checked, not its message.
    EXPECT_THROW(Decode(jpeg, badMarker), EJPEG);
    // From a file the error names the file and keeps its class.
    orvtest::TTempDir dir;
    TMemoryStream file;
    // Only the first half of the valid data is saved, so the file is cut short.
    file.WriteBuffer(good.data(), static_cast<int64_t>(good.size() / 2));
    file.SaveToFile(dir.File("cut.jpg"));
    try {
        jpeg.LoadFromFile(dir.File("cut.jpg"));
        FAIL() << "no exception";
    } catch (const EJPEG& e) {
        // Loading from a file puts the quoted file name and ": " in front of the stream's message.
        EXPECT_EQ(e.Message(),
                  "\"" + dir.File("cut.jpg") + "\": " + prefix + "Premature end of JPEG file");
    }
}

TEST(PNG, RoundTripIsExact) {
    orvtest::TTempDir dir;
    TBitmap original;
    Scene(original, 33, 17);
    original.SaveToPNGFile(dir.File("scene.png"));
    TBitmap loaded;
    loaded.LoadFromPNGFile(dir.File("scene.png"));
    EXPECT_EQ(loaded.PixelFormat(), pf24bit);
    ASSERT_EQ(loaded.Width(), 33);
    ASSERT_EQ(loaded.Height(), 17);
    // An infinite PSNR means the mean squared error is zero, so every channel of every pixel
    // matched.
    EXPECT_EQ(PSNR(original, loaded), INFINITY);
}

TEST(PNG, DamagedDataRaisesAndKeepsThePreviousImage) {
    TBitmap original;
    Scene(original, 20, 20);
    TMemoryStream stream;
    original.SaveToPNGStream(stream);
    const Bytes good(stream.Memory(), stream.Memory() + stream.Size());
    Bytes crc = good;
    // The PNG signature takes 8 bytes, and the header chunk's length and type take 4 each, so its
    // data starts at byte 16. Byte 20 falls inside the height field.
    crc[20] ^= 0xFF; // inside the header chunk: its checksum no longer matches
    struct Case {
        Bytes Data;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {Bytes(good.begin(), good.begin() + static_cast<long>(good.size() - 30)),
         "PNG image is not valid: the file is truncated"},
        {crc, "PNG image is not valid: IHDR: CRC error"},
        {{'B', 'M', 0, 0, 0, 0, 0, 0, 0},
         "PNG image is not valid: the data does not start with the PNG signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TBitmap bmp;
        bmp.Assign(original);
        TMemoryStream in;
        in.WriteBuffer(c.Data.data(), static_cast<int64_t>(c.Data.size()));
        in.SetPosition(0);
        try {
            bmp.LoadFromPNGStream(in);
            FAIL() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // After each failure the bitmap still holds the 20-pixel-wide original.
        EXPECT_EQ(bmp.Width(), 20);
    }
}
