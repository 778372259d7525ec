// TGeoMap: painting. Every paint composes the whole view afresh on the off-screen bitmap AuxBmp,
// layer over layer, and copies it to the control's canvas.
//   Paint                    the paint hook
//   ConstructInternalMapImg  the layers, bottom to top: background, map image, OnBeforeRenderData,
//                            graticule, landmarks, OnDataRendered, highlight, mouse trace, frame
//   RebuildImageCache        the whole image scaled once for small magnifications, so that
//                            panning is an unscaled copy
//   UseMapImage              hands an image to the view
#include "geomap/Orv_geomap.h"
#include "geomap/ViewMath.h"

namespace orv {

namespace {
constexpr TColor kFrameSilver = 0xC0C0C0;
constexpr TColor kFrameOuter = 0x000000;

// Fills and outlines (0, 0, Width, Height) with one colour. With Paint false the canvas only takes
// the colours, for a view whose every pixel the map image covers.
void FillBackground(TCanvas& Canvas, int32_t Width, int32_t Height, TColor Color,
                    bool Paint = true) {
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(Color);
    Canvas.Pen().SetColor(Color);
    if (Paint)
        Canvas.Rectangle(0, 0, Width, Height);
}
} // namespace

void TGeoMap::Paint() {
    if (FSuppressPaint)
        return;
    ConstructInternalMapImg();
    const TRect view = Rect(0, 0, Width(), Height());
    Canvas().SetCopyMode(cmSrcCopy);
    Canvas().CopyRect(view, AuxBmp->Canvas(), view);
}

void TGeoMap::ConstructInternalMapImg() {
    const int32_t width = Width(), height = Height();
    // The view bitmap only grows, so that steady painting allocates nothing.
    if (AuxBmp->Height() < height)
        AuxBmp->SetHeight(height);
    if (AuxBmp->Width() < width)
        AuxBmp->SetWidth(width);
    TCanvas& canvas = AuxBmp->Canvas();
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetMode(pmCopy);

    if (IsDesigning() || FMapImgName.empty()) {
        FillBackground(canvas, width, height, FColorBakGnd);
        // The canvas keeps its font: only the colour is set here.
        canvas.Font().SetColor(FFrameColor);
        canvas.TextOut(10, 10, FEmptyMsg);
    } else if (Visible()) {
        if ((FCacheMag != FMagnify || FCacheAA != FAntiAlias) && FCacheMagLimit > FMagnify)
            RebuildImageCache();
        // Where the image covers the whole view, the background would only be painted over.
        FillBackground(canvas, width, height, FColorBakGnd, !MapImageCoversView());
        DrawMapImage(canvas);
        if (OnBeforeRenderData)
            OnBeforeRenderData(this, canvas);
        if (FShowGrat != sgNone)
            DrawGraticuleLayer(canvas);
        DrawLandMarkLayer(canvas);
        if (OnDataRendered)
            OnDataRendered(this, canvas);
        DrawHighLightLandMark(canvas);
    }
    DrawMouseTrace(*AuxBmp, 0, 0);
    DrawFrame(canvas, FFrameStyle, 0, 0, width - 1, height - 1, FColWhiteLine, kFrameSilver,
              FColGrayLine, FColBlackLine, kFrameOuter);
}

void TGeoMap::RebuildImageCache() {
    const int32_t w = GrafBmp->Width(), h = GrafBmp->Height();
    // Below the cache limit (at most 2/3) the scaled image is never larger than the image.
    const int32_t scaledW = Round(w * FMagnify), scaledH = Round(h * FMagnify);
    FImgCache->SetWidth(scaledW);
    FImgCache->SetHeight(scaledH);
    FImgCache->Canvas().SetStretchBltMode(FAntiAlias ? HALFTONE : COLORONCOLOR);
    FImgCache->Canvas().SetCopyMode(cmSrcCopy);
    FImgCache->Canvas().CopyRect(Rect(0, 0, scaledW, scaledH), GrafBmp->Canvas(), Rect(0, 0, w, h));
    FCacheMag = FMagnify;
    FCacheAA = FAntiAlias;
}

const TBitmap& TGeoMap::MapImageSource(TRect& Source) const {
    const int32_t width = Width(), height = Height();
    if (FCacheMag == FMagnify) {
        const int32_t left = RoundSaturated(FTopLeft.X * FMagnify);
        const int32_t top = RoundSaturated(FTopLeft.Y * FMagnify);
        Source = Rect(left, top, SaturateToInt32(int64_t{left} + width),
                      SaturateToInt32(int64_t{top} + height));
        return *FImgCache;
    }
    Source = Rect(FTopLeft.X, FTopLeft.Y, RoundSaturated(FTopLeft.X + width / FMagnify),
                  RoundSaturated(FTopLeft.Y + height / FMagnify));
    return *GrafBmp;
}

bool TGeoMap::MapImageCoversView() const {
    // The copy writes every destination pixel whose centre maps into the source bitmap, so a
    // non-empty source rectangle inside that bitmap covers the whole view.
    TRect source;
    const TBitmap& image = MapImageSource(source);
    return source.Left >= 0 && source.Top >= 0 && source.Right > source.Left &&
           source.Bottom > source.Top && source.Right <= image.Width() &&
           source.Bottom <= image.Height();
}

void TGeoMap::DrawMapImage(TCanvas& Canvas) {
    const TRect dest = Rect(0, 0, Width(), Height());
    Canvas.SetCopyMode(cmSrcCopy);
    // Where the source reaches beyond the image the copy leaves the background as it is.
    TRect source;
    const TBitmap& image = MapImageSource(source);
    Canvas.SetStretchBltMode(&image == FImgCache.get() || !FAntiAlias ? COLORONCOLOR : HALFTONE);
    Canvas.CopyRect(dest, image.Canvas(), source);
}

void TGeoMap::UseMapImage(const TBitmap& Image, const std::string& Name) {
    FCacheMag = 0;
    GrafBmp->Assign(Image);
    CheckMapPixelLimit();
    TakeOverMapImage(Name);
}

} // namespace orv
