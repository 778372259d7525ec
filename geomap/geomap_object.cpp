// TGeoMap: construction, destruction, copying between maps, Clear and the simple property setters.
#include "geomap/Orv_geomap.h"

#include <algorithm>
#include <new>

namespace orv {

namespace {
// Template that every AddLandMark overload copies and fills, and the fallback of LandMarkData.
TLandMark DefaultLandMark() {
    TLandMark lm;
    lm.SymbolProps.Kind = lmCross;
    lm.SymbolProps.Size = 7;
    lm.SymbolProps.FGColor = 0xFF0000;
    lm.SymbolProps.BGColor = 0xFFFFFF;
    lm.SymbolProps.Transparent = false;
    lm.SymbolProps.Direction = 0;
    lm.SymbolProps.Length = 10;
    lm.Caption.Size = 8;
    lm.Caption.FontName = "MS Sans Serif";
    lm.Caption.FontStyles = 0;
    lm.Caption.FGColor = 0x000000;
    lm.Caption.BGColor = 0xFFFFFF;
    lm.Caption.Transparent = true;
    lm.Caption.dx = 0;
    lm.Caption.dy = 8;
    lm.Caption.Direction = 0;
    lm.Caption.HAlignment = taCenter;
    lm.Caption.VAlignment = vaTop;
    return lm;
}
} // namespace

// Never returns: it always throws, with the text passed through ComponentMessage.
void TGeoMap::RaiseError(std::string_view Text) const {
    throw EORVGeoMapError(ComponentMessage(*this, Text));
}

TGeoMap::TGeoMap(TComponent* AOwner) : TCustomControl(AOwner) {
    // Keeps the position and sets the size to 500 x 400.
    SetBounds(Left(), Top(), 500, 400);
    // View, labels and the landmark store.
    FTopLeft = {0, 0};
    FConfinePan = true;
    FGratLineDist = 0;
    FShowGrat = sgNone;
    FSuppressPaint = false;
    FAntiAlias = true;
    FMagnify = 1.0;
    FEmptyMsg = "GeoMap: empty";
    FNumLandMarks = 0;
    FLMRandSampleLimit = 20000;
    try {
        // One block of 1000, the size ResetLandMarkStore returns to.
        ResizeLandMarkStore(1000);
    } catch (const std::bad_alloc&) {
        RaiseError("insufficient memory");
    }
    FLMClassVisible.fill(true);
    // The default landmark, the highlight, the zoom history.
    FDefaultLM = DefaultLandMark();
    FHighLM = 0;
    FHighLMColFG = 0xFF0000;
    FHighLMColBG = 0x00FFFF;
    FHighLMTrans = false;
    // The trace buffer gets its full size once, here.
    FMTrace.resize(kMouseTraceSize);
    ClearZoomHistory();
    // The bitmaps: the map image, the composed view and the scaled-image cache.
    GrafBmp = std::make_unique<TBitmap>();
    AuxBmp = std::make_unique<TBitmap>();
    // The composed view and the cache use the same pixel format.
    AuxBmp->SetPixelFormat(pf15bit);
    FImgCache = std::make_unique<TBitmap>();
    FImgCache->SetPixelFormat(pf15bit);
    // 0 is the value every image change writes to drop the cache.
    FCacheMag = 0;
    FCacheAA = FAntiAlias;
    // The largest value SetCacheMagLimit accepts.
    FCacheMagLimit = 2.0 / 3.0;
    FCalib.CalibModel = cmUndefined;
    FRestoreBiQuadOK = FRestoreParaIpOK = false;
}

// The unique_ptr members release the three bitmaps.
TGeoMap::~TGeoMap() = default;

void TGeoMap::AssignTo(TPersistent& Dest) const {
    // A TGeoMap destination copies through its own Assign.
    if (auto* map = dynamic_cast<TGeoMap*>(&Dest)) {
        map->Assign(*this);
        return;
    }
    TCustomControl::AssignTo(Dest);
}

void TGeoMap::Assign(const TPersistent& Source) {
    const auto* src = dynamic_cast<const TGeoMap*>(&Source);
    if (src == nullptr) {
        TCustomControl::Assign(Source);
        return;
    }
    // Assigning a map to itself changes nothing.
    if (src == this)
        return;
    // The bitmaps and cache are already copied when the store allocation below can fail.
    AuxBmp->Assign(*src->AuxBmp);
    FImgCache->Assign(*src->FImgCache);
    FCacheMag = src->FCacheMag;
    FCacheAA = src->FCacheAA;
    FCacheMagLimit = src->FCacheMagLimit;

    // The landmark store: the next multiple of 1000 at or above the count, at least 1000.
    const int32_t n = src->FNumLandMarks;
    try {
        // For n = 0 this gives -1 / 1000 = 0 and so 1000 entries. For n = 1000 it gives 1000, and
        // for n = 1001 it gives 2000. Building new vectors and swapping leaves the old store
        // intact on failure.
        std::vector<TLandMark> store(static_cast<size_t>((n - 1) / 1000 * 1000 + 1000));
        std::copy_n(src->FLandMarks.begin(), n, store.begin());
        std::vector<TLandMarkSpot> spots(store.size());
        std::copy_n(src->FSpots.begin(), n, spots.begin());
        FLandMarks.swap(store);
        FSpots.swap(spots);
    } catch (const std::bad_alloc&) {
        RaiseError("insufficient memory");
    }
    // Event handlers such as OnLandMarkAction are not part of the copy.
    FNumLandMarks = n;
    FDefaultLM = src->FDefaultLM;

    FColorBakGnd = src->FColorBakGnd;
    FFrameStyle = src->FFrameStyle;
    FFrameColor = src->FFrameColor;
    FColorGratLine = src->FColorGratLine;
    FColorGratPoints = src->FColorGratPoints;
    FColBlackLine = src->FColBlackLine;
    FColGrayLine = src->FColGrayLine;
    FColWhiteLine = src->FColWhiteLine;
    FEmptyMsg = src->FEmptyMsg;
    FLButtonWasDown = src->FLButtonWasDown;
    FLMClassVisible = src->FLMClassVisible;
    FLMRandSampleLimit = src->FLMRandSampleLimit;

    FMapImgName = src->FMapImgName;
    FMapImgWidth = src->FMapImgWidth;
    FMapImgHeight = src->FMapImgHeight;
    FMagnify = src->FMagnify;
    FZoomState = src->FZoomState;
    FMouseBoxState = src->FMouseBoxState;
    FMouseBoxX1 = src->FMouseBoxX1;
    FMouseBoxX2 = src->FMouseBoxX2;
    FMouseBoxY1 = src->FMouseBoxY1;
    FMouseBoxY2 = src->FMouseBoxY2;
    FWindOldCornerX = src->FWindOldCornerX;
    FWindOldCornerY = src->FWindOldCornerY;
    FWindAnchorX = src->FWindAnchorX;
    FWindAnchorY = src->FWindAnchorY;
    FShowGrat = src->FShowGrat;
    FTopLeft = src->FTopLeft;
    FBiQuadOops = src->FBiQuadOops;
    FParaIpOops = src->FParaIpOops;

    FRestoreBiQuadOK = src->FRestoreBiQuadOK;
    FRestoreParaIpOK = src->FRestoreParaIpOK;
    FSuppressPaint = src->FSuppressPaint;
    FConfinePan = src->FConfinePan;
    FMouseAction = src->FMouseAction;
    FRubberBandOn = src->FRubberBandOn;
    FSelectRectOn = src->FSelectRectOn;
    FRubberBAnchorX = src->FRubberBAnchorX;
    FRubberBAnchorY = src->FRubberBAnchorY;
    FRubberBandOldX = src->FRubberBandOldX;
    FRubberBandOldY = src->FRubberBandOldY;
    FAntiAlias = src->FAntiAlias;
    FGratLineDist = src->FGratLineDist;
    FUTMGridDist = src->FUTMGridDist;

    // The whole calibration (all 25 lines and 200 points), the model, the graticule table and the
    // model parameters.
    FCalib = src->FCalib;

    FHighLM = src->FHighLM;
    FHighLMColFG = src->FHighLMColFG;
    FHighLMColBG = src->FHighLMColBG;
    FHighLMTrans = src->FHighLMTrans;
    FTopLeftXAnchor = src->FTopLeftXAnchor;
    FTopLeftYAnchor = src->FTopLeftYAnchor;
    FZoomStack = src->FZoomStack;
    FZStackPoi = src->FZStackPoi;
    FCalDatName = src->FCalDatName;
    MouseAnchorX = src->MouseAnchorX;
    MouseAnchorY = src->MouseAnchorY;
    FLastMClickPosX = src->FLastMClickPosX;
    FLastMClickPosY = src->FLastMClickPosY;
    FLastMMousePosX = src->FLastMMousePosX;
    FLastMMousePosY = src->FLastMMousePosY;

    // The map image is copied last. No repaint follows.
    GrafBmp->Assign(*src->GrafBmp);
}

void TGeoMap::Clear() {
    // Landmarks and the pixels in GrafBmp stay. The empty name makes painting show the empty
    // message instead of the image.
    ClearCalibData();
    FCalib.CalibModel = cmUndefined;
    FCalib.CalibData.MapFName.clear();
    FCalib.CalibData.Caption.clear();
    FNumMTrace = 0;
    FMapImgName.clear();
    FMapImgWidth = 0;
    FMapImgHeight = 0;
    DoRepaint();
}

// ---------------------------------------------------------------------------------------------
// Simple setters
// ---------------------------------------------------------------------------------------------

void TGeoMap::SetColorBakGnd(TColor Value) {
    // Setters of this kind repaint even when the value is unchanged.
    FColorBakGnd = Value;
    DoRepaint();
}

void TGeoMap::SetColorFrame(TColor Value) {
    FFrameColor = Value;
    DoRepaint();
}

void TGeoMap::SetColorGratLine(TColor Value) {
    FColorGratLine = Value;
    DoRepaint();
}

void TGeoMap::SetColorGratPoints(TColor Value) {
    FColorGratPoints = Value;
    DoRepaint();
}

void TGeoMap::SetAntiAlias(bool Value) {
    FAntiAlias = Value;
    DoRepaint();
}

void TGeoMap::SetEmptyMsg(const std::string& Value) {
    FEmptyMsg = Value;
    DoRepaint();
}

void TGeoMap::SetShowGrat(TShowGrat Value) {
    // The grid mode and frame style repaint only on a real change.
    if (Value == FShowGrat)
        return;
    FShowGrat = Value;
    DoRepaint();
}

void TGeoMap::SetFrameStyle(TFrameStyle Value) {
    if (Value == FFrameStyle)
        return;
    FFrameStyle = Value;
    DoRepaint();
}

void TGeoMap::SetGratLineDist(double Value) {
    // NaN counts as 0 (no spacing), like a value below the range.
    FGratLineDist = Value > 60 ? 60 : Value > 0 ? Value : 0;
    DoRepaint();
}

void TGeoMap::SetUTMGridDist(int32_t Value) {
    // Clamped to 0..10000000.
    FUTMGridDist = std::clamp(Value, 0, 10000000);
    DoRepaint();
}

void TGeoMap::SetCacheMagLimit(double Value) {
    // Clamped to 0..2/3, NaN becoming 0.
    FCacheMagLimit = Value > 2.0 / 3.0 ? 2.0 / 3.0 : Value > 0 ? Value : 0;
    // Painting rebuilds the cache only when the limit exceeds FMagnify, and the limit never
    // exceeds 2/3. A new limit can change the view only below that magnification.
    if (FMagnify < 2.0 / 3.0)
        DoRepaint();
}

// ---------------------------------------------------------------------------------------------
// Small read accessors
// ---------------------------------------------------------------------------------------------

bool TGeoMap::LMClassVisible(int32_t i) const {
    // Indices outside 0..255 read as not visible.
    return i >= 0 && i <= 255 && FLMClassVisible[static_cast<size_t>(i)];
}

} // namespace orv
