// JPEG images through libjpeg-turbo: loading from files and streams, saving, and assignment to and
// from TBitmap, with the progress event while decoding and encoding.
#pragma once

#include "platform/graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

// A JPEG that cannot be decoded or encoded (the library's own message follows the prefix).
class EJPEG : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
    [[noreturn]] void RaiseForFile(const std::string& FileName) const override {
        throw EJPEG("\"" + FileName + "\": " + Message());
    }
};

// A JPEG image. Loading decodes at once (progress events come from the load); the compressed data
// is kept, so saving an unchanged image writes it back byte for byte. Assigning a bitmap makes the
// image that bitmap; it is compressed with CompressionQuality when saved.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    const char* ClassName() const override { return "TJPEGImage"; }
    // From a TBitmap (copied) or another TJPEGImage.
    void Assign(const TPersistent& Source) override;
    // To a TBitmap: the decoded pixels as pf24bit.
    void AssignTo(TPersistent& Dest) const override;

    int32_t Width() const override;
    int32_t Height() const override;

    // 1..100, default 90; used when the image is next compressed.
    int32_t CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(int32_t Value);

    // Decoding keeps the previous image when the data is damaged (EJPEG) or too large.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) const override;
    using TGraphic::LoadFromFile;
    using TGraphic::SaveToFile;

private:
    void Compress() const;

    std::unique_ptr<TBitmap> FBitmap;   // the decoded image
    mutable std::vector<uint8_t> FData; // the compressed image; empty when it must be made
    mutable int32_t FDataQuality = 0;   // quality FData was compressed with (0: loaded)
    int32_t FQuality = 90;
};

} // namespace orv
