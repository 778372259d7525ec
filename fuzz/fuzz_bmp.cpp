// Fuzz target for the BMP reader: any input must either load or raise EInvalidGraphic, never
// crash, read outside a buffer or allocate without bound.
#include "platform/graphics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
uint32_t Get32(const uint8_t* P) {
    return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 |
           static_cast<uint32_t>(P[2]) << 16 | static_cast<uint32_t>(P[3]) << 24;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Run-length data may legitimately describe an image far larger than itself; keep the
    // fuzzer's memory use small by skipping headers that ask for more than 2^22 pixels.
    if (Size >= 26 && Get32(Data + 14) >= 40) {
        const int64_t w = static_cast<int32_t>(Get32(Data + 18));
        int64_t h = static_cast<int32_t>(Get32(Data + 22));
        h = h < 0 ? -h : h;
        if (w > 0 && w * h > (int64_t(1) << 22))
            return 0;
    }
    orv::TMemoryStream stream;
    if (Size > 0)
        stream.WriteBuffer(Data, static_cast<int64_t>(Size));
    stream.SetPosition(0);
    orv::TBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
        // What loaded must also save and load again.
        orv::TMemoryStream copy;
        bitmap.SaveToStream(copy);
        copy.SetPosition(0);
        orv::TBitmap again;
        again.LoadFromStream(copy);
        if (again.Width() != bitmap.Width() || again.Height() != bitmap.Height())
            __builtin_trap();
    } catch (const orv::EInvalidGraphic&) {
    }
    return 0;
}
