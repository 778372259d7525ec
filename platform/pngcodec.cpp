// The PNG codec of TBitmap, through libpng: 8-bit RGB output for pictures people look at, and
// loading of any PNG as pf24bit.
//
// libpng reports errors by longjmp. The functions that call libpng therefore keep only plain data
// in their frames (no destructors may be skipped) and hand errors back as text; the C++ callers
// raise the exceptions.
#include "platform/graphics_internal.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace orv {

namespace {

// Shared with libpng as both error pointer and I/O pointer. OnRead consumes Data from Position up
// to Size, and OnWrite appends to Out. OnError leaves its message in Error, which callers read
// after a helper returns false.
struct TPngIo {
    const uint8_t* Data = nullptr; // reading
    size_t Size = 0;
    size_t Position = 0;
    std::vector<uint8_t>* Out = nullptr; // writing
    char Error[256] = {};
};

void OnError(png_structp Png, png_const_charp Message) {
    auto* io = static_cast<TPngIo*>(png_get_error_ptr(Png));
    std::snprintf(io->Error, sizeof io->Error, "%s", Message);
    // The message is cut to 255 characters. png_longjmp returns to the setjmp of whichever helper
    // is running, and that helper then returns false.
    png_longjmp(Png, 1);
}

// Warnings are ignored; only errors end a read or a write.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp Png, png_bytep Buffer, size_t Count) {
    auto* io = static_cast<TPngIo*>(png_get_io_ptr(Png));
    // Comparing the remaining bytes with Count cannot overflow, as Position + Count could.
    // png_error does not return, so the memcpy never reads past Size.
    if (io->Size - io->Position < Count)
        png_error(Png, "the file is truncated");
    std::memcpy(Buffer, io->Data + io->Position, Count);
    io->Position += Count;
}

void OnWrite(png_structp Png, png_bytep Buffer, size_t Count) {
    auto* io = static_cast<TPngIo*>(png_get_io_ptr(Png));
    io->Out->insert(io->Out->end(), Buffer, Buffer + Count);
}

void OnFlush(png_structp) {}

// Reads the header and sets up the conversion to 8-bit RGB; false with io.Error on failure.
bool ReadInfo(png_structp Png, png_infop Info, uint32_t& Width, uint32_t& Height) {
    if (setjmp(png_jmpbuf(Png)))
        return false;
    png_read_info(Png, Info);
    Width = png_get_image_width(Png, Info);
    Height = png_get_image_height(Png, Info);
    // Palette, low-bit-depth grey and transparency data expand to 8 bits per channel, and 16-bit
    // channels drop to 8. Alpha is removed and grey becomes RGB. bgr and the zero filler then give
    // 4 bytes per pixel in blue, green, red, 0 order, one uint32_t per pixel. Interlace handling
    // lets png_read_image run every pass.
    png_set_expand(Png);
    png_set_strip_16(Png);
    png_set_strip_alpha(Png);
    png_set_gray_to_rgb(Png);
    png_set_bgr(Png);
    png_set_filler(Png, 0, PNG_FILLER_AFTER);
    png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);
    return true;
}

bool ReadRows(png_structp Png, png_infop Info, png_bytepp Rows) {
    if (setjmp(png_jmpbuf(Png)))
        return false;
    png_read_image(Png, Rows);
    // png_read_end also reads the chunks after the image data, so damage there fails the load too.
    png_read_end(Png, Info);
    return true;
}

// The rows hold 4 bytes per pixel, blue first. bgr and filler make libpng write 8-bit R, G, B and
// skip the fourth byte.
bool WriteImage(png_structp Png, png_infop Info, uint32_t Width, uint32_t Height, png_bytepp Rows) {
    if (setjmp(png_jmpbuf(Png)))
        return false;
    png_set_IHDR(Png, Info, Width, Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    png_set_bgr(Png);
    png_set_filler(Png, 0, PNG_FILLER_AFTER);
    png_write_image(Png, Rows);
    png_write_end(Png, Info);
    return true;
}

[[noreturn]] void Invalid(const std::string& Reason) {
    throw EInvalidGraphic("PNG image is not valid: " + Reason);
}

} // namespace

void TBitmap::LoadFromPNGStream(TStream& Stream) {
    const int64_t size = Stream.Size() - Stream.Position();
    // A negative remaining size gives an empty buffer, which the signature check then rejects.
    std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(size, 0)));
    Stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        Invalid("the data does not start with the PNG signature");

    TPngIo io;
    io.Data = data.data();
    io.Size = data.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw EInvalidGraphicOperation("Cannot create the PNG decoder");
    }
    png_set_read_fn(png, &io, OnRead);
    // libpng checks these before it allocates rows.
    png_set_user_limits(png, 1u << 28, 1u << 28);
    uint32_t width = 0, height = 0;
    bool ok = ReadInfo(png, info, width, height);
    std::vector<uint32_t> pixels;
    if (ok) {
        // The product is formed in 64 bits, since 2^28 times 2^28 overflows 32 bits. The
        // structures are destroyed first because Invalid throws.
        if (static_cast<int64_t>(width) * height > MaxBitmapPixels) {
            png_destroy_read_struct(&png, &info, nullptr);
            Invalid("size " + IntToStr(width) + " x " + IntToStr(height) +
                    " exceeds the limit of " + IntToStr(MaxBitmapPixels) + " pixels");
        }
        pixels.resize(static_cast<size_t>(width) * height);
        std::vector<png_bytep> rows(height);
        // Row y starts y*width pixels in, so libpng decodes straight into the vector later handed
        // to Adopt.
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * width);
        ok = ReadRows(png, info, rows.data());
    }
    // Reached on success and failure alike, before any exception is raised.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        Invalid(io.Error);
    // Keeps the low 24 bits of each pixel, clearing the top byte.
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    Adopt(static_cast<int32_t>(width), static_cast<int32_t>(height), pf24bit, {},
          std::move(pixels));
}

void TBitmap::SaveToPNGStream(TStream& Stream) const {
    if (FWidth == 0 || FHeight == 0)
        throw EInvalidGraphicOperation("Cannot save an empty bitmap as PNG");
    // The image is encoded into memory first, so Stream receives nothing when encoding fails.
    std::vector<uint8_t> out;
    TPngIo io;
    io.Out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw EInvalidGraphicOperation("Cannot create the PNG encoder");
    }
    png_set_write_fn(png, &io, OnWrite, OnFlush);
    std::vector<png_bytep> rows(static_cast<size_t>(FHeight));
    for (int32_t y = 0; y < FHeight; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(reinterpret_cast<const uint8_t*>(ScanLine(y)));
    const bool ok = WriteImage(png, info, static_cast<uint32_t>(FWidth),
                               static_cast<uint32_t>(FHeight), rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw EInvalidGraphicOperation(std::string("Cannot write the PNG image: ") + io.Error);
    Stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

void TBitmap::LoadFromPNGFile(const std::string& FileName) {
    ReadGraphicFile(FileName, [this](TStream& Stream) { LoadFromPNGStream(Stream); });
}

void TBitmap::SaveToPNGFile(const std::string& FileName) const {
    TFileStream stream(FileName, fmCreate);
    SaveToPNGStream(stream);
}

} // namespace orv
