// TJPEGImage through libjpeg-turbo.
//
// libjpeg's default error handler ends the process; here its errors longjmp back to the function
// that called the library, whose frame holds only plain data, and become EJPEG exceptions in the
// C++ caller. A truncated file (the library would pad it with grey and warn) is an error too. An
// exception from a progress handler is kept, the library is stopped the same way, and the
// exception is raised again afterwards.
#include "platform/jpeg.h"

#include "platform/graphics_internal.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace orv {

namespace {

// Manager must be the first member: the library only sees &Manager, and OnErrorExit casts
// Info->err back to the whole struct. Message starts empty so that the first message written is
// the one kept.
struct TJpegError {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = {};
};

// Manager is first for the same cast in OnLibraryProgress; Event, Sender and Failure are set only
// when the image has an OnProgress handler.
struct TJpegProgress {
    jpeg_progress_mgr Manager;
    const TProgressEvent* Event = nullptr;
    TObject* Sender = nullptr;
    TRect Bounds;
    int LastPercent = 0;
    std::exception_ptr* Failure = nullptr;
    j_common_ptr Info = nullptr;
};

// Formats the library's message unless one was already written, then jumps back to the setjmp in
// ReadHeader, ReadPixels or CompressRows, which then returns false.
[[noreturn]] void OnErrorExit(j_common_ptr Info) {
    auto* error = reinterpret_cast<TJpegError*>(Info->err);
    if (error->Message[0] == 0)
        (*Info->err->format_message)(Info, error->Message);
    longjmp(error->Jump, 1);
}

// Warnings that mean the data ended early are errors; others (extraneous bytes) are ignored.
void OnEmitMessage(j_common_ptr Info, int Level) {
    // Level < 0 are warnings: a premature end of data and a hit marker inside the data are turned
    // into errors, and every other warning and trace message is dropped.
    if (Level < 0 &&
        (Info->err->msg_code == JWRN_JPEG_EOF || Info->err->msg_code == JWRN_HIT_MARKER))
        OnErrorExit(Info);
}

// Percent spreads over all passes: 2 total passes, 1 done, 50 of 200 in the current one gives (100
// + 25) / 2 = 62.
void OnLibraryProgress(j_common_ptr Info) {
    auto* progress = reinterpret_cast<TJpegProgress*>(Info->progress);
    const jpeg_progress_mgr& m = progress->Manager;
    if (m.total_passes <= 0 || m.pass_limit <= 0)
        return;
    const long percent =
        (m.completed_passes * 100 + m.pass_counter * 100 / m.pass_limit) / m.total_passes;
    // Reports only steps of at least 5 points and never 100, which the caller sends with psEnding.
    if (percent < progress->LastPercent + 5 || percent >= 100)
        return;
    progress->LastPercent = static_cast<int>(percent);
    // An exception from the handler is stored for the caller and the library is left through
    // longjmp instead of unwinding through its frames.
    try {
        (*progress->Event)(progress->Sender, psRunning, static_cast<uint8_t>(percent), false,
                           progress->Bounds, std::string());
    } catch (...) {
        *progress->Failure = std::current_exception();
        auto* error = reinterpret_cast<TJpegError*>(Info->err);
        std::snprintf(error->Message, sizeof error->Message, "stopped by the progress handler");
        longjmp(error->Jump, 1);
    }
}

// Must run before jpeg_create_decompress or jpeg_create_compress, which need err already set.
void SetUpError(TJpegError& Error) {
    jpeg_std_error(&Error.Manager);
    Error.Manager.error_exit = OnErrorExit;
    Error.Manager.emit_message = OnEmitMessage;
}

struct THeaderInfo {
    uint32_t Width = 0, Height = 0;
};

// setjmp returns nonzero when OnErrorExit jumps back, and the function then returns false.
bool ReadHeader(jpeg_decompress_struct* Info, TJpegError* Error, const uint8_t* Data, size_t Size,
                THeaderInfo* Out) {
    if (setjmp(Error->Jump))
        return false;
    jpeg_create_decompress(Info);
    jpeg_mem_src(Info, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(Info, TRUE);
    // CMYK and YCCK come out as 4-byte CMYK; every other colour space, grayscale included, comes
    // out as 3-byte RGB, so a Width * 4 row buffer covers both.
    const bool cmyk = Info->jpeg_color_space == JCS_CMYK || Info->jpeg_color_space == JCS_YCCK;
    Info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    Out->Width = Info->image_width;
    Out->Height = Info->image_height;
    return true;
}

// Decodes into Pixels (Width x Height values 0x00RRGGBB) with Row as the scanline buffer.
bool ReadPixels(jpeg_decompress_struct* Info, TJpegError* Error, uint32_t* Pixels, uint8_t* Row) {
    // Each scanline is decoded into Row and then packed into its row of Pixels.
    if (setjmp(Error->Jump))
        return false;
    jpeg_start_decompress(Info);
    const bool cmyk = Info->out_color_space == JCS_CMYK;
    const JDIMENSION width = Info->output_width;
    while (Info->output_scanline < Info->output_height) {
        uint32_t* out = Pixels + static_cast<size_t>(Info->output_scanline) * width;
        JSAMPROW rows[1] = {Row};
        jpeg_read_scanlines(Info, rows, 1);
        for (JDIMENSION x = 0; x < width; ++x) {
            if (cmyk) {
                // Inverted CMYK as stored by common writers: the channel times the key.
                const uint32_t k = Row[4 * x + 3];
                // For example bytes 255, 128, 0 with k = 255 give 0xFF8000, and any k = 0 gives
                // black.
                out[x] = (Row[4 * x] * k / 255) << 16 | (Row[4 * x + 1] * k / 255) << 8 |
                         Row[4 * x + 2] * k / 255;
            } else {
                out[x] =
                    static_cast<uint32_t>(Row[3 * x]) << 16 | Row[3 * x + 1] << 8 | Row[3 * x + 2];
            }
        }
    }
    jpeg_finish_decompress(Info);
    return true;
}

// jpeg_mem_dest allocates Buffer and grows it as needed; the caller frees it with free. Progress
// may be null.
bool CompressRows(jpeg_compress_struct* Info, TJpegError* Error, jpeg_progress_mgr* Progress,
                  const TBitmap* Bitmap, int Quality, uint8_t* Row, unsigned char** Buffer,
                  unsigned long* Size) {
    if (setjmp(Error->Jump))
        return false;
    jpeg_create_compress(Info);
    Info->progress = Progress;
    jpeg_mem_dest(Info, Buffer, Size);
    Info->image_width = static_cast<JDIMENSION>(Bitmap->Width());
    Info->image_height = static_cast<JDIMENSION>(Bitmap->Height());
    Info->input_components = 3;
    Info->in_color_space = JCS_RGB;
    jpeg_set_defaults(Info);
    jpeg_set_quality(Info, Quality, TRUE);
    jpeg_start_compress(Info, TRUE);
    // Each 0x00RRGGBB pixel is split into R, G and B bytes, in that order, to match JCS_RGB with 3
    // components.
    while (Info->next_scanline < Info->image_height) {
        const uint32_t* in = Bitmap->ScanLine(static_cast<int32_t>(Info->next_scanline));
        for (JDIMENSION x = 0; x < Info->image_width; ++x) {
            Row[3 * x] = static_cast<uint8_t>(in[x] >> 16);
            Row[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            Row[3 * x + 2] = static_cast<uint8_t>(in[x]);
        }
        JSAMPROW rows[1] = {Row};
        jpeg_write_scanlines(Info, rows, 1);
    }
    jpeg_finish_compress(Info);
    return true;
}

[[noreturn]] void Invalid(const std::string& Reason) {
    throw EJPEG("JPEG image is not valid: " + Reason);
}

} // namespace

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) {}

TJPEGImage::~TJPEGImage() = default;

int32_t TJPEGImage::Width() const {
    return FBitmap->Width();
}

int32_t TJPEGImage::Height() const {
    return FBitmap->Height();
}

void TJPEGImage::SetCompressionQuality(int32_t Value) {
    // For example 0 becomes 1 and 150 becomes 100; FData is kept, and SaveToStream compares
    // qualities to decide whether to compress again.
    FQuality = std::clamp(Value, 1, 100);
}

void TJPEGImage::Assign(const TPersistent& Source) {
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&Source)) {
        // Self-assignment returns early.
        if (jpeg == this)
            return;
        FBitmap->Assign(*jpeg->FBitmap);
        FData = jpeg->FData;
        FDataQuality = jpeg->FDataQuality;
        FQuality = jpeg->FQuality;
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&Source)) {
        FBitmap->Assign(*bitmap);
        // A bitmap drops the compressed data, so the next save compresses it.
        FBitmap->SetPixelFormat(pf24bit);
        FData.clear();
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent& Dest) const {
    if (auto* bitmap = dynamic_cast<TBitmap*>(&Dest)) {
        bitmap->Assign(*FBitmap);
        return;
    }
    TGraphic::AssignTo(Dest);
}

void TJPEGImage::LoadFromStream(TStream& Stream) {
    // Everything from the current position to the end of the stream is read; the data must be at
    // least 3 bytes and begin with 0xFF 0xD8.
    const int64_t size = Stream.Size() - Stream.Position();
    std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(size, 0)));
    Stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
    if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8)
        Invalid("the data does not start with a JPEG marker");

    // The library's structs and the exception slot live in this frame, outside the setjmp frames,
    // so they survive a longjmp.
    jpeg_decompress_struct info;
    TJpegError error;
    SetUpError(error);
    info.err = &error.Manager;
    std::exception_ptr failure;
    TJpegProgress progress;
    THeaderInfo header;
    bool ok = ReadHeader(&info, &error, data.data(), data.size(), &header);
    std::vector<uint32_t> pixels;
    if (ok) {
        // The product is taken in 64 bits so large dimensions cannot wrap, and it is checked
        // before any pixels are allocated.
        if (static_cast<int64_t>(header.Width) * header.Height > MaxBitmapPixels) {
            jpeg_destroy_decompress(&info);
            Invalid("size " + IntToStr(header.Width) + " x " + IntToStr(header.Height) +
                    " exceeds the limit of " + IntToStr(MaxBitmapPixels) + " pixels");
        }
        progress.Bounds =
            Rect(0, 0, static_cast<int32_t>(header.Width), static_cast<int32_t>(header.Height));
        if (OnProgress) {
            progress.Manager.progress_monitor = OnLibraryProgress;
            progress.Event = &OnProgress;
            progress.Sender = this;
            progress.Failure = &failure;
            info.progress = &progress.Manager;
        }
        Progress(psStarting, 0, progress.Bounds);
        pixels.resize(static_cast<size_t>(header.Width) * header.Height);
        std::vector<uint8_t> row(static_cast<size_t>(header.Width) * 4);
        ok = ReadPixels(&info, &error, pixels.data(), row.data());
    }
    // Called on every path that reaches here, whether the header or the pixels failed or not.
    jpeg_destroy_decompress(&info);
    // An exception from the progress handler wins over the library's message.
    if (failure)
        std::rethrow_exception(failure);
    if (!ok)
        Invalid(error.Message);
    // FBitmap is changed only here, after a full decode, so any failure above leaves the previous
    // image.
    TBitmapAccess::Adopt(*FBitmap, static_cast<int32_t>(header.Width),
                         static_cast<int32_t>(header.Height), pf24bit, {}, std::move(pixels));
    FData = std::move(data);
    // Quality 0 marks loaded data, which SaveToStream writes back without compressing again.
    FDataQuality = 0;
    Progress(psEnding, 100, progress.Bounds);
}

// Const because it only refreshes the mutable FData and FDataQuality.
void TJPEGImage::Compress() const {
    if (FBitmap->Empty())
        throw EJPEG("Cannot compress an empty JPEG image");
    jpeg_compress_struct info;
    TJpegError error;
    SetUpError(error);
    info.err = &error.Manager;
    std::exception_ptr failure;
    TJpegProgress progress;
    progress.Bounds = Rect(0, 0, Width(), Height());
    if (OnProgress) {
        progress.Manager.progress_monitor = OnLibraryProgress;
        progress.Event = &OnProgress;
        progress.Sender = const_cast<TJPEGImage*>(this);
        progress.Failure = &failure;
    }
    Progress(psStarting, 0, progress.Bounds);
    std::vector<uint8_t> row(static_cast<size_t>(Width()) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = CompressRows(&info, &error, OnProgress ? &progress.Manager : nullptr,
                                 FBitmap.get(), FQuality, row.data(), &buffer, &size);
    jpeg_destroy_compress(&info);
    // FData is replaced only on success, and the buffer is freed either way.
    if (ok)
        FData.assign(buffer, buffer + size);
    std::free(buffer);
    if (failure)
        std::rethrow_exception(failure);
    if (!ok)
        throw EJPEG("Cannot compress the JPEG image: " + std::string(error.Message));
    FDataQuality = FQuality;
    Progress(psEnding, 100, progress.Bounds);
}

void TJPEGImage::SaveToStream(TStream& Stream) const {
    // Compresses when there is no data or when the data was compressed at a different quality:
    // loading and then setting quality 50 still writes the original bytes, while data made at 90
    // is compressed again after quality becomes 70.
    if (FData.empty() || (FDataQuality != 0 && FDataQuality != FQuality))
        Compress();
    Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

} // namespace orv
