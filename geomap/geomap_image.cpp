// TGeoMap: the map image. Loading it by file name (JPEG or BMP) or from a bitmap, the pixel limit,
// saving it with its calibration, renaming its file and resampling it with the calibration
// pixels scaled along. Every change of the image invalidates the scaled-image cache.
#include "geomap/Orv_geomap.h"
#include "kits/core/Orv_filesys.h"
#include "kits/core/Orv_stringl.h"
#include "platform/jpeg.h"
#include "platform/sysutils.h"

#include <cmath>

namespace orv {

namespace {
// Pixel budget for the map image, tested against width times height. The int64_t product keeps the
// test exact for large edges. For example 2000 x 1500 = 3000000 passes because the test is
// "greater than", while 2001 x 1500 fails.
constexpr int64_t kMaxMapPixels = 3000000;
} // namespace

// Runs after GrafBmp already holds the new pixels and before TakeOverMapImage. When it raises, the
// stored name and dimensions keep their earlier values.
void TGeoMap::CheckMapPixelLimit() const {
    const int64_t width = GrafBmp->Width(), height = GrafBmp->Height();
    if (width * height > kMaxMapPixels)
        RaiseError("Cannot use map image, maximum of " + IntToStr(kMaxMapPixels) +
                   " pixels exceeded (size of map is " + IntToStr(width) + " x " +
                   IntToStr(height) + ")");
}

// Makes GrafBmp the current map: it records its name and size, sizes AuxBmp to the image and
// scrolls back to the image's top-left corner.
void TGeoMap::TakeOverMapImage(const std::string& Name) {
    FMapImgName = Name;
    FMapImgWidth = GrafBmp->Width();
    FMapImgHeight = GrafBmp->Height();
    AuxBmp->SetHeight(FMapImgHeight);
    AuxBmp->SetWidth(FMapImgWidth);
    FTopLeft = {0, 0};
    DoRepaint();
}

void TGeoMap::SetMapImgName(const std::string& Value) {
    std::string fileName = Value;
    // The handler may change or empty fileName. The name finally recorded is still the caller's
    // Value.
    if (OnMapImageRequest)
        OnMapImageRequest(this, fileName);
    FCacheMag = 0;
    // Calibration files store the image name in lower case; on a case-sensitive file system the
    // image may carry capitals.
    if (!fileName.empty())
        fileName = FindFileIgnoringCase(fileName);
    // An empty name, whether the caller gave it or the handler or the lookup left it, only clears
    // the image record. GrafBmp keeps its pixels.
    if (fileName.empty()) {
        FMapImgName.clear();
        FMapImgWidth = 0;
        FMapImgHeight = 0;
        DoRepaint();
        return;
    }
    const std::string extension = LowerCase(ExtractFileExt(fileName));
    if (extension == ".jpg" || extension == ".jpeg") {
        TJPEGImage jpeg;
        jpeg.OnProgress = OnDataLoading;
        jpeg.LoadFromFile(fileName);
        // Converts the decoded JPEG into the bitmap that all drawing and resampling read.
        GrafBmp->Assign(jpeg);
    } else if (extension == ".bmp") {
        GrafBmp->OnProgress = OnDataLoading;
        GrafBmp->LoadFromFile(fileName);
    }
    CheckMapPixelLimit();
    TakeOverMapImage(Value);
}

void TGeoMap::SetMapBitMap(const TBitmap& Value) {
    FCacheMag = 0;
    GrafBmp->Assign(Value);
    CheckMapPixelLimit();
    // A bitmap has no file, so the image record takes the literal name "$unknown$".
    TakeOverMapImage("$unknown$");
}

void TGeoMap::SaveMap(const std::string& FileName, const std::string& DataID) {
    const std::string directory = ExtractFilePath(FileName);
    const std::string previousName = FMapImgName;
    // Stored without a directory. For example, "maps/area.png" gives "area.jpg", the calibration
    // goes to "maps/area.xml" and the image to "maps/area.jpg". SaveCalDataAsXML already runs with
    // this name in place.
    FMapImgName = StripExtension(StripPath(FileName)) + ".jpg";
    try {
        SaveCalDataAsXML(StripExtension(FileName) + ".xml", DataID);
        TJPEGImage jpeg;
        jpeg.OnProgress = OnDataLoading;
        jpeg.Assign(*GrafBmp);
        jpeg.SaveToFile(directory + FMapImgName);
    } catch (...) {
        // On any failure the earlier name is restored and the exception passed on. A calibration
        // file that was already written stays on disk.
        FMapImgName = previousName;
        throw;
    }
}

bool TGeoMap::RenameMapImg(const std::string& Name) {
    // Only the base name of the argument is used. The directory and extension come from the
    // current image, so "maps/old.jpg" renamed with "new.bmp" becomes "maps/new.jpg".
    const std::string name =
        StripExtension(ExtractFileName(ReduceStringToFN83CompliantChars(Name)));
    if (FMapImgName.empty() || name.empty() || !FileExists(FMapImgName))
        return false;
    const std::string newName = ExtractFilePath(FMapImgName) + name + ExtractFileExt(FMapImgName);
    // Renaming to the current name succeeds without touching the disk.
    if (newName == FMapImgName)
        return true;
    // Another file of that name is not replaced.
    if (FileExists(newName) || DirectoryExists(newName) || !RenameFile(FMapImgName, newName))
        return false;
    FMapImgName = newName;
    return true;
}

void TGeoMap::ResizeMap(double Magnification) {
    const int32_t width = GrafBmp->Width(), height = GrafBmp->Height();
    // Returns without change for an empty image record or bitmap, or for a magnification that is
    // NaN, infinite, zero or negative.
    if (FMapImgWidth <= 0 || FMapImgHeight <= 0 || width <= 0 || height <= 0 ||
        !(std::isfinite(Magnification) && Magnification > 0))
        return;
    const double newWidthExact = width * Magnification, newHeightExact = height * Magnification;
    // Rejected before Round so that the rounded size fits int32_t.
    if (newWidthExact > INT32_MAX || newHeightExact > INT32_MAX)
        return;
    const int32_t newWidth = Round(newWidthExact), newHeight = Round(newHeightExact);
    if (newWidth <= 0 || newHeight <= 0)
        return;
    // The cached scaled image belongs to the old pixels.
    FCacheMag = 0;
    {
        // Scoped so that the resampled copy is released before the calibration work.
        TBitmap resampled;
        resampled.SetSize(newWidth, newHeight);
        resampled.Canvas().SetStretchBltMode(FAntiAlias ? HALFTONE : COLORONCOLOR);
        resampled.Canvas().SetCopyMode(cmSrcCopy);
        resampled.Canvas().CopyRect(TRect{0, 0, newWidth, newHeight}, GrafBmp->Canvas(),
                                    TRect{0, 0, width, height});
        GrafBmp->Assign(resampled);
    }
    TCalibData& d = FCalib.CalibData;
    // Calibration lines and points are 1-based. A point (300, 200) at magnification 0.5 becomes
    // (150, 100), so it stays on the same image feature.
    for (int32_t i = 1; i <= d.NumCalLines; ++i)
        for (int32_t k = 1; k <= d.CalLines[i].NumPoints; ++k) {
            TPoint& p = d.CalLines[i].CalPoints[k];
            p.X = Round(Magnification * p.X);
            p.Y = Round(Magnification * p.Y);
        }
    for (int32_t i = 1; i <= d.NumCalQuads; ++i) {
        d.CalQuads[i].MapX = Round(Magnification * d.CalQuads[i].MapX);
        d.CalQuads[i].MapY = Round(Magnification * d.CalQuads[i].MapY);
    }
    // The model is derived again from the scaled pixel positions.
    RecalcCalibration();
    TakeOverMapImage(FMapImgName); // the name stays although the file no longer matches
}

void TGeoMap::ResizeMap(int32_t LongerEdgeLength) {
    if (FMapImgWidth <= 0 || FMapImgHeight <= 0)
        return;
    // Uses the recorded image size. For example, 1200 x 800 with LongerEdgeLength 600 gives 600 /
    // 1200 = 0.5. A length of 0 or less gives a magnification the other overload ignores.
    const double longer = FMapImgHeight > FMapImgWidth ? FMapImgHeight : FMapImgWidth;
    ResizeMap(static_cast<double>(LongerEdgeLength) / longer);
}

} // namespace orv
