// TGeoMap: the layers drawn over the map image.
//   DrawLandMarkLayer      every landmark of a visible class (a random sample when very many lie
//                          in view), offered to OnDrawLandmark first
//   DrawHighLightLandMark  the highlight landmark once more, in the highlight colours
// The mouse trace draws nothing yet; the renderer already calls it in its place.
#include "geomap/Orv_geomap.h"
#include "kits/num/Orv_math1.h"

namespace orv {

bool TGeoMap::LandMarkControlPixel(double Latitude, double Longitude, TPoint& P) const {
    TPoint pixel{0, 0};
    if (!CalcPixelCoords(Latitude, Longitude, pixel.X, pixel.Y))
        return false;
    P = MapImageToControl(pixel);
    return true;
}

bool TGeoMap::InsideView(TPoint P) const {
    // The first row and column of the control do not count as inside.
    return P.X >= 1 && P.X < Width() && P.Y >= 1 && P.Y < Height();
}

bool TGeoMap::OfferLandMark(TCanvas& Canvas, TPoint P, const TLandMark& LandMark) {
    bool handled = false;
    if (OnDrawLandmark)
        OnDrawLandmark(this, handled, Canvas, P, LandMark);
    return handled;
}

double TGeoMap::LandMarkSampleProbability() const {
    if (FNumLandMarks <= FLMRandSampleLimit)
        return 1.0;
    // The view's outline as positions, corner by corner.
    const TPoint outline[4] = {{0, 0}, {0, Height()}, {Width(), Height()}, {Width(), 0}};
    const TCorners order[4] = {gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight};
    TCornerArray corners;
    for (int i = 0; i < 4; ++i) {
        const TPoint pixel = ControlToMapImage(outline[i]);
        bool valid = false;
        corners[order[i]].Latit = CalcLatitude(pixel, valid);
        corners[order[i]].Longit = CalcLongitude(pixel, valid);
    }
    int32_t count = 0;
    for (int32_t n = 0; n < FNumLandMarks; ++n) {
        const TLandMarkSpot& spot = FSpots[static_cast<size_t>(n)];
        if (FLMClassVisible[spot.ClassFlag] &&
            PositionInMap(spot.Latitude, spot.Longitude, corners))
            ++count;
    }
    return count > FLMRandSampleLimit ? double(FLMRandSampleLimit) / double(count) : 1.0;
}

void TGeoMap::DrawLandMarkLayer(TCanvas& Canvas) {
    Canvas.Pen().SetColor(0x00FF00);
    const double p = LandMarkSampleProbability();
    TLandMark held;
    for (int32_t n = 0; n < FNumLandMarks; ++n) {
        const TLandMarkSpot& spot = FSpots[static_cast<size_t>(n)];
        if (!FLMClassVisible[spot.ClassFlag] || !BRandom(p))
            continue;
        // The record is needed once the pixel is known; start fetching it now (a sparse sample
        // finds few records in the cache).
        __builtin_prefetch(&FLandMarks[static_cast<size_t>(n)]);
        __builtin_prefetch(reinterpret_cast<const char*>(&FLandMarks[static_cast<size_t>(n)]) + 64);
        TPoint P{0, 0};
        if (!LandMarkControlPixel(spot.Latitude, spot.Longitude, P))
            continue;
        const TLandMark* record = &FLandMarks[static_cast<size_t>(n)];
        if (OnDrawLandmark) {
            // The handler may add or remove landmarks, which moves the records: draw a copy.
            held = *record;
            record = &held;
        }
        const TLandMark& lm = *record;
        if (OfferLandMark(Canvas, P, lm) || !InsideView(P))
            continue;
        const TSymbolProperties& s = lm.SymbolProps;
        DrawLandMarkSymbolOnCanvas(Canvas, P.X, P.Y, s.Kind, s.FGColor, s.BGColor, s.Size,
                                   s.Direction, s.Length, s.Transparent);
        if (!lm.Caption.Text.Empty())
            DrawLandMarkCaption(Canvas, P, lm.Caption);
    }
}

void TGeoMap::DrawHighLightLandMark(TCanvas& Canvas) {
    if (FHighLM < 1 || FHighLM > FNumLandMarks)
        return;
    // A copy, since OnDrawLandmark may change the collection.
    const TLandMark lm = FLandMarks[static_cast<size_t>(FHighLM - 1)];
    TPoint P{0, 0};
    if (!FLMClassVisible[lm.ClassFlag] || !LandMarkControlPixel(lm.Latitude, lm.Longitude, P) ||
        OfferLandMark(Canvas, P, lm) || !InsideView(P))
        return;
    const TSymbolProperties& s = lm.SymbolProps;
    DrawLandMarkSymbolOnCanvas(Canvas, P.X, P.Y, s.Kind, FHighLMColFG, FHighLMColBG, s.Size,
                               s.Direction, s.Length, FHighLMTrans);
}

void TGeoMap::DrawMouseTrace(TBitmap& /*Bitmap*/, int32_t /*X*/, int32_t /*Y*/) {}

} // namespace orv
