// TGeoMap: the viewport. TopLeft and Magnification relate control pixels to map-image pixels;
// the operations here move and scale the window and keep the ring of the last 16 views.
//   properties       SetTopLeft, SetMagnification, SetConfinePan, SetSuppressPaint
//   conversions      ControlToMapImage, MapImageToControl
//   moving           PanMapToFillWindow, BringMapPixelToCenter, BringLocationToCenter, ZoomFitPage
//   zoom history     ZoomStack, ZoomHistory, ClearZoomHistory, ZoomStateOnStack, DoZoomPanEvent
#include "geomap/Orv_geomap.h"
#include "geomap/ViewMath.h"

#include <cmath>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------

void TGeoMap::SetTopLeft(TPoint Value) {
    FTopLeft = Value;
    DoRepaint();
}

void TGeoMap::SetMagnification(double Value) {
    // A magnification of 0, below 0 or NaN would make every conversion divide by nothing.
    FMagnify = std::isnan(Value) ? kMinMagnification
                                 : std::clamp(Value, kMinMagnification, kMaxMagnification);
    DoRepaint();
}

void TGeoMap::SetConfinePan(bool Value) {
    FConfinePan = Value;
    if (Value)
        PanMapToFillWindow();
}

void TGeoMap::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint)
        return;
    FSuppressPaint = Value;
    if (!Value)
        DoRepaint();
}

// ---------------------------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------------------------

TPoint TGeoMap::ControlToMapImage(const TPoint& APoint) const {
    const auto axis = [this](int32_t c, int32_t origin) {
        return SaturateToInt32(int64_t{RoundSaturated(c / FMagnify)} + origin);
    };
    return {axis(APoint.X, FTopLeft.X), axis(APoint.Y, FTopLeft.Y)};
}

TPoint TGeoMap::MapImageToControl(const TPoint& APoint) const {
    const auto axis = [this](int32_t p, int32_t origin) {
        return RoundSaturated(static_cast<double>(int64_t{p} - origin) * FMagnify);
    };
    return {axis(APoint.X, FTopLeft.X), axis(APoint.Y, FTopLeft.Y)};
}

// ---------------------------------------------------------------------------------------------
// Moving the window
// ---------------------------------------------------------------------------------------------

void TGeoMap::PanMapToFillWindow() {
    const double maxX = FMapImgWidth - Width() / FMagnify;
    const double maxY = FMapImgHeight - Height() / FMagnify;
    if (static_cast<double>(FTopLeft.X) > maxX)
        FTopLeft.X = RoundSaturated(maxX);
    if (static_cast<double>(FTopLeft.Y) > maxY)
        FTopLeft.Y = RoundSaturated(maxY);
    // Last, so that an image smaller than the window always starts at 0 on that axis.
    if (FTopLeft.X < 0)
        FTopLeft.X = 0;
    if (FTopLeft.Y < 0)
        FTopLeft.Y = 0;
}

void TGeoMap::BringMapPixelToCenter(TPoint APoint) {
    FTopLeft.X = SaturateToInt32(int64_t{APoint.X} - RoundSaturated(Width() / FMagnify / 2));
    FTopLeft.Y = SaturateToInt32(int64_t{APoint.Y} - RoundSaturated(Height() / FMagnify / 2));
    PanMapToFillWindow();
    DoRepaint();
}

void TGeoMap::BringLocationToCenter(double Latitude, double Longitude) {
    int32_t x = 0, y = 0;
    if (!CalcPixelCoords(Latitude, Longitude, x, y))
        return;
    const int64_t hw = RoundSaturated(Width() / FMagnify / 2);
    const int64_t hh = RoundSaturated(Height() / FMagnify / 2);
    const auto clampAxis = [](int64_t centre, int64_t half, int64_t extent) {
        int64_t t = centre - half;
        if (t > extent - 2 * half)
            t = extent - 2 * half;
        if (t < 0)
            t = 0;
        return SaturateToInt32(t);
    };
    FTopLeft = {clampAxis(x, hw, GrafBmp->Width()), clampAxis(y, hh, GrafBmp->Height())};
    DoRepaint();
}

void TGeoMap::ZoomFitPage() {
    if (FMapImgWidth <= 0 || FMapImgHeight <= 0)
        return;
    const double rw = static_cast<double>(Width()) / FMapImgWidth;
    const double rh = static_cast<double>(Height()) / FMapImgHeight;
    // The clamp keeps a control of no size from giving magnification 0.
    FMagnify = std::clamp(rw > rh ? rh : rw, kMinMagnification, kMaxMagnification);
    SetTopLeft({0, 0});
}

// ---------------------------------------------------------------------------------------------
// Zoom history: a ring of kZoomStackSize slots, numbered 1..16 as FZStackPoi counts them.
// ---------------------------------------------------------------------------------------------

namespace {
// The slot (1..16) of history index -15..0, or 0 for any other index.
int32_t ZoomSlot(int32_t StackPointer, int32_t Index) {
    if (Index < -(kZoomStackSize - 1) || Index > 0)
        return 0;
    int32_t slot = StackPointer + Index - 1;
    if (slot < 1)
        slot += kZoomStackSize;
    return slot;
}
} // namespace

TgmZoomStackEntry TGeoMap::ZoomStack(int32_t StackIx) const {
    const int32_t slot = ZoomSlot(FZStackPoi, StackIx);
    return slot == 0 ? TgmZoomStackEntry{} : FZoomStack[static_cast<size_t>(slot - 1)];
}

void TGeoMap::ZoomHistory(int32_t Index) {
    const int32_t slot = ZoomSlot(FZStackPoi, Index);
    if (slot == 0)
        return;
    const TgmZoomStackEntry& entry = FZoomStack[static_cast<size_t>(slot - 1)];
    if (entry == TgmZoomStackEntry{})
        return;
    FTopLeft = {entry.Left, entry.Top};
    FMagnify = entry.MagF;
    DoRepaint();
}

void TGeoMap::ClearZoomHistory() {
    FZoomStack.fill({});
    FZStackPoi = 1;
    ZoomStateOnStack();
}

void TGeoMap::ZoomStateOnStack() {
    if (IsLoading())
        return;
    FZoomStack[static_cast<size_t>(FZStackPoi - 1)] = {FTopLeft.X, FTopLeft.Y, FMagnify};
    ++FZStackPoi;
    if (FZStackPoi > kZoomStackSize)
        FZStackPoi = 1;
}

void TGeoMap::DoZoomPanEvent() {
    if (OnZoomPan)
        OnZoomPan(this);
}

} // namespace orv
